/*
 * Adds to the landing unit what a hero needs: skills fitted to the player's progress, walking
 * along the creeps' routes, healing, and rising after death. The file's skills are collected while
 * loading, and initSkills() later drops those the player lacks and applies the remaining rates.
 * Each frame update() runs the active skills first and gives the base unit its turn only if none
 * was executing. Through death, real health stays at 0 while the health observers are shown a
 * filling value, so their lock state must be kept in step across on_die(), die_update() and
 * on_die_finish().
 */
#include "game/unit/Hero.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/gameboard.h"
#include "game/unit/HeroExp.h"
#include "game/unit/HeroRoute.h"
#include "ml/Conversions.h"

bool Hero::init(GameBoard* board, const std::string& directory, const std::string& file)
{
    // Named before the base init, which loads the file, so that the name is known by then;
    // on_die_finish() pushes this event.
    add_event(event_live).set_string_name("live");
    return UnitDesant::init(board, directory, file);
}

bool Hero::setProperty(const std::string& name, const std::string& value)
{
    if (name == "regeneration")
        _regeneration = strTo<float>(value);
    else if (name == "extraRegenerationValue")
        _extraRegenerationValue = strTo<float>(value);
    else if (name == "extraRegenerationTime")
        _extraRegenerationTime = strTo<float>(value);
    else if (name == "skill")
        _skill = value;
    else
        return UnitDesant::setProperty(name, value);
    return true;
}

bool Hero::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag == "active_skills")
    {
        loadXmlActiveSkills(element);
        return true;
    }
    // No early return here: the base reader gets the same element for its own kinds of skills.
    if (tag == "skills")
        readRateSkills(element);
    return UnitDesant::loadXmlEntity(tag, element);
}

// Only collects the entries; initSkills() decides which apply. A missing rate reads as 1, which
// changes nothing.
void Hero::readRateSkills(const pugi::xml_node& element)
{
    for (pugi::xml_node child : element.children("rateparameter"))
    {
        RateSkill skill;
        skill.parameter = child.attribute("parameter").as_string();
        skill.rate = strTo<float>(child.attribute("rate").as_string("1"));
        skill.unitSkill = child.attribute("unitskill").as_string();
        skill.unitSkillLevel = child.attribute("unitskilllevel").as_int(0);
        _rateSkills.push_back(skill);
    }
}

void Hero::loadXmlActiveSkills(const pugi::xml_node& element)
{
    for (pugi::xml_node child : element.children())
    {
        // Comments and text between the elements are also children, and would otherwise be logged
        // as unknown skills.
        if (child.type() != pugi::node_element)
            continue;
        if (IntrusivePtr<UnitSkill> skill = loadXmlActiveSkill(child))
            _activeSkills.push_back(skill);
        else
            engine::log("%s: active skill [%s] is not one a hero can have; skipped", getFile().c_str(),
                        child.name());
    }
}

// Null for every tag but "createunits", which makes the caller log and skip the entry.
IntrusivePtr<UnitSkill> Hero::loadXmlActiveSkill(const pugi::xml_node& element)
{
    if (std::string(element.name()) != "createunits")
        return nullptr;
    // The unit's skill reader knows the skill classes.
    return loadXmlSkill(element);
}

void Hero::removeActiveSkill(UnitSkill* skill)
{
    auto found = std::find(_activeSkills.begin(), _activeSkills.end(), skill);
    if (found != _activeSkills.end())
        _activeSkills.erase(found);
}

// --- fitting the hero to the player ----------------------------------------------------------------

void Hero::initSkills(const std::vector<unsigned>& levels, int level)
{
    // A level of -1 means the level earned by the stored experience; other negative values become
    // 0. Run it after loading, when the skill lists are filled. The rates multiply current values,
    // so a second call would compound them.
    const HeroExp& experience = HeroExp::shared();
    if (level == -1)
        level = static_cast<int>(experience.getLevel(experience.getEXP(getName())));
    setLevel(static_cast<unsigned>(std::max(level, 0)));
    std::vector<unsigned> stored;
    experience.skills(getName(), stored);
    // Given levels replace the stored ones for passive skills and rates, while active skills are
    // still judged by the stored ones.
    const std::vector<unsigned>& passive = levels.empty() ? stored : levels;
    removeForeignSkills(passive, stored);
    for (const RateSkill& skill : _rateSkills)
        if (HeroExp::skillBelongs(passive, skill.unitSkill, skill.unitSkillLevel, getFile()))
            applyRate(skill);
}

void Hero::removeForeignSkills(const std::vector<unsigned>& passive, const std::vector<unsigned>& stored)
{
    // Both loops walk copies, because removal changes the lists themselves.
    const std::vector<IntrusivePtr<UnitSkill>> skills = getSkills();
    for (const IntrusivePtr<UnitSkill>& skill : skills)
        if (!HeroExp::skillBelongs(passive, skill->getNeedUnitSkill(), skill->getNeedUnitSkillLevel(),
                                   getFile()))
            removeSkill(skill);
    const ActiveSkills active = _activeSkills;
    for (const IntrusivePtr<UnitSkill>& skill : active)
        if (!HeroExp::skillBelongs(stored, skill->getNeedUnitSkill(), skill->getNeedUnitSkillLevel(),
                                   getFile()))
            removeActiveSkill(skill);
}

// Multiplies the current value, so several rates for one parameter combine: 1.5 and 1.2 turn 100
// health into 150, then 180. An unknown parameter changes nothing.
void Hero::applyRate(const RateSkill& skill)
{
    mlEffect::Positive& effect = getEffect().positive;
    if (skill.parameter == "health")
    {
        // Computed before the property is set, so that both the property and the current health
        // come from the same old value.
        const float health = getCurrentHealth() * skill.rate;
        setProperty("health", floatToStr2(health));
        setCurrentHealth(health);
    }
    else if (skill.parameter == "armor")
        effect.armor *= skill.rate;
    else if (skill.parameter == "damage")
    {
        // The elemental rates grow with the damage, so a damage skill strengthens all four parts
        // alike.
        effect.damage *= skill.rate;
        effect.fireRate *= skill.rate;
        effect.iceRate *= skill.rate;
        effect.electroRate *= skill.rate;
    }
}

// --- walking ---------------------------------------------------------------------------------------

bool Hero::moveTo(const engine::Point& point)
{
    // A way along a single route is tried first, and a way over two routes only if that finds
    // none. On failure the hero's base position and present route stay untouched.
    GameBoard* board = getGameBoard();
    if (!board)
        return false;
    const std::vector<TripleRoute>& routes = board->getCreepsRoutes();
    HeroRoute::Points way;
    HeroRoute::findOneRoute(routes, getPosition(), point, way);
    if (way.empty())
        HeroRoute::findTwoRoute(routes, getPosition(), point, way);
    if (way.empty())
        return false;
    HeroRoute::finalizateRoute(getPosition(), point, way);
    setBasePosition(point);
    getMover().setRoute(way);
    move();
    return true;
}

// --- the frame -------------------------------------------------------------------------------------

bool Hero::isExecuting() const
{
    for (const IntrusivePtr<UnitSkill>& skill : _activeSkills)
        if (skill->execution())
            return true;
    return false;
}

// While one skill executes, the others wait. A skill tied to a state is updated only in that
// state, even when it is the one executing; an empty state name allows all states.
void Hero::updateActiveSkills(float dt, bool busy)
{
    const std::string& state = current_state()->get_string_name();
    // A copy, so the loop holds if an update changes the hero's skill list.
    const ActiveSkills skills = _activeSkills;
    for (const IntrusivePtr<UnitSkill>& skill : skills)
    {
        const bool allowed = skill->getOnlyState().empty() || skill->getOnlyState() == state;
        if ((!busy || skill->execution()) && allowed)
            skill->update(dt, this);
    }
}

void Hero::update(float dt)
{
    IntrusivePtr<Hero> keep(this);
    if (_riseNotice && !isState(state_death))
    {
        // Setting the health to its own value repeats it to the observers, now that the hero has
        // left death.
        _riseNotice = false;
        setCurrentHealth(getCurrentHealth());
    }
    bool busy = false;
    if (!isState(state_death))
    {
        // Read before the skills run: a skill that starts in this frame still lets the base unit
        // update once more, and one that ends now holds it back until the next frame.
        busy = isExecuting();
        updateActiveSkills(dt, busy);
        applyExtraRegenaration(dt);
    }
    else
    {
        // Extra healing does not outlast death.
        _extraRegenerationValue = 0;
        _extraRegenerationTime = 0;
    }
    // An executing skill freezes the rest of the unit, as the base update is skipped entirely.
    if (!busy)
        UnitDesant::update(dt);
}

void Hero::applyExtraRegenaration(float dt)
{
    // Heals before the time is counted down, so the last frame counts in full: a value of 30 with
    // 0.05 seconds left and dt 0.1 still heals 3, then ends.
    if (_extraRegenerationValue != 0 && getCurrentHealth() > 0)
        setCurrentHealth(std::min(getMaxHealth(), getCurrentHealth() + _extraRegenerationValue * dt));
    _extraRegenerationTime = std::max(0.f, _extraRegenerationTime - dt);
    if (_extraRegenerationTime == 0)
        _extraRegenerationValue = 0;
}

// A hero struck down in this frame does not heal back above 0 before the board sees it fall.
void Hero::stop_update(float dt)
{
    // The rate is per second and capped at the maximum: at 5 per second, a frame of 0.1 adds 0.5.
    if (_regeneration > 0 && getCurrentHealth() > 0 && getCurrentHealth() < getMaxHealth())
        setCurrentHealth(std::min(getMaxHealth(), getCurrentHealth() + _regeneration * dt));
}

// --- death and rising ------------------------------------------------------------------------------

void Hero::lockHealthObservers(bool locked)
{
    // Repeated calls with the same value do nothing, which keeps each lock paired with one unlock.
    if (locked == _observersLocked)
        return;
    _observersLocked = locked;
    if (locked)
        getHealthObserver().lock();
    else
        getHealthObserver().unlock();
}

void Hero::on_die()
{
    // The base handles the death while the observers can still be told; they are locked
    // afterwards.
    UnitDesant::on_die();
    lockHealthObservers(true);
    _deathTime = 0;
    _riseNotice = false;
}

void Hero::die_update(float dt)
{
    // The shown health grows with the share of the death time passed: with 400 health and 10
    // seconds, 2.5 seconds show 100. A duration of 0 or less shows the full value.
    _deathTime += dt;
    const float duration = getDeathDuration();
    const float shown = duration > 0 ? std::min(1.f, _deathTime / duration) * getMaxHealth() : getMaxHealth();
    // Unlocked just for the shown value, then locked again, so that the return to 0 below goes
    // unseen and the hero still counts as dead.
    lockHealthObservers(false);
    setCurrentHealth(shown);
    lockHealthObservers(true);
    setCurrentHealth(0);
}

void Hero::on_die_finish()
{
    runEvent("on_die_finish");
    // Set while the observers are still locked, so the hero has its full health before the live
    // event is handled.
    setCurrentHealth(getMaxHealth());
    push_event(event_live);
    lockHealthObservers(false);
    // The machine is still leaving death: the observers hear the full health when the hero stands.
    _riseNotice = true;
}
