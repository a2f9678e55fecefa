/*
 * Builds the survival screen from a level list and a layout, and starts the chosen battle. init
 * reads the list before loading the layout, because placePanels matches the layout's placeholders
 * against _levels. Each panel's button calls play, which asks payForPlay to check the gold and
 * close the screen, and then pushes the loading scene. The gold is compared here but not deducted.
 */
#include "scenes/map/SurvivalLayer.h"

#include <string>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

SurvivalLayer::SurvivalLayer() = default;

SurvivalLayer::~SurvivalLayer() = default;

bool SurvivalLayer::init()
{
    if (!MetaLayer::init())
        return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kDescription) || !readLevels())
    {
        engine::log("SurvivalLayer: [%s] or [%s] is missing or unreadable; the survival screen does not open",
                    kLevels, kDescription);
        return false;
    }
    load(kDescription);
    placePanels();
    setDisapparanceOnBackButton();
    return true;
}

bool SurvivalLayer::readLevels()
{
    // An empty or unparsable file fails, while a list without entries succeeds and leaves no level
    // to offer. Attributes that are missing read as 0.
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kLevels);
    pugi::xml_document doc;
    if (text.empty() || !doc.load_string(text.c_str()))
        return false;
    for (pugi::xml_node level : doc.document_element().child("levels").children())
        _levels.push_back(Level{level.attribute("number").as_int(0), level.attribute("lives").as_int(0),
                                level.attribute("price").as_int(0)});
    return true;
}

void SurvivalLayer::placePanels()
{
    engine::Node* holder = getChildByPath("window/levels");
    if (!holder)
        return;
    // The children are copied first because the loop below removes from and adds to the same
    // holder. The owning pointers also keep a placeholder, and the name taken from it by
    // reference, alive after its removal.
    std::vector<IntrusivePtr<engine::Node>> placeholders;
    for (engine::Node* child : holder->getChildren())
        placeholders.emplace_back(child);
    for (const auto& placeholder : placeholders)
    {
        const std::string& name = placeholder->getName();
        const int level = levelForPlaceholder(name, _levels.size());
        // A placeholder that names no level of the list stays empty.
        if (level < 0)
        {
            engine::log("SurvivalLayer: [%s] has a placeholder [%s] for no level of [%s] (%d levels); it stays empty",
                        kDescription, name.c_str(), kLevels, static_cast<int>(_levels.size()));
            continue;
        }
        // When no panel can be built, the placeholder stays where it is.
        IntrusivePtr<engine::Node> panel = buildPanel(_levels[static_cast<size_t>(level)]);
        if (!panel)
            continue;
        // The panel takes over the placeholder's name and position, so it can be found by the same
        // path.
        panel->setName(name);
        panel->setPosition(placeholder->getPosition());
        placeholder->removeFromParent();
        holder->addChild(panel.ptr());
    }
}

int SurvivalLayer::levelForPlaceholder(const std::string& name, size_t count)
{
    // The limit of six digits keeps stoi within the range of int, and the digit test keeps it from
    // throwing. With 5 levels, "3" gives 2, while "0", "6" and "x1" give -1.
    if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int place = std::stoi(name);
    return place >= 1 && static_cast<size_t>(place) <= count ? place - 1 : -1;
}

// Builds one level's panel with its best stored score. The place in the list and level.number are
// separate: placeholder "1" may show a level whose number is 7.
IntrusivePtr<engine::Node> SurvivalLayer::buildPanel(const Level& level)
{
    const std::string score = toStr(UserData::shared().get("survival_score" + toStr(level.number), 0));
    IntrusivePtr<engine::Node> panel;
    {
        // The macros live as long as this block, so the panel has to be loaded inside it. For
        // number 4, "level_count" is 4 and "level_count_plus_one" is 5.
        xmlLoader::macros::Temporal macros{{"lives_count", toStr(level.lives)},
                                           {"level_count", toStr(level.number)},
                                           {"level_count_plus_one", toStr(level.number + 1)},
                                           {"level_price", toStr(level.price)},
                                           {"level_score", score}};
        panel = xmlLoader::load_node(kPanel);
    }
    if (!panel)
    {
        engine::log("SurvivalLayer: [%s] builds no panel; survival level %d is not offered", kPanel, level.number + 1);
        return panel;
    }
    // Copied so that the callback holds the number itself and not a reference to the level.
    const int number = level.number;
    auto* play = getNodeByPath<mlMenuItem>(panel.ptr(), "menu/play");
    MetaLayer::setPrice(play, level.price);
    if (play)
        play->setCallback([this, number](engine::Ref*) { this->play(number); });
    return panel;
}

int SurvivalLayer::getPrice(int number) const
{
    for (const Level& level : _levels)
        if (level.number == number)
            return level.price;
    engine::log("SurvivalLayer: [%s] has no level %d", kLevels, number);
    return 0;
}

bool SurvivalLayer::payForPlay(int number)
{
    const bool affordable = ScoreCounter::shared().getMoney(kMoneyGold) >= getPrice(number);
    if (affordable)
        disappearance();
    else
        say("#not_enough_gold#");
    return affordable;
}

void SurvivalLayer::play(int number)
{
    // The order counts: a tap on a closing screen stops before payForPlay, which would otherwise
    // close it or show the refusal. The last test prevents a second loading scene.
    if (isClosing() || !payForPlay(number) || LoadLevelScene::getInstance())
        return;
    if (IntrusivePtr<LoadLevelScene> loading = LoadLevelScene::create(number, GameMode::survival, false))
        engine::Director::getInstance()->pushScene(loading.ptr());
}

NodeExt::Callback SurvivalLayer::get_callback_by_description(const std::string& description)
{
    if (description == "close")
        return [this](engine::Ref*) { disappearance(); };
    return MetaLayer::get_callback_by_description(description);
}
