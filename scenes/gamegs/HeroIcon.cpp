/*
 * A menu button for one hero that shows health, selection and death, and can buy the hero back for
 * gold. init finds or builds the child nodes, then setHero subscribes to the hero's health, and
 * from there listenHeroHealth drives the bar, the enabled state and the opacity. Being disabled is
 * what brings up the resurrection menu, so death reaches it through setEnabled. Parts the xml or
 * pictures do not provide stay null and are skipped.
 */
#include "scenes/gamegs/HeroIcon.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/Text.h"
#include "game/unit/HeroExp.h"
#include "support/ScoreCounter.h"

namespace
{
const uint8_t kAliveOpacity = 255;
const uint8_t kDeadOpacity = 128;
}  // namespace

HeroIcon::HeroIcon() = default;

HeroIcon::~HeroIcon()
{
    // The observer's callback captures this icon, so it must be removed before the icon goes;
    // getID() is the key it was added under.
    if (_hero)
        _hero->getHealthObserver().remove(getID());
}

bool HeroIcon::init(const std::string& heroName, const std::string& xmlPath, const engine::MenuCallback& callback)
{
    if (!initWithNormalImage("", "", "", "", "", callback))
        return false;
    // Loaded before the lookups below, which search for child nodes by paths that the parameters
    // can override.
    if (!xmlPath.empty())
        load(xmlPath);
    const std::string folder = Config::shared().get("resourceGameSceneFolder");
    // The folder is joined without a separator. For a hero "knight" the pictures are knight_2.png
    // when not selected, knight_3.png when selected and knight_1.png when disabled.
    _imageDeselected = folder + heroName + "_2.png";
    _imageSelected = folder + heroName + "_3.png";
    // A hero without pictures keeps a button without images (it still works).
    if (!ImageManager::exists(_imageDeselected) || !ImageManager::exists(_imageSelected))
    {
        engine::log("HeroIcon: hero [%s] has no button images [%s]", heroName.c_str(), _imageDeselected.c_str());
        _imageDeselected.clear();
        _imageSelected.clear();
    }
    setImageNormal(_imageDeselected);
    if (ImageManager::exists(folder + heroName + "_1.png"))
        setImageDisabled(folder + heroName + "_1.png");
    _selection = getChildByPath(_params.get("pathto_selection", "selection"));
    if (_selection)
        _selection->setVisible(false);
    findHealthBar(folder);
    findResurrectionMenu();
    return true;
}

void HeroIcon::findHealthBar(const std::string& folder)
{
    // A bar from the xml wins. Otherwise one is built from two pictures, and if either is missing
    // the icon works without a bar.
    _healthBar = dynamic_cast<engine::ProgressTimer*>(getChildByPath(_params.get("pathto_timer", "timer")));
    if (_healthBar)
        return;
    const std::string frame = folder + "hero_progressbar2.png";
    const std::string fill = folder + "hero_progressbar1.png";
    if (!ImageManager::exists(frame) || !ImageManager::exists(fill))
        return;
    IntrusivePtr<engine::Sprite> back = ImageManager::sprite(frame);
    _healthBar = engine::ProgressTimer::create(ImageManager::sprite(fill).ptr());
    _healthBar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate along x only make the bar fill from left to
    // right at full height.
    _healthBar->setMidpoint(engine::Vec2(0, 0.5f));
    _healthBar->setBarChangeRate(engine::Vec2(1, 0));
    _healthBar->setPercentage(0);
    engine::Node* holder = engine::Node::create();
    holder->setName("timer_holder");
    holder->addChild(back, 0);
    holder->addChild(_healthBar, 1);
    const float width = getNormalImage() ? getNormalImage()->getContentSize().width : getContentSize().width;
    // Centred on the button and below its bottom edge: a frame 10 high is placed at y = -7.
    holder->setPosition(width / 2, -0.7f * back->getContentSize().height);
    addChild(holder, 1);
}

void HeroIcon::findResurrectionMenu()
{
    _resurrectionMenu = getChildByPath(_params.get("pathto_resurrectionmenu", "resurrectionmenu"));
    if (auto* cost = dynamic_cast<Text*>(getChildByPath(_params.get("pathto_resurrectioncost", "resurrectioncost"))))
        cost->setString(toStr(HeroExp::shared().getCostResurrection()));
    // Starts hidden; setEnabled shows it later.
    if (_resurrectionMenu)
        _resurrectionMenu->setVisible(false);
}

void HeroIcon::setHero(Unit* hero)
{
    TD_ASSERT(hero != nullptr);
    // An icon takes one hero for its whole life; a second call would leave the first hero's
    // observer in place.
    TD_ASSERT(!_hero);
    _hero = hero;
    _hero->getHealthObserver().add(getID(),
                                   [this](float current, float maximum) { listenHeroHealth(current, maximum); });
    // Draws the present state at once instead of waiting for the first change. The maximum
    // includes the rate: health 200 at rate 1.5 is 300, so a current value of 150 fills half the
    // bar.
    listenHeroHealth(hero->getCurrentHealth(), hero->getHealth() * hero->getRate());
}

void HeroIcon::listenHeroHealth(float current, float maximum)
{
    if (_healthBar)
        _healthBar->setPercentage(maximum > 0 ? current / maximum * 100.f : 0.f);
    // Death is judged by the unit's state, not by zero health. An icon without a hero counts as
    // alive.
    const bool alive = !_hero || !_hero->isState(MachineUnit::state_death);
    setEnabled(alive);
    if (getNormalImage())
        getNormalImage()->setOpacity(alive ? kAliveOpacity : kDeadOpacity);
}

void HeroIcon::setEnabled(bool on)
{
    // The base goes first because the menu's visibility is read back from isEnabled().
    mlMenuItem::setEnabled(on);
    if (_resurrectionMenu)
        _resurrectionMenu->setVisible(!isEnabled() && _useDialog);
}

void HeroIcon::showCancel(bool on)
{
    if (_selection)
        _selection->setVisible(on);
    if (_hero)
        _hero->runEvent(on ? "onselect" : "ondeselect");
    setImageNormal(on ? _imageSelected : _imageDeselected);
}

bool HeroIcon::resurrect(bool withDialog)
{
    // A living hero is not bought back: the price would be lost for nothing.
    if (!_hero || !_hero->isState(MachineUnit::state_death))
        return false;
    const int cost = HeroExp::shared().getCostResurrection();
    ScoreCounter& money = ScoreCounter::shared();
    if (money.getMoney(kMoneyGold) < cost)
        return false;
    // Paid only after the state and the balance have been checked, and before the hero is released
    // from death; a balance equal to the cost is enough.
    money.subMoney(kMoneyGold, cost, true, "Hero_resurrect");
    _hero->dieStateFinish();
    return true;
}

bool HeroIcon::setProperty(const std::string& name, const std::string& value)
{
    if (name == "usedialog")
    {
        // The menu needs both the xml value and the global useDialogs setting; either one being
        // false keeps it hidden.
        _useDialog = strTo<bool>(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return mlMenuItem::setProperty(name, value);
}

NodeExt::Callback HeroIcon::get_callback_by_description(const std::string& name)
{
    // The result is dropped: a refused purchase changes neither the money nor the hero.
    if (name == "resurrect")
        return [this](engine::Ref*) { resurrect(true); };
    return mlMenuItem::get_callback_by_description(name);
}
