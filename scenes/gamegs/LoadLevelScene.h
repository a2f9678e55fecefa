#pragma once
// The scene between the level list and a battle ("LoadLevelScene"): it reads which units the level's
// waves bring, loads the sprite sheets of those units, of the battle ("game") and of the chosen heroes
// with a progress bar, shows one hero card picked at random meanwhile, then pushes the battle. When the
// battle is over and popped, it waits a moment and pops itself, so the player comes back to the screen
// that launched the level. The sheets it loaded are released with it. At most one lives at a time.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Random.h"
#include "game/GameMode.h"
#include "ml/IntrusivePtr.h"
#include "ml/LayerLoader.h"
#include "ml/NodeExt.h"
#include "ml/SmartScene.h"

class LoadLevelScene : public SmartScene, public NodeExt
{
public:
    // (sheet path, key).
    using Sheets = std::vector<std::pair<std::string, std::string>>;
    struct BotInfo
    {
        std::string name;
        int score = 0;
    };
    // The bot's name when "ini/multiplayer/bots.xml" has no names to choose from.
    static constexpr const char* kDefaultBotName = "Bot";
    // How long the loading scene stays after the battle before it pops itself.
    static constexpr float kReturnDelay = 2.f;

    TD_DECLARE_CREATE(LoadLevelScene)
    LoadLevelScene();
    ~LoadLevelScene() override;
    bool init(int levelIndex, GameMode mode, bool withBot);
    engine::Node* as_node_pointer() override { return this; }

    // The loading scene alive now, or null.
    static LoadLevelScene* getInstance();

    void onEnter() override;
    // The sheets are loaded: the battle is pushed.
    void onLoadingFinished();
    // Loads the sheets of one group during the battle (in the 16-bit pixel format).
    void loadInGameResources(const std::string& groupName);
    // "resources": the sheet groups; the rest as the extension.
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

    // The unit names that the level's waves of the mode bring.
    static std::set<std::string> levelUnitNames(const pugi::xml_node& map, GameMode mode);
    // A bot's name and score: a random first and last name of the file's lists (the default name when a
    // list is empty) and the player's score scattered by the file's "rating" percentage.
    static BotInfo generateBotInfo(const pugi::xml_document& bots, int playerScore, engine::Random48& random);

    int getLevelIndex() const { return _levelIndex; }
    GameMode getMode() const { return _mode; }
    bool isReturned() const { return _returned; }
    LayerLoader* getLoader() const { return _loader.ptr(); }
    const std::set<std::string>& getUnitNames() const { return _unitNames; }
    const std::map<std::string, Sheets>& getResourceGroups() const { return _resourceGroups; }
    const BotInfo& getBotInfo() const { return _botInfo; }

private:
    void createLoader();
    void checkContent();
    void parseLevel();
    void loadResources();
    void addGroup(const std::string& name, std::vector<LayerLoader::Plist>& plists);

    int _levelIndex = -1;
    GameMode _mode = GameMode::normal;
    bool _returned = false;
    bool _withBot = false;
    IntrusivePtr<LayerLoader> _loader;
    std::set<std::string> _unitNames;
    std::map<std::string, Sheets> _resourceGroups;
    Sheets _partSheets;
    BotInfo _botInfo;
};
