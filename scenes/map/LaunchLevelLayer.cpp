/*
 * Shows the choice between normal and hard mode before a level starts. init() turns the level's
 * parameters into macros, loads the window under them and then adds what depends on the level:
 * previews, stars and the lock on the hard mode. The level index counts from 0 throughout, while
 * texts and picture names use index + 1. The price, preview and closing helpers work from their
 * arguments alone and not from this window's state.
 */
#include "scenes/map/LaunchLevelLayer.h"

#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Sprite.h"
#include "game/LevelParams.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/Split.h"
#include "ml/loadxml/xmlLoader.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/map/choose.xml";
const engine::Size kPreviewSize(280, 270);
}  // namespace

LaunchLevelLayer::LaunchLevelLayer() = default;

LaunchLevelLayer::~LaunchLevelLayer() = default;

// Supplies the figures of both modes at once, since the window shows them side by side.
xmlLoader::macros::Temporal::Pairs LaunchLevelLayer::priceMacros(int index)
{
    const LevelParams& levels = LevelParams::shared();
    auto cost = [&](GameMode mode)
    {
        // The call also yields the kind of payment, which is not used; only the amount goes into
        // the macro.
        int kind = -1, price = 0;
        levels.getPayForLevel(index, mode, kind, price);
        return toStr(price);
    };
    const GameMode normal = GameMode::normal, hard = GameMode::hard;
    return {
        {"cost_normalmode", cost(normal)},
        {"cost_hardmode", cost(hard)},
        {"gold_normalmode", toStr(levels.getAwardGold(index, 3, normal))},
        {"gold_hardmode", toStr(levels.getAwardGold(index, 1, hard))},
        {"gear_normalmode", toStr(levels.getStartGear(index, normal))},
        {"gear_hardmode", toStr(levels.getStartGear(index, hard))},
        {"waves_normalmode", toStr(levels.getWaveCount(index, normal))},
        {"waves_hardmode", toStr(levels.getWaveCount(index, hard))},
        {"lives_normalmode", toStr(levels.getLives(index, normal))},
        {"lives_hardmode", toStr(levels.getLives(index, hard))},
        {"tickets_normalmode", toStr(levels.getTickets(index, normal))},
        {"tickets_hardmode", toStr(levels.getTickets(index, hard))},
        {"exclude_normalmode", ""},
        {"exclude_hardmode", levels.getExclude(index, hard)},
        {"levelindex", toStr(index + 1)},
        {"preview_caption", "#gamechoose_level# " + toStr(index + 1)},
    };
}

void LaunchLevelLayer::addCloseBehind(LayerExt& window)
{
    // Lets a touch outside the window close it. The callback keeps a plain reference to the
    // window, which is sound because the window owns the menu that holds the button.
    IntrusivePtr<mlMenuItem> button = mlMenuItem::create("images/square.png", [&window](engine::Ref*)
                                                         { window.disappearance(); });
    if (!button)
        return;
    // Practically invisible, yet stretched far past the screen; the very low order below keeps it
    // behind the window's own buttons.
    button->setOpacity(1);
    button->setScale(9999.f);
    IntrusivePtr<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(engine::Vec2::ZERO);
    menu->addChild(button.ptr());
    window.addChild(menu.ptr(), -9999);
}

void LaunchLevelLayer::addPreview(engine::Node* node, int index, const engine::Size& size)
{
    if (!node)
        return;
    IntrusivePtr<engine::Sprite> preview = ImageManager::sprite("images/maps/map" + toStr(index + 1) + ".jpg");
    if (!preview)
        return;
    const engine::Size own = preview->getContentSize();
    // Width and height are fitted separately, so the picture fills the area even if its
    // proportions change: a 560 by 270 picture in 280 by 270 is scaled by 0.5 and 1. An empty size
    // is left alone to avoid dividing by zero.
    if (own.width > 0 && own.height > 0)
        preview->setScale(size.width / own.width, size.height / own.height);
    // Order -1 puts the picture behind children of the node at the default order, such as a frame.
    node->addChild(preview.ptr(), -1);
}

bool LaunchLevelLayer::init(int index)
{
    if (!MetaLayer::init())
        return false;
    _index = index;
    {
        // The macros must be in force during the load and end with this block.
        xmlLoader::macros::Temporal macros(priceMacros(index));
        load(kDescription);
    }
    addCloseBehind(*this);
    const ParamCollection& params = getParamCollection();
    const std::string size = params.get("previewSize");
    // The description may set its own preview size; the constant serves only when it does not.
    const engine::Size previewSize = size.empty() ? kPreviewSize : strToSize(size);
    addPreview(getChildByPath("window/preview"), index, previewSize);
    addPreview(getChildByPath("window/preview2"), index, previewSize);
    const std::string image = params.get("starimage");
    // The hard mode's star count varies by level and also picks the layout: 2 stars read the
    // parameter "star2".
    const int hardStars = LevelParams::shared().getMaxStars(index, GameMode::hard);
    addStars("window/normal/stars", params.get("star3"), image, 3);
    addStars("window/hard/stars", params.get("star" + toStr(hardStars)), image, hardStars);
    // Hard mode opens once the level is passed: with 3 levels passed, indexes 0 to 2 have it and
    // index 3 shows the lock.
    const bool won = index < UserData::shared().level_getCountPassed();
    setVisible("window/hard", won);
    setVisible("window/hard_lock", !won);
    setVisible("window/menu/play_hard", won);
    setDisapparanceOnBackButton();
    return true;
}

void LaunchLevelLayer::addStars(const std::string& path, const std::string& points, const std::string& image,
                                int count)
{
    engine::Node* holder = getChildByPath(path);
    // A description without this holder simply gets no stars.
    if (!holder)
        return;
    std::vector<std::string> list;
    // Commas separate the points, so a single point cannot contain one.
    split(list, points, ',');
    // A layout with the wrong number of points would misstate what can be won, so it is logged and
    // no star is drawn.
    if (static_cast<int>(list.size()) != count)
    {
        engine::log("LaunchLevelLayer: [%s] places %d stars at [%s], the level has %d; none are shown", kDescription,
                    static_cast<int>(list.size()), path.c_str(), count);
        return;
    }
    for (const std::string& point : list)
    {
        IntrusivePtr<engine::Sprite> star = ImageManager::sprite(image);
        // All stars share one image, so if it fails once there is no use in trying the rest.
        if (!star)
            return;
        star->setPosition(strToPoint(point));
        holder->addChild(star.ptr());
    }
}

NodeExt::Callback LaunchLevelLayer::get_callback_by_description(const std::string& description)
{
    // Only "close" is handled here; other names are left to the base layer.
    if (description == "close")
        return [this](engine::Ref*) { disappearance(); };
    return MetaLayer::get_callback_by_description(description);
}
