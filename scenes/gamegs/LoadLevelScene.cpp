/*
 * Prepares a battle's sprite sheets, starts the battle and closes itself afterwards. init runs the
 * steps in a fixed order: the loader is made first, the description fills _resourceGroups, the
 * level file yields _unitNames, and loadResources matches the two and starts the loader. The
 * loader's callback reaches onLoadingFinished, which pushes the battle over this scene. When the
 * battle is popped, onEnter runs again, and _returned tells it to pop this scene too. Each sheet
 * is also registered with ImageManager for unloading, which the destructor carries out.
 */
#include "scenes/gamegs/LoadLevelScene.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/label/Label.h"
#include "engine/node/Layer.h"
#include "engine/texture/Texture2D.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/Resources.h"
#include "ml/loadxml/XmlDocument.h"
#include "ml/NodeHelpers.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/gamegs/GameScene.h"
#include "support/UserData.h"

namespace
{
LoadLevelScene* s_instance = nullptr;

const char* const kDescription = "ini/gamescene/loading.xml";
const char* const kDuelDescription = "ini/gamescene/online_loading.xml";
const char* const kBots = "ini/multiplayer/bots.xml";

// Text and comment nodes are skipped. An element without "value" still adds an empty string, so it
// takes part in the draw.
std::vector<std::string> attributeList(const pugi::xml_node& parent)
{
    std::vector<std::string> values;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element)
            values.push_back(child.attribute("value").as_string(""));
    return values;
}

// A sheet's list without a texture of its own name beside it: its frames lie on another sheet's texture.
bool sharesTexture(const std::string& sheet)
{
    // For "units/a.plist" this looks for "units/a.png". A path that does not end in ".plist", or
    // is nothing but that suffix, is not treated as a part.
    const std::string suffix = ".plist";
    if (sheet.size() <= suffix.size() || sheet.compare(sheet.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return !engine::FileUtils::getInstance()->isFileExist(sheet.substr(0, sheet.size() - suffix.size()) + ".png");
}

std::string pick(const std::vector<std::string>& names, engine::Random48& random)
{
    // An empty list has nothing to pick (a draw modulo its size would divide by zero).
    if (names.empty())
        return std::string();
    // The remainder keeps the index in range: a draw of 7 from 3 names gives index 1.
    return names[static_cast<size_t>(random.next31()) % names.size()];
}
}  // namespace

LoadLevelScene::LoadLevelScene()
{
    TD_ASSERT(s_instance == nullptr);
    s_instance = this;
}

LoadLevelScene::~LoadLevelScene()
{
    if (s_instance == this)
        s_instance = nullptr;
    // There may be no manager left when the scene goes, and then there is nothing to unload.
    if (ImageManager* images = ImageManager::existing())
        images->unloadReservedPlists();
}

LoadLevelScene* LoadLevelScene::getInstance()
{
    return s_instance;
}

bool LoadLevelScene::init(int levelIndex, GameMode mode, bool withBot)
{
    IntrusivePtr<engine::Layer> main(engine::Layer::create());
    main->setName("mainlayer");
    if (!SmartScene::init(main.ptr()) || !NodeExt::init())
        return false;
    setName("LoadLevelScene");
    // The loading picture is the screen itself: the bar goes over it undimmed.
    setShadowEnabled(false);
    _levelIndex = levelIndex;
    _mode = mode;
    const bool duel = mode == GameMode::multiplayer;
    if (duel)
    {
        // Kept only for a duel; in the other modes _withBot stays false whatever the caller
        // passed.
        _withBot = withBot;
        if (withBot)
        {
            pugi::xml_document bots;
            xmlLoader::loadDocument(bots, kBots);
            _botInfo = generateBotInfo(bots, 0, engine::Random48::global());
        }
        // Set before the description is loaded, which reads them. Without a bot the name is empty
        // and the score 0.
        xmlLoader::macros::set("opponent_name", _botInfo.name);
        xmlLoader::macros::set("opponent_score", toStr(_botInfo.score));
        xmlLoader::macros::set("bet", "50");
        xmlLoader::macros::set("reward", "90");
    }
    // The loader starts without sheets, because the groups are known only after the description
    // has been read; loadResources adds them.
    createLoader();
    const std::string path = duel ? kDuelDescription : kDescription;
    engine::log("LoadLevelScene: load( %s )", path.c_str());
    NodeExt::load(path);
    checkContent();
    parseLevel();
    loadResources();
    return true;
}

void LoadLevelScene::createLoader()
{
    engine::log("LoadLevelScene: createLoader()");
    // True only in a duel without a bot.
    const bool report = _mode == GameMode::multiplayer && !_withBot;
    _loader = LayerLoader::create(std::vector<std::string>(), [this] { onLoadingFinished(); }, report);
    _loader->setName("loader");
    pushLayer(_loader.ptr(), true);
}

bool LoadLevelScene::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "resources")
        return NodeExt::loadXmlEntity(tag, element);
    for (pugi::xml_node group : element.children())
    {
        if (group.type() != pugi::node_element)
            continue;
        Sheets sheets;
        for (pugi::xml_node sheet : group.children())
            if (sheet.type() == pugi::node_element)
                sheets.emplace_back(sheet.attribute("path").as_string(""), sheet.attribute("name").as_string(""));
        // A later group of the same name replaces the earlier one; their sheets are not joined.
        _resourceGroups[group.attribute("name").as_string("")] = sheets;
    }
    return true;
}

void LoadLevelScene::checkContent()
{
    engine::log("LoadLevelScene: checkContent()");
    engine::Node* content = getChildByPath("content");
    // A description without cards is allowed, and the return also keeps the remainder below from
    // dividing by zero.
    if (!content || content->getChildrenCount() == 0)
        return;
    const std::vector<engine::Node*> cards = content->getChildren();
    engine::Node* card = cards[static_cast<size_t>(engine::Random48::global().next31()) % cards.size()];
    // Only the drawn card is switched on and the others are left as they are, so the description
    // has to hide them all.
    card->setVisible(true);
    // The card's node name doubles as the key of the hero's figures: a card "hero1" reads
    // "hero/hero1".
    const mlUnitInfo::Info& info = mlUnitInfo::shared().info("hero/" + card->getName());
    const std::pair<const char*, float> stats[] = {{"stats/atk/value", info.damage},
                                                   {"stats/hlt/value", info.health},
                                                   {"stats/arm/value", info.armor},
                                                   {"stats/vlc/value", info.velocity}};
    for (const auto& [path, value] : stats)
        if (auto* label = dynamic_cast<engine::Label*>(getNodeByPath(card, path)))
            label->setString(toStr(static_cast<int>(value)));
}

std::set<std::string> LoadLevelScene::levelUnitNames(const pugi::xml_node& map, GameMode mode)
{
    // Modes other than hard and survival, duels included, read "waves".
    const char* list = mode == GameMode::hard       ? "waves_hard"
                       : mode == GameMode::survival ? "waves_survival"
                                                    : "waves";
    std::set<std::string> names;
    for (pugi::xml_node wave : map.child(list).children())
    {
        if (wave.type() != pugi::node_element)
            continue;
        const std::string byDefault = wave.attribute("defaultname").as_string("");
        // The wave's default name is added even when each of its creeps has a name of its own.
        if (!byDefault.empty())
            names.insert(byDefault);
        for (pugi::xml_node creep : wave.children())
        {
            const pugi::xml_attribute name = creep.attribute("name");
            // Only a missing "name" falls back to the wave's default; one that is present but
            // empty adds nothing. The set removes repeats, so a unit in ten waves is loaded once.
            const std::string unit = name ? name.as_string("") : byDefault;
            if (!unit.empty())
                names.insert(unit);
        }
    }
    return names;
}

void LoadLevelScene::parseLevel()
{
    engine::log("LoadLevelScene: parceLevel(_units, _levelMode, _levelIndex)");
    // Index 3 gives "online_3.xml" for a duel and "map3.xml" for every other mode.
    const std::string file = kDirectoryToMaps + (_mode == GameMode::multiplayer
                                                     ? "online_" + toStr(_levelIndex) + ".xml"
                                                     : "map" + toStr(_levelIndex) + ".xml");
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, file))
    {
        engine::log("LoadLevelScene: level file [%s] cannot be read; no unit sheets are loaded", file.c_str());
        // _unitNames stays empty here, but loadResources still loads the sheets of the battle and
        // the heroes.
        return;
    }
    _unitNames = levelUnitNames(xmlLoader::rootElement(doc), _mode);
}

void LoadLevelScene::addGroup(const std::string& name, std::vector<LayerLoader::Plist>& plists)
{
    auto group = _resourceGroups.find(name);
    // A name without a group is passed over, so a unit need not have sheets of its own in the
    // description.
    if (group == _resourceGroups.end())
        return;
    for (const auto& [path, key] : group->second)
    {
        // A list that is part of another sheet's texture loads once that texture has come.
        if (sharesTexture(path))
            _partSheets.emplace_back(path, key);
        else
            plists.emplace_back(path, key);
        // Part sheets are registered too. The key is the name to unload by, and the path stands in
        // when there is none.
        ImageManager::shared().addUnloadPlist(key.empty() ? path : key);
    }
}

void LoadLevelScene::loadResources()
{
    engine::log("LoadLevelScene: loadResources()");
    std::vector<LayerLoader::Plist> plists;
    for (const std::string& unit : _unitNames)
        addGroup(unit, plists);
    addGroup("game", plists);
    // Selection indices start at 0 and group names at 1, so hero 0 takes the group "hero1".
    for (unsigned hero : UserData::shared().hero_getSelected())
        addGroup("hero" + toStr(static_cast<int>(hero + 1)), plists);
    // The list has to be handed over before the loading starts on the next line.
    _loader->addPlists(plists);
    _loader->loadCurrentTexture();
    _loader->setMinimalLoadingDuration(strTo<float>(_params.get("minloading_duration", "-1")));
}

void LoadLevelScene::onLoadingFinished()
{
    engine::log("LoadLevelScene: onLoadingFinished()");
    // By now the loader has brought the textures that these lists share. They are loaded before
    // the battle is created, so that it finds all its frames.
    for (const auto& [path, key] : _partSheets)
        ImageManager::shared().load_plist(path, key);
    IntrusivePtr<GameScene> battle = GameScene::create(_levelIndex, _mode, _withBot);
    // Set before the battle is pushed, because the next onEnter of this scene has to see it.
    _returned = true;
    if (_loader)
        _loader->setVisible(false);
    if (!battle)
    {
        engine::log("LoadLevelScene: level %d cannot be played; back to where it was launched", _levelIndex + 1);
        // With no battle pushed, onEnter would not come again to close the scene, so the pop is
        // arranged here. As an action it runs later, outside the loader's callback.
        runAction(engine::CallFunc::create([] { engine::Director::getInstance()->popScene(); }));
        return;
    }
    engine::Director::getInstance()->pushScene(battle.ptr());
}

void LoadLevelScene::onEnter()
{
    SmartScene::onEnter();
    // The first entry, before the loading is done, ends here; what follows belongs to the return
    // from the battle.
    if (!_returned)
        return;
    if (_loader)
        _loader->removeFromParent();
    _loader.reset();
    // The pop waits for kReturnDelay, 2 seconds, as the second step of the sequence.
    runAction(engine::Sequence::create(engine::DelayTime::create(kReturnDelay), engine::CallFunc::create([] {
        engine::Director::getInstance()->popScene();
    })));
}

void LoadLevelScene::loadInGameResources(const std::string& groupName)
{
    auto group = _resourceGroups.find(groupName);
    if (group == _resourceGroups.end())
        return;
    // The default format is global, so it is changed only around these loads and set to RGBA8888
    // at the end. An unknown group has returned before the change.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA4444);
    for (const auto& [path, key] : group->second)
    {
        // Every sheet is loaded at once in the order of the group, without setting part sheets
        // aside, so a list that shares a texture should stand after its owner.
        ImageManager::shared().load_plist(path, key);
        ImageManager::shared().addUnloadPlist(key.empty() ? path : key);
    }
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
}

LoadLevelScene::BotInfo LoadLevelScene::generateBotInfo(const pugi::xml_document& bots, int playerScore,
                                                        engine::Random48& random)
{
    const pugi::xml_node names = xmlLoader::rootElement(bots).child("names");
    const std::string first = pick(attributeList(names.child("first")), random);
    const std::string last = pick(attributeList(names.child("last")), random);
    BotInfo info;
    // The space appears only between two names that are both there: "Ann" and "Lee" give "Ann
    // Lee", while "Ann" alone stays "Ann".
    info.name = first.empty() && last.empty() ? std::string(kDefaultBotName)
                                              : first + (first.empty() || last.empty() ? "" : " ") + last;
    // "rating" stands beside the root element, at the top of the file.
    const float scatter = bots.child("rating").attribute("scatter").as_float(0);
    // Stretches a draw from 0 to 1 over -1 to 1. A draw of 0.75 gives s = 0.5; with a scatter of
    // 20 and a player score of 1000 the factor is 1 + 0.5 * 20 * 0.01 = 1.1 and the score 1100.
    // Without a "rating" the scatter is 0 and the bot gets the player's score.
    const double s = random.nextDouble() * 2 - 1;
    info.score = static_cast<int>((1 + s * scatter * 0.01) * playerScore);
    return info;
}
