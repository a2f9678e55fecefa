#pragma once
// The hero test drive: one battle with a hero the player does not own yet, at a high level. The layer
// offers it (after a lost battle, or when a level's event asks for it); "try" makes a driver that puts
// the hero into the battle with the experience of level 15 for this one battle and gives the player's
// own experience back at once, so that nothing of the test drive stays in the record.
#include <string>

#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"
#include "ml/ParamCollection.h"

class GameScene;

class HeroTestDriver : public engine::Node
{
public:
    // The experience threshold the hero drives with: that of level 15.
    static constexpr unsigned kTestLevelThreshold = 14;

    TD_DECLARE_CREATE(HeroTestDriver)
    HeroTestDriver();
    ~HeroTestDriver() override;
    // At most one driver at a time.
    bool init(const std::string& heroName);

    // The battle's squad becomes the hero alone, at the test level.
    void setHero();
    // The squad and the hero's experience as they were; the record is saved.
    void restoreHero();
    // The battle of the test drive is over: the driver goes.
    void onLevelFinished(GameScene* scene, bool victory);
    const std::string& getHeroName() const { return _heroName; }

private:
    std::string _heroName;
    float _savedExp = 0;
};

// The driver of the test drive in progress, or null.
HeroTestDriver* HeroTestDriver_getInstance();

class HeroTestDriveLayer : public LayerExt
{
public:
    TD_DECLARE_CREATE(HeroTestDriveLayer)
    HeroTestDriveLayer();
    ~HeroTestDriveLayer() override;
    // restartMode: offered after a lost battle; trying (or closing) plays the level again.
    bool init(GameScene* scene, const std::string& heroName, bool restartMode);

    // After a lost battle, when the player leaves or restarts: offers the next hero of the test-drive
    // queue (from level "minLevelHero" on); true when the offer was pushed.
    static bool didLaunched(GameScene* scene);
    // The statistics window of a battle showed: the test drive of that battle, if any, ends.
    static void onLevelStatisticLayerDidShowed(GameScene* scene, bool victory);

    // "try"; "close" and "close_track"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

    void tryHero();
    void close();
    const ParamCollection& heroParams() const { return _heroParams; }

private:
    GameScene* _scene = nullptr;
    std::string _heroName;
    bool _restartMode = false;
    ParamCollection _heroParams;
};
