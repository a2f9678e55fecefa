/*
 * Runs a slot machine in a window: a stake is chosen, paid in gold, and multiplied if the first
 * three reels show a paying pattern. The XML is loaded first, because its element sets the numbers
 * the reels are built from. A round goes from setStake to spin, which draws the steps of each reel
 * before a strip moves, and a timer then calls stop to book the result. The outcome is fixed in
 * the Reel records at the start, and the moving strips only show it. _spinning closes setStake,
 * spin and disappearance until stop has paid.
 */
#include "scenes/rewards/SlotMachineLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/action/FiniteTimeAction.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"
#include "ml/Resources.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "support/ScoreCounter.h"
#include "support/Wallet.h"

namespace
{
const char* const kDescription = "ini/slotmachine/layer.xml";
const char* const kReel = "ini/slotmachine/reel.xml";
const char* const kSpinAction = "ini/slotmachine/spin_action.xml";
const char* const kStakePrefix = "stake";
}  // namespace

SlotMachineLayer::SlotMachineLayer() = default;

SlotMachineLayer::~SlotMachineLayer() = default;

bool SlotMachineLayer::init()
{
    if (!MetaLayer::init())
        return false;
    load(kDescription);
    setDisapparanceOnBackButton();
    // Must follow load: the reel count and section sizes come from the "slotmachine" element, and
    // buildReel looks up its holders among the loaded nodes.
    buildMachine();
    runEvent("show");
    return true;
}

bool SlotMachineLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "slotmachine")
        return MetaLayer::loadXmlEntity(tag, element);
    _reelCount = element.attribute("reel_count").as_int(3);
    _sectionHeight = element.attribute("section_height").as_float(120.f);
    _sectionCount = element.attribute("section_count").as_int(3);
    _velocity = element.attribute("velocity").as_float(500.f);
    _sevenId = element.attribute("seven_id").as_int(0);
    // The win is read from three reels, a section from the count and a turn's time from the speed.
    if (_reelCount < kMinReels)
    {
        engine::log("%s: reel_count %d is below %d; the machine has %d reels", kDescription, _reelCount, kMinReels,
                    kMinReels);
        _reelCount = kMinReels;
    }
    // One bad value resets all three, so a file with section_count 5 and velocity 0 ends up with
    // 3, 120 and 500. The count is later a divisor in two remainders, and the velocity divides the
    // distance in spinReel.
    if (_sectionCount < 1 || _sectionHeight <= 0 || _velocity <= 0)
    {
        engine::log("%s: section_count %d, section_height %s and velocity %s must be above 0; using 3, 120 and 500",
                    kDescription, _sectionCount, toStr(_sectionHeight).c_str(), toStr(_velocity).c_str());
        _sectionCount = 3;
        _sectionHeight = 120.f;
        _velocity = 500.f;
    }
    // A combination without a multiplier is stored as 0 and so pays nothing; if a value occurs
    // twice, the later entry wins.
    for (pugi::xml_node combination : element.child("combinations").children())
        if (combination.type() == pugi::node_element)
            _combinations[combination.attribute("value").as_string()] = combination.attribute("multiplier").as_int(0);
    return true;
}

NodeExt::Callback SlotMachineLayer::get_callback_by_description(const std::string& description)
{
    if (description == "spin")
        return [this](engine::Ref*) { spin(); };
    if (description == "close")
        return [this](engine::Ref*) { disappearance(); };
    // Whatever follows the prefix is read as the amount, so "stake100" gives 100. The number is
    // parsed once here and captured; setStake does the checking at each press.
    if (description.compare(0, 5, kStakePrefix) == 0)
    {
        const int stake = strToInt(description.substr(5));
        return [this, stake](engine::Ref*) { setStake(stake); };
    }
    return LayerExt::get_callback_by_description(description);
}

std::string SlotMachineLayer::reelPath(int reel)
{
    return getParamCollection().get("pathto_machine", "slotmachine") + "/clip/reel_" + toStr(reel);
}

std::string SlotMachineLayer::rewardPath()
{
    return getParamCollection().get("pathto_reward", "reward/value");
}

engine::Node* SlotMachineLayer::strip(int reel, int which)
{
    return getChildByPath(reelPath(reel) + "/" + toStr(which));
}

void SlotMachineLayer::buildMachine()
{
    _reels.assign(static_cast<size_t>(_reelCount), Reel{});
    for (int i = 0; i < _reelCount; ++i)
        buildReel(i);
}

void SlotMachineLayer::buildReel(int index)
{
    engine::Node* holder = getChildByPath(reelPath(index));
    // A reel without a holder still takes part in the draw and in the win, since those use only
    // _reels; it is merely not seen.
    if (!holder)
    {
        engine::log("%s: no node [%s]; the reel is not drawn", kDescription, reelPath(index).c_str());
        return;
    }
    const float reelHeight = _sectionHeight * static_cast<float>(_sectionCount);
    for (int which = 0; which < 2; ++which)
    {
        IntrusivePtr<engine::Node> strip = xmlLoader::load_node(kReel);
        if (!strip)
            continue;
        // The names "0" and "1" are how strip() finds the two copies again, so they must match the
        // numbers used there.
        strip->setName(toStr(which));
        // The second copy starts exactly one reel height above the first: with three sections of
        // 120 they stand at 0 and 360. update relies on that distance.
        strip->setPosition(engine::Vec2(0, reelHeight * static_cast<float>(which)));
        holder->addChild(strip.ptr());
    }
    _reels[static_cast<size_t>(index)].current = 1;
}

bool SlotMachineLayer::setStake(int stake)
{
    if (_spinning)
        return false;
    if (stake < 1)
    {
        engine::log("SlotMachineLayer: a stake of %d is refused", stake);
        return false;
    }
    // This only checks the gold and takes nothing. spin pays later and can still refuse, as the
    // gold may have changed in between.
    if (ScoreCounter::shared().getMoney(kMoneyGold) < stake)
    {
        say("not_enough_gold");
        return false;
    }
    _stake = stake;
    _staked = true;
    runEvent("unpressbuttons");
    runEvent("onstake" + toStr(stake));
    return true;
}

bool SlotMachineLayer::spin()
{
    if (_spinning)
        return false;
    if (!_staked)
    {
        say("slot_choose_stake");
        return false;
    }
    // Payment comes before any state changes, so a refusal leaves the stake chosen and the machine
    // idle.
    if (!payMoney(kMoneyGold, _stake, "slotmachine"))
    {
        say("not_enough_gold");
        return false;
    }
    setText(rewardPath(), "");
    // Only the choice is used up, so the next spin needs a new one. _stake itself must survive
    // until getAward multiplies it.
    _staked = false;
    _spinning = true;
    runEvent("unpressbuttons");
    scheduleUpdate();
    // The steps must be drawn before the loop below, because spinReel derives distance, duration
    // and ticks from them.
    generateCombination();
    float longest = 0.f;
    for (int i = 0; i < _reelCount; ++i)
        spinReel(i, longest);
    // longest has by now been raised to the greatest duration of the reels, so the result is not
    // booked while a slower reel still has time to run.
    scheduleOnce([this](float) { stop(); }, longest, "stop");
    runEvent("onspin");
    return true;
}

void SlotMachineLayer::generateCombination()
{
    std::vector<int> steps;
    engine::Random48& random = engine::Random48::global();
    for (int i = 0; i < _reelCount; ++i)
    {
        const int r1 = random.next31();
        const int r2 = random.next31();
        // Gives 20 to 39 steps plus 0 to _sectionCount - 1, so 20 to 41 with three sections. The
        // second random number shifts the final section separately from the length of the run.
        steps.push_back(r1 % 20 + 20 + r2 % _sectionCount);
        // Reels further right never stop before those on their left.
        std::sort(steps.begin(), steps.end());
    }
    for (int i = 0; i < _reelCount; ++i)
        _reels[static_cast<size_t>(i)].steps = steps[static_cast<size_t>(i)];
}

void SlotMachineLayer::spinReel(int index, float& longest)
{
    Reel& reel = _reels[static_cast<size_t>(index)];
    const float distance = _sectionHeight * static_cast<float>(reel.steps);
    // Whole seconds, at least one: 20 steps of 120 at speed 500 take 4.8, cut to 4, so the real
    // speed is somewhat above the configured one.
    const float duration = std::max(1.f, std::trunc(std::abs(distance / _velocity)));
    longest = std::max(longest, duration);
    IntrusivePtr<engine::Action> action;
    {
        // dy is negative because the strips run downwards. It is a whole number of sections, so a
        // reel comes to rest on a section and not between two.
        xmlLoader::macros::Temporal macros{{"duration", toStr(duration)}, {"dy", toStr(-distance)}};
        action = xmlLoader::load_action_from_file(kSpinAction);
    }
    engine::Node* first = strip(index, 0);
    engine::Node* second = strip(index, 1);
    if (action && first && second)
    {
        // Both strips get a copy with the same distance and duration, which keeps them one reel
        // height apart during the run.
        first->runAction(action->clone());
        second->runAction(action->clone());
    }
    // About one tick for two sections: 20 steps from section 1 give 9 ticks. With a duration of 4
    // the last one sounds at 3.99, just before the stop. If ticks is not above 0 the loop is
    // skipped, and with it the division by ticks.
    const int ticks = (reel.steps - reel.current) / 2;
    for (int k = 1; k <= ticks; ++k)
        scheduleOnce([](float) { AudioEngine::shared().playEffect(kSoundRouletteTick, false, 0.f); },
                     duration / static_cast<float>(ticks) * static_cast<float>(k) - 0.01f,
                     "tick" + toStr(index) + "_" + toStr(k));
}

// The two strips of a reel take turns: the one that has gone a whole reel below its place goes up above
// the other.
void SlotMachineLayer::update(float)
{
    const float reelHeight = _sectionHeight * static_cast<float>(_sectionCount);
    for (int i = 0; i < _reelCount; ++i)
    {
        Reel& reel = _reels[static_cast<size_t>(i)];
        engine::Node* lower = strip(i, reel.flipped ? 1 : 0);
        if (!lower || lower->getPositionY() > -reelHeight)
            continue;
        // Adds to the position instead of setting it, so an overshoot is kept: with a reel height
        // of 360, a strip at -370 goes to 350, exactly one height above its partner at -10.
        lower->setPositionY(lower->getPositionY() + 2 * reelHeight);
        reel.flipped = !reel.flipped;
    }
}

void SlotMachineLayer::stop()
{
    for (Reel& reel : _reels)
        reel.current = (reel.current + reel.steps) % _sectionCount;
    getAward();
    unscheduleUpdate();
    _spinning = false;
    runEvent("onstop");
}

std::string SlotMachineLayer::patternOf(int a, int b, int c, int sevenId)
{
    int sections[] = {a, b, c};
    std::sort(std::begin(sections), std::end(sections));
    if (sections[0] == sections[2])
        return sections[0] == sevenId ? "777" : "xxx";
    // After sorting, the middle value belongs to the pair if there is one: 2, 0, 2 becomes 0, 2,
    // 2. That is why only sections[1] is compared with the seven.
    if (sections[0] == sections[1] || sections[1] == sections[2])
        return sections[1] == sevenId ? "77x" : "xx";
    return "";
}

int SlotMachineLayer::getMultiplier(const std::string& pattern) const
{
    auto found = _combinations.find(pattern);
    return found == _combinations.end() ? 0 : found->second;
}

int SlotMachineLayer::getAward()
{
    const std::string pattern = patternOf(_reels[0].current, _reels[1].current, _reels[2].current, _sevenId);
    const int win = getMultiplier(pattern) * _stake;
    setText(rewardPath(), toStr(win));
    if (win > 0)
    {
        earnMoney(kMoneyGold, win);
        AudioEngine::shared().playEffect(kSoundTada, false, 0.f);
    }
    // Clearing the stake makes a further call pay nothing until a new stake is set.
    _stake = 0;
    return win;
}

void SlotMachineLayer::disappearance()
{
    if (_spinning)
        return;
    MetaLayer::disappearance();
}
