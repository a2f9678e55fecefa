/*
 * Joins the state machine, the mover, the damage effect, the skills and the health bar of one
 * unit. init reads the unit file, and a content error found on the way makes it fail. Each update
 * lets the board take over, or else turns the unit, runs the machine and applies effects over
 * time. The machine and the mover call back into the on_ methods, many of which run the file's
 * named events. A shot goes from on_shoot either to a bullet or to the target's applyDamage, which
 * lowers its health and reports hits and kills to the board.
 */
#include "game/unit/Unit.h"

#include <algorithm>
#include <set>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/BoardLayer.h"
#include "game/gameboard.h"
#include "game/unit/Bullet.h"
#include "game/unit/UnitActiveSkill.h"
#include "game/unit/UnitSkillCounter.h"
#include "game/unit/UnitSkillMedic.h"
#include "game/unit/UnitSkillRateParameter.h"
#include "game/unit/UnitSkillRunTasksByTime.h"
#include "game/unit/UnitSniper.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"
#include "ml/Split.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/UserData.h"

namespace
{
// Taken by the constructor, so a unit whose init fails has used up a number too.
int g_nextId = 1;

// The template chain of a unit file's root element (each template may name another); the name of the
// file where it comes back to one it has passed, else empty. The loader would follow such a chain for
// ever.
std::string templateLoop(const pugi::xml_node& root, const std::string& file)
{
    // Starts with the file itself, so a template that names its own file is found at the first
    // step. For a file a with the chain b, c, b the answer is b.
    std::set<std::string> passed{file};
    std::string next = xmlLoader::macros::parse(root.attribute("template").as_string());
    while (!next.empty())
    {
        if (!passed.insert(next).second)
            return next;
        pugi::xml_document doc;
        // An unreadable template ends the chain, so there is no loop to report.
        if (!xmlLoader::loadDocument(doc, next))
            return std::string();
        next = xmlLoader::macros::parse(xmlLoader::rootElement(doc).attribute("template").as_string());
    }
    return std::string();
}
}  // namespace

// These are hints to the processor and change no results. The addresses are those of members
// inside the unit, with 64 bytes added to reach the following cache line; the board that
// _gameBoard points to is not touched.
void Unit::prefetch() const
{
    __builtin_prefetch(this);
    __builtin_prefetch(&getPosition());
    prefetchMachine();
    __builtin_prefetch(&_gameBoard);
    __builtin_prefetch(reinterpret_cast<const char*>(&_gameBoard) + 64);
    __builtin_prefetch(&_effect.negative);
    __builtin_prefetch(&_mover);
    __builtin_prefetch(reinterpret_cast<const char*>(&_mover) + 64);
}

// New units get the numbers from 1 again, so ids are unique only if no unit from before the reset
// is still in use.
void Unit::resetIdCounter()
{
    g_nextId = 1;
}

Unit::Unit() : _effect(this), _id(g_nextId++) {}

Unit::~Unit() = default;

bool Unit::init(GameBoard* board, const std::string& directory, const std::string& file, Unit* predecessor)
{
    // The machine's states and events must exist before the file is loaded, because loadMachine
    // checks names against them.
    if (!Node::init() || !NodeExt::init() || !MachineUnit::init())
        return false;
    _gameBoard = board;
    // A slash is put in only where it is missing: "units" and "units/" both give "units/a.xml" for
    // the file a.xml, and an empty directory leaves the name alone.
    _file = directory.empty() || directory.back() == '/' ? directory + file : directory + "/" + file;
    _healthIndicator = IndicatorNode::create();
    _healthIndicator->setVisible(false);
    addChild(_healthIndicator);

    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, _file))
    {
        engine::log("%s: the unit file cannot be read; unit skipped", _file.c_str());
        return false;
    }
    // Has to come before load, which would not return from a looping chain.
    const std::string loop = templateLoop(xmlLoader::rootElement(doc), _file);
    if (!loop.empty())
    {
        contentError("its template chain comes back to [" + loop + "]");
        return false;
    }
    load(xmlLoader::rootElement(doc));
    // load has no result of its own; problems found anywhere below it are collected in this flag.
    if (_contentError)
        return false;
    // Needs the name, so it has to wait until the file is loaded.
    setMaxLevelForLevel(static_cast<unsigned>(UserData::shared().tower_upgradeLevel(getName())));
    _mover.setOnChangePosition([this](const engine::Point& p, const engine::Point& d) { on_mover(p, d); });
    _mover.setOnFinish([this] { on_movefinish(); });
    // Last, because loading refills the shots and restarts the state, which would undo what is
    // taken over.
    if (predecessor)
        takeOverFiringCycle(predecessor);
    return true;
}

void Unit::takeOverFiringCycle(Unit* predecessor)
{
    // The state is started first: entering it sets the timer, so the predecessor's timer has to be
    // copied afterwards. A predecessor at -1 has not entered a state and leaves this unit in its
    // own.
    if (predecessor->currentState() != currentState() && predecessor->currentState() != -1)
        start(predecessor->currentState());
    setStateTimer(predecessor->getStateTimer());
    setShotsLeft(predecessor->getShotsLeft());
}

void Unit::load(const pugi::xml_node& element)
{
    if (!element)
    {
        contentError("the file holds no element");
        return;
    }
    NodeExt::load(element);
    // The machine was started in sleep before the file was read. Starting the current state again
    // runs its entry hooks with the durations and events that the file has now supplied.
    if (current_state())
        start(currentState());
}

// Does not stop the loading; the flag makes init return false once load is done, so several
// problems can be logged in one go.
void Unit::contentError(const std::string& problem)
{
    engine::log("%s: %s; unit skipped", _file.c_str(), problem.c_str());
    _contentError = true;
}

bool Unit::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag == "machine_unit")
    {
        // The wrong name itself has already been logged by loadMachine; this marks the unit as
        // unusable.
        if (!loadMachine(element, _file))
            contentError("machine_unit names what the machine does not know");
    }
    else if (tag == "effects")
        _effect.load(element, _file);
    else if (tag == "mover")
        _mover.load(element, _file);
    else if (tag == "extraproperties")
        loadExtra(element);
    else if (tag == "skills")
        loadXmlSkills(element);
    else
        return NodeExt::loadXmlEntity(tag, element);
    return true;
}

void Unit::loadExtra(const pugi::xml_node& element)
{
    auto text = [&](const char* name) { return std::string(element.attribute(name).as_string()); };
    auto number = [&](const char* name, float fallback)
    {
        // The fallback stands in for an absent attribute; one that is present but empty is still
        // converted.
        pugi::xml_attribute a = element.attribute(name);
        return a ? strTo<float>(a.as_string()) : fallback;
    };
    _extra.electroPosition = strTo<engine::Point>(text("electro_pos"));
    _extra.electroSize = text("electro_size");
    _extra.electroScale = number("electro_scale", 1);
    _extra.firePosition = strTo<engine::Point>(text("fire_pos"));
    _extra.fireScale = number("fire_scale", 1);
    _extra.freezingPosition = strTo<engine::Point>(text("freezing_pos"));
    _extra.freezingScale = number("freezing_scale", 0.5f);
}

void Unit::loadXmlSkills(const pugi::xml_node& element)
{
    for (pugi::xml_node child : element.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        // A null skill costs the unit that skill alone, unlike a content error, which rejects the
        // unit.
        if (IntrusivePtr<UnitSkill> skill = loadXmlSkill(child))
            _skills.push_back(skill);
        else
            engine::log("%s: skill [%s] is not one this unit can have; skipped", _file.c_str(), child.name());
    }
}

IntrusivePtr<UnitSkill> Unit::loadXmlSkill(const pugi::xml_node& element)
{
    const std::string name = element.name();
    // The temporary from create lives until the returned pointer has been built from ptr(), so the
    // skill is not released in between. The same holds for the branches below.
    if (name == "medic")
        return UnitSkillMedic::create(element, this).ptr();
    if (name == "runeventsbytime")
        return UnitSkillRunTasksByTime::create(element, this).ptr();
    if (name == "skillcounter")
        return UnitSkillCounter::create(element, this).ptr();
    if (name == "rateparameter")
        return UnitSkillRateParameter::create(element, this).ptr();
    if (name == "sniper")
        return UnitSniper::create(element, this).ptr();
    // Heroes read their active skills through here too.
    if (name == "createunits")
        return UnitActiveSkill::create(element, this).ptr();
    return nullptr;
}

// Turns "push_event:stop" into a callback that queues the machine's stop event. The name is
// checked and resolved to its tag here, when the text is read, so a wrong one is logged once and
// gives null. The callback just queues; the state changes when the queue is next processed.
Unit::Callback Unit::get_callback_by_description(const std::string& description)
{
    static const std::string kPrefix = "push_event:";
    if (description.compare(0, kPrefix.size(), kPrefix) != 0)
        return NodeExt::get_callback_by_description(description);
    const std::string name = description.substr(kPrefix.size());
    if (!is_exist_event(name))
    {
        engine::log("%s: callback [%s] names no machine event", _file.c_str(), description.c_str());
        return nullptr;
    }
    const int tag = event(name).get_name();
    return [this, tag](engine::Ref*) { push_event(tag); };
}

void Unit::update(float dt)
{
    // When the board answers true, the whole update is skipped for this frame: turning, state
    // timers, movement and effects.
    if (_gameBoard && _gameBoard->updateUnitSkills(this, dt))
        return;
    // Turning comes before the machine, so a shot fired in this frame already uses the new angle.
    if (_turnonattack && !isState(state_move) && !isState(state_death) && !isState(state_enter))
        turn();
    MachineUnit::update(dt);
    if (_isComputeDamage)
    {
        // The effect moves on first, so speed and damage are computed from its state in this
        // frame.
        _effect.update(dt);
        applyVelocityRate(dt);
        applyTimedDamage(dt);
    }
}

void Unit::turn()
{
    // Without a target the unit keeps the way it faces.
    if (_targets.empty())
        return;
    const engine::Point v = (_targets.front()->getPosition() - getPosition()).normalized();
    _mover.setDirection(v);
    // setDirection changes the angle without announcing it, so on_mover is called by hand with the
    // position unchanged.
    on_mover(getPosition(), v);
}

void Unit::on_mover(const engine::Point& position, const engine::Point& direction)
{
    const int angle = static_cast<int>(_mover.getCurrentAngle());
    setPosition(position);
    // The event runs on a change of angle, not on each step; turning to 90 runs "on_rotate90".
    // Setting _direction to -1, as on_move and on_stop do, makes the next call run it again. A
    // creep with no speed does not turn.
    if (angle != _direction && (_type != UnitType::creep || _mover.getVelocity() > 0))
    {
        _direction = angle;
        runEvent("on_rotate" + toStr(angle));
    }
    updateZOrder();
}

void Unit::updateZOrder()
{
    // On the ground a lower y is drawn in front: y = 100 gives -100, above the -300 of y = 300.
    // The sky layer ignores y and starts from 9000.
    float z = _unitLayer == kUnitLayerSky ? 9000.f : -getPositionY();
    z += static_cast<float>(_additionalZOrder);
    setLocalZOrder(static_cast<int>(z));
}

void Unit::placeAt(const engine::Point& position)
{
    // Moves the node alone. The mover keeps its own position, so its next step starts from there
    // and not from this point.
    setPosition(position);
    updateZOrder();
}

void Unit::on_movefinish()
{
    stop();
    // Set after stop(), because an on_move run from the events processed there would clear it.
    _moveFinished = true;
}

void Unit::on_move()
{
    // Without a route there is nothing to walk, so the state is left at once and no move event or
    // sound starts.
    if (_mover.getRoute().empty())
    {
        stop();
        return;
    }
    // Forces a rotate event for the first step, even if the angle is the same as before the move.
    _direction = -1;
    if (_currentHealth <= 0)
        return;
    runEvent("on_move");
    _moveFinished = false;
    startMoveSound();
}

void Unit::on_stop()
{
    // A dead unit skips the event, but its move sound still has to be stopped.
    if (_currentHealth > 0)
        runEvent("on_stop");
    stopMoveSound();
    _direction = -1;
}

void Unit::startMoveSound()
{
    // -1 means that no sound is playing. Without this check a second move would overwrite the id,
    // and the first sound could no longer be stopped.
    if (!_soundMove.empty() && _moveSoundId == -1)
        _moveSoundId = AudioEngine::shared().playEffect(_soundMove, true);
}

void Unit::stopMoveSound()
{
    if (_moveSoundId == -1)
        return;
    AudioEngine::shared().stopEffect(_moveSoundId);
    _moveSoundId = -1;
}

void Unit::on_die()
{
    // Queued, so it is handled after this hook and not in the middle of it.
    push_event(event_notarget);
    runEvent("on_die");
    // Covers units killed by die() with health left. It also hides the health bar, which is shown
    // above 0 only.
    setCurrentHealth(0);
    stopMoveSound();
}

void Unit::on_die_finish()
{
    runEvent("on_die_finish");
    // The board is told last, when the file's event has already run.
    if (_gameBoard)
        _gameBoard->death(this);
}

void Unit::on_waittarget(float duration)
{
    runEvent("on_waittarget");
    const std::vector<unsigned>& angles = _mover.getAllowAngles();
    float angle = 0;
    if (!angles.empty())
    {
        // Drawn from the board's own generator when there is one, so this call advances the
        // board's sequence and not the global one.
        engine::Random48& random = _gameBoard ? _gameBoard->random() : engine::Random48::global();
        angle = static_cast<float>(angles[static_cast<size_t>(random.next31()) % angles.size()]);
    }
    // The angle only selects the event to run; the mover's facing is not changed. A unit without
    // allowed angles uses 0.
    runEvent("on_waittarget_" + floatToStr(angle));
}

// Keeps the whole list for on_shoot and gives the machine the first target alone. An empty list
// becomes null, which the machine takes as notarget. The caller must not pass more than
// _maxTargets.
void Unit::capture_targets(const Targets& targets)
{
    TD_ASSERT(targets.size() <= _maxTargets);
    _targets = targets;
    capture_target(_targets.empty() ? nullptr : _targets.front().ptr());
}

void Unit::clear()
{
    _targets.clear();
    dropMachineTarget();
    _currentDamager.reset();
    _skills.clear();
    if (_healthIndicator)
    {
        _healthIndicator->removeFromParent();
        // After this the pointer is null, which is why setCurrentHealth and setRate test it.
        _healthIndicator.reset();
    }
    start(state_sleep);
}

// Targets are held by counted pointers, so two units aiming at each other would keep each other
// alive until this is called. In contrast to clear, the skills, the health bar and the machine's
// state stay.
void Unit::dropReferences()
{
    _targets.clear();
    dropMachineTarget();
    _currentDamager.reset();
    for (const IntrusivePtr<UnitSkill>& skill : _skills)
        skill->dropReferences();
}

// Joins a route on the way instead of walking back to its start. With the unit at (90, 10) and
// points (0, 0), (100, 0), (200, 0) the nearest is index 1, and the route becomes (90, 10), (200,
// 0).
void Unit::moveByRoute(const std::vector<engine::Point>& points)
{
    size_t nearest = 0;
    float best = 99999;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float distance = points[i].distance(getPosition());
        // The strict comparison keeps the earlier of two points at the same distance.
        if (distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    std::vector<engine::Point> route{getPosition()};
    // nearest + 1 is at most the size, so the range is valid; if the nearest point is the last,
    // nothing is added and the route is the unit's own position.
    if (!points.empty())
        route.insert(route.end(), points.begin() + static_cast<std::ptrdiff_t>(nearest) + 1, points.end());
    _mover.setRoute(route);
}

void Unit::skillActivated(UnitSkill* skill)
{
    switchCounterSkill(skill, true);
}

void Unit::skillDeactivated(UnitSkill* skill)
{
    switchCounterSkill(skill, false);
}

void Unit::switchCounterSkill(UnitSkill* skill, bool on)
{
    // Both callers pass whatever skill has changed; those that are not counters are left alone.
    auto* counter = dynamic_cast<UnitSkillCounter*>(skill);
    if (!counter)
        return;
    const std::string& type = counter->getType();
    if (type != "shield" && type != "rage")
        return;
    // 1 is the neutral rate. A shield with value 0.5 halves the amount in applyDamage until it is
    // switched off.
    const float rate = on ? counter->getValue() : 1;
    (type == "shield" ? _shieldRate : _rageRate) = rate;
    runEvent(std::string(on ? "skill_activated_" : "skill_deactivated_") + type);
}

void Unit::removeSkill(UnitSkill* skill)
{
    auto found = std::find(_skills.begin(), _skills.end(), skill);
    // Erasing releases the unit's reference, which may be the last one. applyDamage therefore
    // loops over a copy of the list.
    if (found != _skills.end())
        _skills.erase(found);
}

// Stores the value as given, so it may be negative after a heavy hit. With default health 100 and
// rate 1.5 the maximum is 150: the bar is hidden at 150 and at 0, and visible at 75. The observer
// is told on each call, even if nothing has changed.
void Unit::setCurrentHealth(float value)
{
    _currentHealth = value;
    const float maximum = _defaultHealth * _rate;
    if (_isShowHealthIndicator && _healthIndicator)
    {
        // Dividing by 1 when _health is 0 avoids a division by zero.
        _healthIndicator->setProgress(value / (_health == 0 ? 1.f : _health));
        _healthIndicator->setVisible(value > 0 && value < maximum);
    }
    _healthObserver.pushevent(value, maximum);
}

void Unit::setRate(float rate)
{
    // Set before setCurrentHealth, which takes the maximum from it. The unit is healed to the new
    // maximum, so the bar is hidden.
    _rate = rate;
    const float h = getDefaultHealth() * rate;
    setCurrentHealth(h);
    setHealth(h);
    if (_healthIndicator)
        _healthIndicator->displayHP(h);
}

// --- properties of the unit file ------------------------------------------------------------------

const std::map<std::string, Unit::PropertySetter>& Unit::properties()
{
    // Built on the first call and shared by the units, so the setters capture nothing and get the
    // unit as an argument. "health" writes its three fields directly and does not notify the
    // health observer.
    static const std::map<std::string, PropertySetter> table = {
        {"radius", [](Unit& u, const std::string& v) { u.setRadius(strTo<float>(v)); }},
        {"health", [](Unit& u, const std::string& v)
         { u._health = u._defaultHealth = u._currentHealth = strTo<float>(v); }},
        {"velocity", [](Unit& u, const std::string& v) { u.setVelocityText(v); }},
        {"unittype", [](Unit& u, const std::string& v) { u.setType(strToUnitType(v)); }},
        {"effect_on_shoot", [](Unit& u, const std::string& v) { u._effectOnShoot = v; }},
        {"maxlevel", [](Unit& u, const std::string& v) { u.setMaxLevel(strTo<unsigned>(v)); }},
        {"damagebysector", [](Unit& u, const std::string& v) { u.setDamageBySector(strTo<bool>(v)); }},
        {"sectorangle", [](Unit& u, const std::string& v) { u.setDamageBySectorAngle(strTo<float>(v)); }},
        {"maxtargets", [](Unit& u, const std::string& v) { u.setMaxTargetsText(v); }},
        {"unitlayer", [](Unit& u, const std::string& v)
         { u.setUnitLayer(v.empty() ? kUnitLayerAny : strToUnitLayer(v)); }},
        {"sound_onmove", [](Unit& u, const std::string& v) { u._soundMove = xmlLoader::macros::parse(v); }},
        {"lifecost", [](Unit& u, const std::string& v) { u.setLifeCost(strTo<int>(v)); }},
        {"allowtargets", [](Unit& u, const std::string& v) { u.setAllowTargetsText(v); }},
        {"additionalzorder", [](Unit& u, const std::string& v) { u._additionalZOrder = strTo<int>(v); }},
        {"exp", [](Unit& u, const std::string& v) { u._exp = strTo<float>(v); }},
        {"bullet", [](Unit& u, const std::string& v) { u._bulletName = v; }},
        {"bullet_params", [](Unit& u, const std::string& v) { u.parseBulletParams(v); }},
        {"velocityRate",
         [](Unit& u, const std::string& v) { u._effect.positive.velocityRate = strTo<float>(v); }},
        {"velocityTime",
         [](Unit& u, const std::string& v) { u._effect.positive.velocityTime = strTo<float>(v); }},
        {"damage", [](Unit& u, const std::string& v) { u._effect.positive.damage = strTo<float>(v); }},
        {"allowmenu", [](Unit& u, const std::string& v) { u.getParamCollection().set("showmenu", v); }},
        {"turnonattack", [](Unit& u, const std::string& v) { u._turnonattack = strTo<bool>(v); }},
    };
    return table;
}

bool Unit::setProperty(const std::string& name, const std::string& value)
{
    // The unit's own table is asked first, so an entry here hides a property of the same name in
    // NodeExt.
    auto found = properties().find(name);
    if (found == properties().end())
        return NodeExt::setProperty(name, value);
    found->second(*this, value);
    return true;
}

void Unit::setVelocityText(const std::string& value)
{
    const float velocity = strTo<float>(value);
    if (velocity < 0)
    {
        contentError("velocity [" + value + "] is negative");
        return;
    }
    _mover.setVelocity(velocity);
    // The default is kept apart because applyVelocityRate computes the current speed from it.
    _mover.setDefaultVelocity(velocity);
}

void Unit::setMaxTargetsText(const std::string& value)
{
    // Read as a signed number so that a negative one can be noticed; cast straight to unsigned, -1
    // would become a huge limit.
    const int count = strTo<int>(value);
    if (count < 0)
    {
        contentError("maxtargets [" + value + "] is negative");
        return;
    }
    _maxTargets = static_cast<unsigned>(count);
}

void Unit::setAllowTargetsText(const std::string& value)
{
    std::vector<std::string> names;
    split(names, value, ',');
    // Cleared first, so setting the property again replaces the layers instead of adding to them.
    _allowTargets = 0;
    for (const std::string& name : names)
        _allowTargets |= strToUnitLayer(name);
}

// Items are separated by "|" and their parts by ",", so the offset has to be written without a
// comma. A bad item is skipped and the others still count; a later item for the same angle
// replaces the earlier one.
void Unit::parseBulletParams(const std::string& value)
{
    std::vector<std::string> items;
    split(items, value, '|');
    for (const std::string& item : items)
    {
        std::vector<std::string> parts;
        split(parts, item, ',');
        if (parts.size() < 3)
        {
            engine::log("%s: bullet_params item [%s] is not angle,rotation,offset; skipped", _file.c_str(),
                        item.c_str());
            continue;
        }
        BulletParams params;
        // Going through int makes the key a whole number, so it compares equal to the whole-degree
        // angle that launchBullet looks up.
        params.angle = static_cast<float>(strTo<int>(parts[0]));
        params.rotation = static_cast<float>(strTo<int>(parts[1]));
        params.offset = strTo<engine::Point>(parts[2]);
        _bulletParams[params.angle] = params;
    }
}

// --- combat ----------------------------------------------------------------------------------------

Unit::Targets Unit::liveTargets() const
{
    // A separate list that holds its own references, so the shooting loops are not upset if
    // _targets changes while damage is dealt.
    Targets live;
    for (const IntrusivePtr<Unit>& target : _targets)
    {
        TD_ASSERT(target);
        if (target->getCurrentHealth() > 0)
            live.push_back(target);
    }
    return live;
}

void Unit::on_shoot(unsigned index)
{
    const std::string shot = toStr(static_cast<int>(index));
    const std::string angle = toStr(_direction);
    // Four events from general to specific, so a file can react to what it needs: shot 0 at angle
    // 90 runs on_shoot, on_shoot0, on_shoot0_byangle90 and on_shoot_byangle90.
    runEvent("on_shoot");
    runEvent("on_shoot" + shot);
    runEvent("on_shoot" + shot + "_byangle" + angle);
    runEvent("on_shoot_byangle" + angle);
    // A target killed earlier in this frame is not hit again.
    const Targets targets = liveTargets();
    if (_bulletName.empty())
    {
        for (const IntrusivePtr<Unit>& target : targets)
            applyDamageToTarget(target);
    }
    else
        shootBullets(targets);
}

void Unit::shootBullets(const Targets& targets)
{
    for (const IntrusivePtr<Unit>& target : targets)
        launchBullet(target);
}

void Unit::launchBullet(Unit* target)
{
    BulletParams params;
    // An angle without an entry in bullet_params uses the default BulletParams.
    auto found = _bulletParams.find(static_cast<float>(_mover.getCurrentAngle()));
    if (found != _bulletParams.end())
        params = found->second;
    IntrusivePtr<Bullet> bullet =
        Bullet::create(_gameBoard, _bulletName, this, target, params.rotation, getPosition() + params.offset);
    if (!bullet)
        return;
    bullet->setType(UnitType::tower);
    if (_gameBoard)
        _gameBoard->addUnit(bullet.ptr());
}

void Unit::applyDamageToTarget(Unit* target)
{
    TD_ASSERT(target);
    if (_damageBySector)
    {
        // The board works out whom the sector hits, so the target is not damaged here and no hit
        // effect is created.
        if (_gameBoard)
            _gameBoard->applyDamageBySector(this);
        return;
    }
    target->applyDamage(this, 1);
    if (_gameBoard && _gameBoard->getGameLayer())
        _gameBoard->getGameLayer()->createEffect(this, target, _effectOnShoot);
}

void Unit::applyDamage(Unit* damager, float multiplier)
{
    TD_ASSERT(damager);
    // The hit is credited to the damager's owner, while effects, damage and rage rate below come
    // from the damager itself.
    Unit* credited = damager->getDamageOwner();
    _currentDamager = credited;
    // Applied before the damage is computed, so the amount already reflects the effects this hit
    // brings.
    _effect.applyEffects(damager);
    // A computed damage of 20 with multiplier 1, shield rate 0.5 and rage rate 2 comes to 20.
    const float amount = _effect.computeDamage(damager) * multiplier * _shieldRate * damager->getRageRate();
    const float before = _currentHealth;
    setCurrentHealth(before - amount);
    // A hit of 0 is not reported to on_damage or the board, but the skills below still hear of it.
    if (amount != 0)
    {
        on_damage(amount);
        if (_gameBoard)
            _gameBoard->onDamage(credited, this, amount);
    }
    // The copy keeps the skills alive and the loop valid when a skill removes itself in onDamage.
    const std::vector<IntrusivePtr<UnitSkill>> skills = _skills;
    for (const IntrusivePtr<UnitSkill>& skill : skills)
        skill->onDamage(amount);
    // Testing the health from before the hit reports a kill once: a further hit on a dead unit
    // starts at 0 or below.
    if (before > 0 && _currentHealth <= 0 && _gameBoard)
        _gameBoard->onKill(credited, this);
}

void Unit::applyTimedDamage(float dt)
{
    // The shield weakens damage over time as well; there is no damager here, so no rage rate
    // applies.
    const float amount = _effect.computeExtendedDamage(dt) * _shieldRate;
    if (amount == 0)
        return;
    setCurrentHealth(_currentHealth - amount);
    on_damage(amount);
}

void Unit::applyVelocityRate(float dt)
{
    // Starts from the default speed, so the rate does not pile up: default 40 at rate 0.5 gives 20
    // in each frame. Other changes to the mover's current speed are overwritten here.
    _mover.setVelocity(_mover.getDefaultVelocity() * _effect.computeMoveVelocityRate());
}

// Fires one shot at once with a borrowed target and effect, then puts the unit's own back. The
// firing cycle is not involved: this function changes neither the timer, the shots left nor the
// machine's target. A target without health is filtered out by on_shoot, though the shoot events
// still run.
void Unit::forceShoot(Unit* target, const mlEffect& effect)
{
    // The copy also holds references, so the saved targets stay alive during the shot.
    const Targets savedTargets = _targets;
    const mlEffect savedEffect = _effect;
    _targets = {target};
    _effect.copyFrom(effect);
    on_shoot(0);
    _targets = savedTargets;
    _effect.copyFrom(savedEffect);
}
