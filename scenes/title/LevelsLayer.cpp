#include "scenes/title/LevelsLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/GameMode.h"
#include "game/LevelParams.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/ScrollMenu.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/maingame/levels.xml";
const char* const kRow = "ini/maingame/level_item.xml";
const char* const kList = "window/list";
const char* const kInfo = "window/info";

const engine::Color3B kChosenColor(255, 210, 110);
const engine::Color3B kLockedColor(160, 160, 160);

// "#level# 2": the localised word and the level's number.
std::string levelCaption(int index)
{
    return "#level# " + toStr(index + 1);
}

void setLabel(mlMenuItem& row, const char* name, const std::string& text)
{
    if (auto* label = dynamic_cast<Text*>(row.getChildByName(name)))
        label->setString(text);
}
}  // namespace

LevelsLayer::LevelsLayer() = default;

LevelsLayer::~LevelsLayer() = default;

bool LevelsLayer::init()
{
    if (!LayerExt::init())
        return false;
    load(kDescription);
    ScrollMenu* list = getList();
    if (!list)
    {
        engine::log("LevelsLayer: [%s] has no scroll menu [%s]; the list stays empty", kDescription, kList);
        return true;
    }
    const int count = LevelParams::shared().getLevelCount();
    for (int index = 0; index < count; ++index)
        addRow(*list, index);
    list->align(list->getAlignedColums());
    showHighlight();
    setDisapparanceOnBackButton();
    return true;
}

ScrollMenu* LevelsLayer::getList()
{
    return dynamic_cast<ScrollMenu*>(getChildByPath(kList));
}

Text* LevelsLayer::getInfo()
{
    return dynamic_cast<Text*>(getChildByPath(kInfo));
}

bool LevelsLayer::isLocked(int index) const
{
    return index > UserData::shared().level_getCountPassed();
}

void LevelsLayer::choose(int index)
{
    _chosen = index;
    showHighlight();
    if (isLocked(index))
    {
        if (Text* info = getInfo())
            info->setString("#level_locked#");
        return;
    }
    int kind = -1;
    int cost = 0;
    LevelParams::shared().getPayForLevel(index, GameMode::normal, kind, cost);
    if (kind >= 0 && ScoreCounter::shared().getMoney(static_cast<unsigned>(kind)) < cost)
    {
        if (Text* info = getInfo())
            info->setString(kind == kMoneyFuel ? "#not_enough_fuel#" : "#not_enough_gold#");
        return;
    }
    // One battle at a time: a second tap before the loading screen shows launches nothing.
    if (LoadLevelScene::getInstance())
        return;
    if (IntrusivePtr<LoadLevelScene> loading = LoadLevelScene::create(index, GameMode::normal, false))
        engine::Director::getInstance()->pushScene(loading.ptr());
}

void LevelsLayer::addRow(ScrollMenu& list, int index)
{
    IntrusivePtr<mlMenuItem> row = xmlLoader::load_node<mlMenuItem>(kRow);
    if (!row)
    {
        engine::log("LevelsLayer: [%s] builds no menu item; level %d is not listed", kRow, index + 1);
        return;
    }
    row->setName("level_" + toStr(index + 1));
    const int stars = UserData::shared().level_getScoresByIndex(index);
    const int maxStars = LevelParams::shared().getMaxStars(index, GameMode::normal);
    setLabel(*row, "number", toStr(index + 1));
    setLabel(*row, "caption", levelCaption(index));
    setLabel(*row, "stars", "#stars#: " + toStr(stars) + "/" + toStr(maxStars));
    row->setCallback([this, index](engine::Ref*) { choose(index); });
    list.addItem(row.ptr());
}

void LevelsLayer::showHighlight()
{
    ScrollMenu* list = getList();
    if (!list)
        return;
    for (size_t i = 0; i < list->getItemsCount(); ++i)
    {
        auto* row = dynamic_cast<mlMenuItem*>(list->getItem(i));
        if (!row || !row->getNormalImage())
            continue;
        const int index = static_cast<int>(i);
        engine::Color3B color = engine::Color3B::WHITE;
        if (index == _chosen)
            color = kChosenColor;
        else if (isLocked(index))
            color = kLockedColor;
        row->getNormalImage()->setColor(color);
    }
}
