#pragma once
// The window that closes a battle ("victory.xml" or "defeat.xml" in "ini/gamescene"): the stars won,
// the gold counted up, restart and close (also the back key), which leaves the battle.
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

class GameScene;

class VictoryMenu : public LayerExt
{
public:
    // Seconds the gold takes to count up.
    static constexpr float kCountDuration = 2.f;

    TD_DECLARE_CREATE(VictoryMenu)
    VictoryMenu();
    ~VictoryMenu() override;
    bool init(GameScene* scene, bool victory, int gold, int stars);

    // "close", "restart", "restart_fuel"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    void disappearance() override { close(); }

    bool isVictory() const { return _victory; }
    void restart();
    void close();

private:
    void showStars(int stars);
    void countGold(int gold);

    GameScene* _scene = nullptr;
    bool _victory = false;
    bool _closing = false;
};
