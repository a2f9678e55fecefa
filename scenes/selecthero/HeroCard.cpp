/*
 * Shows the card of one hero and carries out what the player does on it: buying the hero, raising
 * its level, training skills and changing the squad. init loads the layout, collects the skill
 * buttons and calls fetch, which fills the card from the stored state. The purchases and the squad
 * change follow one path: check, message on refusal, change, saveRecord, then a refresh of the
 * parts concerned. The progress itself is not kept here, only the selected skill, so a change made
 * elsewhere shows after the next fetch.
 */
#include "scenes/selecthero/HeroCard.h"

#include <algorithm>
#include <numeric>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/mlUnitInfo.h"
#include "game/unit/HeroExp.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/Text.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "platform/PlatformServices.h"
#include "scenes/selecthero/HeroRoom2.h"
#include "scenes/selecthero/HeroText.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/Award.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{
const char* const kDescription = "ini/heroroom2/heroinfo.xml";
const char* const kIncreaseLevel = "ini/heroroom2/actions/increase_level.xml";
const char* const kIncreaseSkill = "ini/heroroom2/actions/increase_skillpoint.xml";
const char* const kSkillPrefix = "skill:";
// The part of the screen's height the card may take.
const float kCardHeight = 0.86f;

// The number of free level-ups the record holds, 0 if none was ever written. getBuyLevelCost turns
// a point into a price of 0, and buyLevel uses the point up.
int giftPoints()
{
    return UserData::shared().get(AwardHeroPoint::kRecordKey, 0);
}
}  // namespace

HeroCard::HeroCard() = default;

HeroCard::~HeroCard() = default;

bool HeroCard::init(HeroRoom2*, unsigned index, engine::Node*)
{
    if (!MetaLayer::init())
        return false;
    _index = index;
    _hero = HeroExp::heroName(index);
    {
        // The hero's index counts from 0, the number given to the layout from 1. The macros live
        // only for this block, so they have to enclose the load.
        xmlLoader::macros::Temporal macros{{"heroname", _hero}, {"heronumber", toStr(index + 1)}};
        load(kDescription);
    }
    // The buttons can only be looked up after the load, and must be there before fetch, which sets
    // their pictures through setSkillImage. Position k in the list is skill k, so an entry is
    // added even for a button that is not found.
    for (unsigned k = 0; k < HeroExp::kSkillCount; ++k)
        _skillButtons.emplace_back(buttonAt("info/skills/menu/skill" + toStr(k)));
    setDisapparanceOnBackButton();
    fetch();
    return true;
}

NodeExt::Callback HeroCard::get_callback_by_description(const std::string& description)
{
    if (description == "squad:in")
        return [this](engine::Ref*) { squad(true); };
    if (description == "squad:out")
        return [this](engine::Ref*) { squad(false); };
    // Has to stand before the prefix test below, which would also match it and try to read "reset"
    // as a number.
    if (description == "skill:reset")
        return [this](engine::Ref*) { skillReset(); };
    if (description.compare(0, 6, kSkillPrefix) == 0)
    {
        const int skill = strToInt(description.substr(6));
        return [this, skill](engine::Ref*) { skillSelect(skill); };
    }
    if (description == "levelup")
        return [this](engine::Ref*) { buyLevel(); };
    if (description == "purchaseforgold")
        return [this](engine::Ref*) { purchaseforgold(); };
    return LayerExt::get_callback_by_description(description);
}

bool HeroCard::isOwned() const
{
    return HeroExp::shared().isHeroAvailabled(_hero);
}

bool HeroCard::isAllowed() const
{
    return HeroRoom2::isAllowed(_index);
}

unsigned HeroCard::level() const
{
    // Worked out from the experience at each call and never stored, so it changes as soon as
    // setEXP has run.
    return static_cast<unsigned>(HeroExp::shared().getLevel(HeroExp::shared().getEXP(_hero)));
}

bool HeroCard::isMaxLevel() const
{
    return level() >= HeroExp::shared().getMaxLevel();
}

void HeroCard::fetch()
{
    fetchCard();
    fetchSquad();
    fetchPreview();
    fetchParameters();
    fetchSkills();
    fetchMenu();
    // The whole card on the screen: wide screens are short, so the height counts too (the currency bar
    // keeps the top).
    engine::Node* info = getChildByPath("info");
    const engine::Size size = info ? info->getContentSize() : engine::Size();
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // The tightest of three limits decides, and 1 keeps a small card from being enlarged. A card
    // of 1000 by 800 on a screen of 1200 by 600 gets min(1, 1.2, 0.645) = 0.645.
    if (size.width > 0 && size.height > 0)
        info->setScale(std::min({1.f, screen.width / size.width, screen.height * kCardHeight / size.height}));
}

void HeroCard::fetchCard()
{
    const float exp = HeroExp::shared().getEXP(_hero);
    HeroText::setLevel(this, "info/level", exp);
    HeroText::setExpBar(this, "info/exp/fill", exp);
    HeroText::setExpText(this, "info/exp/text", exp);
    setText("info/heropoints", "#hero_points# " + toStr(giftPoints()));
}

void HeroCard::fetchSquad()
{
    const bool owned = isOwned();
    const std::vector<unsigned> squad = UserData::shared().hero_getSelected();
    // A hero that is not owned counts as outside the squad even if the record lists it, so neither
    // squad button is shown for it.
    const bool in = owned && std::find(squad.begin(), squad.end(), _index) != squad.end();
    setVisible("info/squad/menu/in", owned && !in);
    setVisible("info/squad/menu/out", in);
    setVisible("info/squad/insquad", in);
}

void HeroCard::fetchPreview()
{
    setVisible("info/preview/lock", !isOwned());
}

// The hero's unit file gives its health, damage and armour; without one the numbers are left out.
void HeroCard::fetchParameters()
{
    const mlUnitInfo::Info& unit = mlUnitInfo::shared().info("hero/" + _hero);
    setVisible("info/params", unit.health > 0);
    setText("info/params/health", toStr(static_cast<int>(unit.health)));
    setText("info/params/damage", toStr(static_cast<int>(unit.damage)));
    setText("info/params/armor", toStr(static_cast<int>(unit.armor)));
}

void HeroCard::fetchSkills()
{
    std::vector<unsigned> skills;
    HeroExp::shared().skills(_hero, skills);
    for (unsigned k = 0; k < skills.size(); ++k)
    {
        setText("info/skills/level" + toStr(k), toStr(skills[k]) + "/" + toStr(HeroExp::kMaxSkillLevel));
        // The selected picture means that another press will train the skill, so a selected skill
        // that cannot be raised keeps the normal one.
        setSkillImage(static_cast<int>(k), static_cast<int>(k) == _selectedSkill && mayUpgrade(_selectedSkill)
                                               ? "imageS"
                                               : "imageN");
    }
    setText("info/skills/points", "#hero_skillpoints# " + toStr(HeroExp::shared().skillPoints(_hero)));
    // The reset is offered only when at least one skill level would be taken back.
    setVisible("info/skills/menu/reset", isOwned() && std::accumulate(skills.begin(), skills.end(), 0u) > 0);
}

void HeroCard::fetchMenu()
{
    HeroExp& heroes = HeroExp::shared();
    const bool owned = isOwned();
    const bool allowed = isAllowed();
    const int gold = ScoreCounter::shared().getMoney(kMoneyGold);
    const int price = static_cast<int>(heroes.getPriceForUnlockHero(_hero));
    // A price of 0 or less means the hero is not for sale, not that it is free; purchaseforgold
    // applies the same rule.
    const bool buyable = !owned && allowed && price > 0;
    setVisible("info/menu/purchaseforgold", buyable);
    setPrice(getChildByPath("info/menu/purchaseforgold"), price);
    if (mlMenuItem* button = buttonAt("info/menu/purchaseforgold"))
        button->setEnabled(gold >= price);
    const bool levelup = allowed && owned && !isMaxLevel();
    // The cost is 0 while a gift point is left, so the button is then enabled even with no gold
    // and the "poor" note stays hidden.
    const int cost = getBuyLevelCost();
    setVisible("info/menu/levelup", levelup);
    setPrice(getChildByPath("info/menu/levelup"), cost);
    if (mlMenuItem* button = buttonAt("info/menu/levelup"))
        button->setEnabled(gold >= cost);
    // levelup needs an owned hero and buyable one not owned, so at most one side of this test can
    // hold.
    setVisible("info/menu/poor", (levelup && gold < cost) || (buyable && gold < price));
    setVisible("info/menu/maxlevel", owned && isMaxLevel());
    const unsigned unlock = heroes.getLevelForUnlockHero(_hero);
    setVisible("info/menu/levelnumbertext", !owned && unlock > 0);
    if (!owned && unlock > 0)
        setText("info/menu/levelnumbertext", "#complitelevelforunlock_" + toStr(unlock) + "#");
    setVisible("info/menu/notavailable", !owned && !allowed);
}

int HeroCard::getBuyLevelCost() const
{
    // Nothing to buy at the last level, so no gift point goes there either.
    if (isMaxLevel())
        return 0;
    if (giftPoints() > 0)
        return 0;
    return static_cast<int>(HeroExp::shared().getCostLevelup(level()));
}

void HeroCard::buyLevel()
{
    if (!isAllowed())
        return say("hero_not_available");
    if (!isOwned())
        return say("hero_not_owned");
    if (isMaxLevel())
        return say("hero_max_level");
    // Level, cost and gift are read before the purchase because give changes what they are derived
    // from: setEXP moves the level and the write lowers the gift points.
    const unsigned before = level();
    const int cost = getBuyLevelCost();
    const bool gift = giftPoints() > 0;
    auto give = [this, before, gift]
    {
        HeroExp::shared().setEXP(_hero, HeroExp::shared().getHeroLevelExtValue(before), true);
        // A point is used only if there was one when the cost was worked out, so a level paid for
        // in gold does not cost a point too.
        if (gift)
            UserData::shared().write(AwardHeroPoint::kRecordKey, std::max(0, giftPoints() - 1));
    };
    if (!purchase(kMoneyGold, cost, "heroroom:" + _hero, give))
        return say("not_enough_gold");
    // Save comes after the purchase has succeeded, so the gold, the experience and the gift point
    // are stored together.
    saveRecord();
    fetch();
    runIncrease(kIncreaseLevel);
    platform::PlatformServices::shared().logEvent("HeroBuyLevel",
                                                  {{"hero", toStr(_index)}, {"level", toStr(before)}});
}

void HeroCard::purchaseforgold()
{
    if (isOwned())
        return say("hero_already_owned");
    const int price = static_cast<int>(HeroExp::shared().getPriceForUnlockHero(_hero));
    // Without the price test a hero that has no price would go through purchase at a cost of 0.
    if (!isAllowed() || price <= 0)
        return say("hero_not_available");
    if (!purchase(kMoneyGold, price, "heroroom:" + _hero, [this] { HeroExp::shared().heroBought(_hero); }))
        return say("not_enough_gold");
    saveRecord();
    fetch();
}

bool HeroCard::mayUpgrade(int skill) const
{
    // The range is checked first because the number is used as an index below. It also covers -1,
    // the value for no selection.
    if (skill < 0 || skill >= static_cast<int>(HeroExp::kSkillCount))
        return false;
    std::vector<unsigned> skills;
    HeroExp::shared().skills(_hero, skills);
    return isAllowed() && isOwned() && HeroExp::shared().skillPoints(_hero) > 0 &&
           skills[static_cast<size_t>(skill)] < HeroExp::kMaxSkillLevel;
}

void HeroCard::setSkillImage(int skill, const char* parameter)
{
    if (skill < 0 || skill >= static_cast<int>(_skillButtons.size()) || !_skillButtons[skill])
        return;
    mlMenuItem* button = _skillButtons[static_cast<size_t>(skill)].ptr();
    // The picture name is a parameter of the button itself, "imageN" or "imageS"; a button without
    // that parameter keeps the picture it has.
    const std::string image = button->getParamCollection().get(parameter);
    if (!image.empty())
        button->setImageNormal(image);
}

void HeroCard::skillSelect(int index)
{
    if (index >= static_cast<int>(HeroExp::kSkillCount))
        return;
    const bool may = mayUpgrade(index);
    // The first press selects a skill and the second trains it. skillUpgrade then clears the
    // selection, so training the same skill again takes two more presses.
    if (index != -1 && index == _selectedSkill && may)
    {
        skillUpgrade();
        TutorialManager::shared().dispatch("hero_skillselect");
        TutorialManager::shared().dispatch("hero_skilltrain");
        return;
    }
    // The old button must get its normal picture back before _selectedSkill is overwritten, as
    // nothing else here remembers which one it was.
    setSkillImage(_selectedSkill, "imageN");
    _selectedSkill = index;
    if (may)
        setSkillImage(index, "imageS");
    skillShowDescription();
    // A skill that cannot be raised is still selected and described; the message only adds the
    // reason. Ownership is named first, then the skill's own limit, and the missing points last.
    // -1 just clears the selection.
    if (index != -1 && !may)
    {
        std::vector<unsigned> skills;
        HeroExp::shared().skills(_hero, skills);
        if (!isOwned())
            say("hero_not_owned");
        else if (skills[static_cast<size_t>(index)] >= HeroExp::kMaxSkillLevel)
            say("hero_skill_max");
        else
            say("hero_no_skillpoints");
    }
    TutorialManager::shared().dispatch("hero_skillselect");
}

void HeroCard::skillUpgrade()
{
    if (!mayUpgrade(_selectedSkill))
        return;
    std::vector<unsigned> skills;
    HeroExp::shared().skills(_hero, skills);
    ++skills[static_cast<size_t>(_selectedSkill)];
    HeroExp::shared().setSkills(_hero, skills);
    saveRecord();
    // Cleared before fetchSkills, so that the refresh draws the trained button with its normal
    // picture.
    _selectedSkill = -1;
    fetchSkills();
    runIncrease(kIncreaseSkill);
}

void HeroCard::skillReset()
{
    // Writes a zero for each skill. The description is hidden afterwards, because the selection it
    // belonged to is gone.
    HeroExp::shared().setSkills(_hero, std::vector<unsigned>(HeroExp::kSkillCount, 0));
    saveRecord();
    _selectedSkill = -1;
    fetchSkills();
    skillShowDescription();
}

void HeroCard::skillShowDescription()
{
    const bool chosen = _selectedSkill >= 0;
    setVisible("info/skill_desc", chosen);
    if (!chosen)
        return;
    // The selected number builds the text keys and the picture name: skill 2 uses
    // "hero_skill2_name", "hero_skill2_desc" and "meta::skill2.png". If no such picture is found,
    // the icon keeps its previous one.
    const std::string skill = "hero_skill" + toStr(_selectedSkill);
    setText("info/skill_desc/name", skill + "_name");
    setText("info/skill_desc/text", skill + "_desc");
    if (auto* icon = dynamic_cast<engine::Sprite*>(getChildByPath("info/skill_desc/icon")))
        if (engine::SpriteFrame* frame = ImageManager::shared().spriteFrame("meta::skill" + toStr(_selectedSkill) + ".png"))
            icon->setSpriteFrame(frame);
}

void HeroCard::squad(bool in)
{
    UserData& record = UserData::shared();
    if (in && !isOwned())
        return say("hero_not_owned");
    const std::vector<unsigned> squad = record.hero_getSelected();
    const bool member = std::find(squad.begin(), squad.end(), _index) != squad.end();
    const int least = Config::shared().get<int>("heroesCountSelectMin");
    // Leaving is refused when the squad would fall below the minimum: with a minimum of 1, the
    // last hero has to stay. Only members are held back, since removing another hero does not
    // shrink the squad.
    if (!in && member && static_cast<int>(squad.size()) <= least)
        return say("hero_squad_min");
    if (in)
        record.hero_select(_index);
    else
        record.hero_unselect(_index);
    saveRecord();
    fetchSquad();
}

void HeroCard::runIncrease(const std::string& file)
{
    // Both effects play on the level label, the one for a trained skill included. If the label or
    // the action file is missing, only the effect is lost, as the callers have saved already.
    engine::Node* target = getChildByPath("info/level");
    IntrusivePtr<engine::Action> action = xmlLoader::load_action_from_file(file);
    if (target && action)
        target->runAction(action.ptr());
}
