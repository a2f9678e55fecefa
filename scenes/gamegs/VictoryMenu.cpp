/*
 * Fills the result window from a description chosen by the outcome and offers two ways out,
 * restart and close. Both go through the _closing flag, so that once one of them has taken effect
 * further taps and the back key do nothing. The currency bar is put on the scene with the window
 * and taken off before either way out. Without a scene the window still shows its numbers, but
 * neither way out acts.
 */
#include "scenes/gamegs/VictoryMenu.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "game/LevelParams.h"
#include "ml/Actions.h"
#include "ml/Conversions.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/FinalLayer.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/meta/CurrencyBar.h"

namespace
{
const int kMaxStars = 3;
}  // namespace

VictoryMenu::VictoryMenu() = default;

VictoryMenu::~VictoryMenu() = default;

bool VictoryMenu::init(GameScene* scene, bool victory, int gold, int stars)
{
    if (!LayerExt::init())
        return false;
    _scene = scene;
    _victory = victory;
    setName(victory ? "victory" : "defeat");
    load("ini/gamescene", victory ? "victory.xml" : "defeat.xml");
    setDisapparanceOnBackButton();
    if (scene)
    {
        int kind = -1;
        int cost = 0;
        LevelParams::shared().getPayForLevel(scene->getLevelIndex(), scene->getLevelMode(), kind, cost);
        // The description may hold either restart button or both; a path that is missing is
        // skipped.
        for (const char* path : {"window/menu/restart/normal/cost", "window/menu/restart_fuel/normal/cost"})
            if (auto* label = dynamic_cast<engine::Label*>(getChildByPath(path)))
                label->setString(toStr(cost));
    }
    showStars(stars);
    countGold(gold);
    runEvent("run");
    CurrencyBar::ensure(scene);
    return true;
}

void VictoryMenu::showStars(int stars)
{
    // The pictures are alternatives, not a row: 2 stars show "star2" alone, and a number outside 0
    // to 3 hides them all.
    for (int n = 0; n <= kMaxStars; ++n)
        if (engine::Node* star = getChildByPath("window/star" + toStr(n)))
            star->setVisible(n == stars);
}

void VictoryMenu::countGold(int gold)
{
    auto* value = dynamic_cast<engine::Label*>(getChildByPath("window/score/value"));
    if (!value)
        return;
    value->setString("0");
    // An animation from the description goes before the built-in count. It is run as a clone, so
    // the stored one can be used again.
    if (engine::Action* animation = getAction("score_animation"))
        value->runAction(animation->clone());
    else
        value->runAction(ActionText::create(kCountDuration, static_cast<float>(gold), true).ptr());
}

NodeExt::Callback VictoryMenu::get_callback_by_description(const std::string& description)
{
    if (description == "close")
        return [this](engine::Ref*) { close(); };
    if (description == "restart" || description == "restart_fuel")
        return [this](engine::Ref*) { restart(); };
    return LayerExt::get_callback_by_description(description);
}

void VictoryMenu::restart()
{
    if (_closing || !_scene)
        return;
    // The restart may take this window out of the scene, and _closing is still written after it.
    IntrusivePtr<VictoryMenu> keep(this);
    CurrencyBar::remove(_scene);
    if (_scene->tryRestartLevel(this))
        _closing = true;
    else
        CurrencyBar::ensure(_scene);
}

void VictoryMenu::close()
{
    if (_closing || !_scene)
        return;
    _closing = true;
    CurrencyBar::remove(_scene);
    // Level indices start at 0: with 20 locations, index 19 is the last. Winning it leads to the
    // final layer instead of straight out of the battle; if that layer cannot be made, the usual
    // exit below is taken.
    if (_victory && _scene->getLevelIndex() + 1 == battleLocationsCount())
        if (IntrusivePtr<FinalLayer> final = FinalLayer::create(_scene))
        {
            _scene->pushLayer(final.ptr(), true);
            return;
        }
    leaveBattle(*_scene, BattleExit::back);
}
