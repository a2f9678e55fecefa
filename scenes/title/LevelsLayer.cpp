/*
 * Fills a scroll menu with one row per level and shows each level's lock, stars and colour from
 * the player record. init() adds the rows in level order, and row(), onEnter() and showHighlight()
 * take a row's position in the list as its 0-based level index. A tap on a row calls choose(),
 * which either writes the reason for a refusal on the info line or pushes the loading scene.
 * onEnter() reads the progress again each time the layer is entered.
 */
#include "scenes/title/LevelsLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/GameMode.h"
#include "game/LevelParams.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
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
const char* const kStarsSheet = "images/gamescene/interface.plist";
const char* const kList = "window/list";
const char* const kInfo = "window/info";
const char* const kStarFull = "interface::star_full.png";
const char* const kStarEmpty = "interface::star_empty.png";
// The star slots of a row: "stars/star1" ... "stars/star3".
const int kStarSlots = 3;

const engine::Color3B kChosenColor(255, 210, 110);
const engine::Color3B kLockedColor(160, 160, 160);
// A chosen locked level: a dull clay red, so that it never reads as an open level's gold.
const engine::Color3B kRefusedColor(225, 150, 130);

// "#level# 2": the localised word and the level's number.
std::string levelCaption(int index)
{
    return "#level# " + toStr(index + 1);
}

void setLabel(mlMenuItem& row, const char* name, const std::string& text)
{
    // A row without this label, or with a node of another type under the name, is left as it is.
    if (auto* label = dynamic_cast<Text*>(row.getChildByName(name)))
        label->setString(text);
}

void showChild(mlMenuItem& row, const char* name, bool visible)
{
    if (engine::Node* node = row.getChildByName(name))
        node->setVisible(visible);
}

engine::Color3B rowColor(bool chosen, bool locked)
{
    // Being chosen outweighs being locked: a locked row is grey until it is tapped and takes the
    // refused colour afterwards.
    if (chosen)
        return locked ? kRefusedColor : kChosenColor;
    return locked ? kLockedColor : engine::Color3B::WHITE;
}
}  // namespace

LevelsLayer::LevelsLayer() = default;

LevelsLayer::~LevelsLayer() = default;

bool LevelsLayer::init()
{
    if (!LayerExt::init())
        return false;
    // Loaded before the rows are built, because showProgress() takes the star frames from this
    // sheet.
    ImageManager::shared().load_plist(kStarsSheet, "interface");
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
    // Done once, after the last row is in, so that the layout covers them all.
    list->align(list->getAlignedColums());
    showHighlight();
    setDisapparanceOnBackButton();
    return true;
}

ScrollMenu* LevelsLayer::getList()
{
    // Null when the node is absent or is no scroll menu; the callers test for it.
    return dynamic_cast<ScrollMenu*>(getChildByPath(kList));
}

Text* LevelsLayer::getInfo()
{
    return dynamic_cast<Text*>(getChildByPath(kInfo));
}

bool LevelsLayer::isLocked(int index) const
{
    // With 2 levels passed, indexes 0, 1 and 2 are open and 3 is the first locked one.
    return index > UserData::shared().level_getCountPassed();
}

void LevelsLayer::choose(int index)
{
    // Set before showHighlight(), which compares every row with it, and before the lock test, so
    // that a refused row is coloured too.
    _chosen = index;
    showHighlight();
    if (isLocked(index))
    {
        if (Text* info = getInfo())
            info->setString("#level_locked#");
        if (mlMenuItem* chosen = row(index))
            chosen->runEvent("refused");
        return;
    }
    // A kind left at -1 means no payment to check, and the balance test is skipped.
    int kind = -1;
    int cost = 0;
    LevelParams::shared().getPayForLevel(index, GameMode::normal, kind, cost);
    // Only compares, nothing is deducted here. A balance equal to the cost is enough: 5 against a
    // cost of 5 passes.
    if (kind >= 0 && ScoreCounter::shared().getMoney(static_cast<unsigned>(kind)) < cost)
    {
        // Any kind other than fuel is reported as missing gold.
        if (Text* info = getInfo())
            info->setString(kind == kMoneyFuel ? "#not_enough_fuel#" : "#not_enough_gold#");
        return;
    }
    // One battle at a time: a second tap before the loading screen shows launches nothing.
    if (LoadLevelScene::getInstance())
        return;
    // The local pointer holds the scene until pushScene() has been called; if none could be
    // created, the list simply stays.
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
    setLabel(*row, "number", toStr(index + 1));
    setLabel(*row, "caption", levelCaption(index));
    showProgress(*row, index);
    // The index is captured by value, the layer by a plain pointer: a counted one would close a
    // ring from layer to list to row to callback and keep them all alive.
    row->setCallback([this, index](engine::Ref*) { choose(index); });
    list.addItem(row.ptr());
}

void LevelsLayer::onEnter()
{
    LayerExt::onEnter();
    // The battle's loading scene lets the star frames go with the battle's sheets.
    ImageManager::shared().load_plist(kStarsSheet, "interface");
    ScrollMenu* list = getList();
    // The list is tested in the condition, so a missing one ends the loop before its first pass.
    for (size_t index = 0; list && index < list->getItemsCount(); ++index)
        if (auto* item = dynamic_cast<mlMenuItem*>(list->getItem(index)))
            showProgress(*item, static_cast<int>(index));
}

void LevelsLayer::showProgress(mlMenuItem& row, int index)
{
    const bool locked = isLocked(index);
    showChild(row, "number", !locked);
    showChild(row, "lock", locked);
    const int won = UserData::shared().level_getScoresByIndex(index);
    const int most = LevelParams::shared().getMaxStars(index, GameMode::normal);
    for (int slot = 1; slot <= kStarSlots; ++slot)
    {
        auto* star = getNodeByPath<engine::Sprite>(&row, "stars/star" + toStr(slot));
        if (!star)
            continue;
        // With most 3 and won 2, slots 1 and 2 are full and slot 3 is empty; with most 1, slots 2
        // and 3 are hidden. A locked level hides all its slots.
        star->setVisible(!locked && slot <= most);
        // When the frame is not found the star keeps its former picture.
        if (engine::SpriteFrame* frame = ImageManager::shared().spriteFrame(slot <= won ? kStarFull : kStarEmpty))
            star->setSpriteFrame(frame);
    }
}

mlMenuItem* LevelsLayer::row(int index)
{
    ScrollMenu* list = getList();
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->getItemsCount())
        return nullptr;
    return dynamic_cast<mlMenuItem*>(list->getItem(static_cast<size_t>(index)));
}

void LevelsLayer::showHighlight()
{
    ScrollMenu* list = getList();
    if (!list)
        return;
    // Goes over all rows, not just the chosen one, so that the row chosen before loses its
    // highlight.
    for (size_t i = 0; i < list->getItemsCount(); ++i)
    {
        mlMenuItem* item = row(static_cast<int>(i));
        if (!item)
            continue;
        const int index = static_cast<int>(i);
        const engine::Color3B color = rowColor(index == _chosen, isLocked(index));
        // The pressed card too, so that a press keeps the row's look.
        for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage()})
            if (image)
                image->setColor(color);
    }
}
