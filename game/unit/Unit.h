#pragma once
// Everything that takes part in a battle: towers, creeps, heroes, paratroopers, bullets. A unit is an
// engine node built from its unit file, a node extension (XML events and parameters) and a unit state
// machine. It carries its combat parameters, its effect record, a mover, its skills, a health bar and
// its current targets. The board owns the units, chooses their targets and updates them every frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/node/Node.h"
#include "game/unit/BodyType.h"
#include "game/unit/IndicatorNode.h"
#include "game/unit/MachineUnit.h"
#include "game/unit/Mover.h"
#include "game/unit/RouteSubType.h"
#include "game/unit/UnitLayer.h"
#include "game/unit/UnitSkill.h"
#include "game/unit/UnitType.h"
#include "game/unit/mlEffect.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"
#include "ml/Observer.h"

class GameBoard;

class Unit : public engine::Node, public NodeExt, public MachineUnit
{
public:
    // Where the element visuals sit on the unit.
    struct Extra
    {
        engine::Point electroPosition;
        std::string electroSize;
        float electroScale = 1;
        engine::Point firePosition;
        float fireScale = 1;
        engine::Point freezingPosition;
        float freezingScale = 0.5f;
    };
    // Launch data of a bullet for one facing angle.
    struct BulletParams
    {
        float angle = 0;
        float rotation = 0;
        engine::Point offset;
    };
    using Targets = std::vector<IntrusivePtr<Unit>>;
    using HealthObserver = ObServer<Unit, std::function<void(float current, float maximum)>>;

    TD_DECLARE_CREATE(Unit)
    Unit();
    ~Unit() override;

    // Loads "directory/file"; false (logged with the file name) when the file is missing or malformed,
    // names an unknown state or event, or gives a value the rules cannot use. An upgraded tower passes
    // the tower it replaces as predecessor and takes over its firing cycle.
    bool init(GameBoard* board, const std::string& directory, const std::string& file,
              Unit* predecessor = nullptr);
    engine::Node* as_node_pointer() override { return this; }

    // An extra admission test of a target candidate; a plain unit accepts every candidate.
    virtual bool checkTargetByRadius(const Unit* target) const { return true; }
    // Replaces the targets (at most maxTargets) and tells the machine about the first one.
    virtual void capture_targets(const Targets& targets);
    virtual void get_targets(Targets& out) const { out = _targets; }
    const Targets& getTargets() const { return _targets; }
    // Drops targets, damager, skills and health bar, and starts the machine in sleep.
    virtual void clear();
    // Joins the route just past its point nearest to the unit.
    virtual void moveByRoute(const std::vector<engine::Point>& points);
    // Counter skills of type "shield" and "rage" switch the damage multipliers.
    virtual void skillActivated(UnitSkill* skill);
    virtual void skillDeactivated(UnitSkill* skill);
    // An active skill of the unit (a hero's) starts or stops executing; a plain unit does nothing.
    virtual void skillExecution(bool on) {}
    // Applies the description, then starts the current state again with every property in place.
    void load(const pugi::xml_node& element) override;
    using NodeExt::load;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    virtual void loadXmlSkills(const pugi::xml_node& element);
    // The skill the element describes, or null.
    virtual IntrusivePtr<UnitSkill> loadXmlSkill(const pugi::xml_node& element);
    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;
    // "push_event:" + event name queues that machine event; other texts go to the node extension.
    Callback get_callback_by_description(const std::string& description) override;

    Unit* get_target() override { return machineTarget(); }
    void on_shoot(unsigned index) override;
    void on_sleep(float duration) override { runEvent("on_sleep"); }
    void on_cocking(float duration) override { runEvent("on_cocking"); }
    void on_relaxation(float duration) override { runEvent("on_relaxation"); }
    void on_readyfire(float delay) override { runEvent("on_readyfire"); }
    void on_charging(float duration) override { runEvent("on_charging"); }
    void on_waittarget(float duration) override;
    void on_move() override;
    void on_stop() override;
    void on_die() override;
    void on_die_finish() override;
    void on_enter() override { runEvent("on_enter"); }
    void move_update(float dt) override { _mover.update(dt); }
    void stop_update(float dt) override {}
    // Called by the mover on every step and when the unit turns.
    virtual void on_mover(const engine::Point& position, const engine::Point& direction);
    virtual void on_movefinish();
    virtual void on_damage(float amount) {}

    virtual GameBoard* getGameBoard() const { return _gameBoard; }
    virtual void setGameBoard(GameBoard* board) { _gameBoard = board; }
    virtual Unit* getCurrentDamager() const { return _currentDamager.ptr(); }
    virtual void setCurrentDamager(Unit* damager) { _currentDamager = damager; }
    virtual float getRate() const { return _rate; }
    // Scales the health from the unit file and fills it up.
    virtual void setRate(float rate);
    virtual const std::string& getEffectOnShoot() const { return _effectOnShoot; }
    virtual unsigned getLevel() const { return _level; }
    virtual void setLevel(unsigned level) { _level = level; }
    virtual unsigned getMaxLevel() const { return _maxLevel; }
    virtual void setMaxLevel(unsigned level) { _maxLevel = level; }
    virtual unsigned getMaxLevelForLevel() const { return _maxLevelForLevel; }
    virtual void setMaxLevelForLevel(unsigned level) { _maxLevelForLevel = level; }
    virtual unsigned getCost() const { return _cost; }
    virtual void setCost(unsigned cost) { _cost = cost; }
    virtual float getRadius() const { return _radius; }
    virtual void setRadius(float radius) { _radius = radius; }
    virtual BodyType getBodyType() const { return _bodyType; }
    virtual void setBodyType(BodyType type) { _bodyType = type; }
    virtual float getDefaultHealth() const { return _defaultHealth; }
    virtual float getHealth() const { return _health; }
    virtual void setHealth(float health) { _health = health; }
    virtual bool getIsShowHealthIndicator() const { return _isShowHealthIndicator; }
    virtual void setIsShowHealthIndicator(bool show) { _isShowHealthIndicator = show; }
    virtual bool getMoveFinished() const { return _moveFinished; }
    virtual bool getDamageBySector() const { return _damageBySector; }
    virtual void setDamageBySector(bool on) { _damageBySector = on; }
    virtual float getDamageBySectorAngle() const { return _damageBySectorAngle; }
    virtual void setDamageBySectorAngle(float angle) { _damageBySectorAngle = angle; }
    virtual unsigned getUnitLayer() const { return _unitLayer; }
    virtual void setUnitLayer(unsigned layer) { _unitLayer = layer; }
    virtual unsigned getAllowTargets() const { return _allowTargets; }
    virtual void setAllowTargets(unsigned layers) { _allowTargets = layers; }
    virtual unsigned getMaxTargets() const { return _maxTargets; }
    virtual UnitType getType() const { return _type; }
    virtual void setType(UnitType type) { _type = type; }
    virtual const std::string& getSoundMove() const { return _soundMove; }
    virtual int getLifeCost() const { return _lifeCost; }
    virtual void setLifeCost(int cost) { _lifeCost = cost; }
    virtual float getExp() const { return _exp; }
    virtual int getId() const { return _id; }
    virtual void setId(int id) { _id = id; }
    virtual RouteSubType getRouteSubType() const { return _routeSubType; }
    virtual void setRouteSubType(RouteSubType subType) { _routeSubType = subType; }
    virtual int getRouteIndex() const { return _routeIndex; }
    virtual void setRouteIndex(int index) { _routeIndex = index; }
    virtual bool getIsComputeDamage() const { return _isComputeDamage; }
    virtual void setIsComputeDamage(bool on) { _isComputeDamage = on; }

    // Skills, turning, the machine, then effect timers, slowing and damage over time.
    void update(float dt) override;

    // The damage model: a direct hit by the damager; the hit this unit delivers to its target; the
    // element damage of a frame; the walking speed under slowing.
    void applyDamage(Unit* damager, float multiplier);
    void applyDamageToTarget(Unit* target);
    void applyTimedDamage(float dt);
    void applyVelocityRate(float dt);
    // The unit a hit by this one is credited to (damage totals, kills, score): itself; a bullet
    // answers its shooter.
    virtual Unit* getDamageOwner() { return this; }

    void setCurrentHealth(float value);
    float getCurrentHealth() const { return _currentHealth; }
    // One shot at the target with the given effect record, then targets and record are restored.
    void forceShoot(Unit* target, const mlEffect& effect);
    void removeSkill(UnitSkill* skill);
    const std::vector<IntrusivePtr<UnitSkill>>& getSkills() const { return _skills; }
    mlEffect& getEffect() { return _effect; }
    const mlEffect& getEffect() const { return _effect; }
    const Extra& extra() const { return _extra; }
    Mover& getMover() { return _mover; }
    const Mover& getMover() const { return _mover; }
    int getDirection() const { return _direction; }
    HealthObserver& getHealthObserver() { return _healthObserver; }
    IndicatorNode* getHealthIndicator() const { return _healthIndicator.ptr(); }
    const std::string& getBulletName() const { return _bulletName; }
    const std::map<float, BulletParams>& getBulletParams() const { return _bulletParams; }
    // Multipliers of the damage this unit takes and deals (shields and rage of counter skills).
    float getShieldRate() const { return _shieldRate; }
    void setShieldRate(float rate) { _shieldRate = rate; }
    float getRageRate() const { return _rageRate; }
    void setRageRate(float rate) { _rageRate = rate; }
    int getAdditionalZOrder() const { return _additionalZOrder; }
    bool getTurnOnAttack() const { return _turnonattack; }
    // The file the unit was loaded from.
    const std::string& getFile() const { return _file; }
    // Puts the unit at a point without walking there, with the depth of that point.
    void placeAt(const engine::Point& position);
    // Stops the looping movement sound, if one plays.
    void stopMoveSound();
    // Lets go of the other units this one holds (targets, damager), without telling the machine: the
    // board calls it when the unit leaves the battle.
    virtual void dropReferences();

    // Asks the caches for the parts of the unit that every frame reads (the board walks thousands of
    // units a frame and calls this a few units ahead).
    void prefetch() const;
    // How many units ahead a walk over the units asks for them.
    static constexpr size_t kPrefetchDistance = 8;

    // The first unit made afterwards gets the id 1 (tests only).
    static void resetIdCounter();

protected:
    // Marks the unit file as unusable; init then fails.
    void contentError(const std::string& problem);
    bool hasContentError() const { return _contentError; }
    // Depth from the position: flying units above everything, else lower on the map is in front.
    void updateZOrder();
    void turn();
    // Targets still alive, in order.
    Targets liveTargets() const;
    void shootBullets(const Targets& targets);
    void launchBullet(Unit* target);

private:
    using PropertySetter = void (*)(Unit& unit, const std::string& value);
    static const std::map<std::string, PropertySetter>& properties();
    void loadExtra(const pugi::xml_node& element);
    void parseBulletParams(const std::string& value);
    void setAllowTargetsText(const std::string& value);
    void setVelocityText(const std::string& value);
    void setMaxTargetsText(const std::string& value);
    void takeOverFiringCycle(Unit* predecessor);
    void switchCounterSkill(UnitSkill* skill, bool on);
    void startMoveSound();

    // What the board reads of every unit every frame comes first, together in a few cache lines.
    GameBoard* _gameBoard = nullptr;
    UnitType _type = UnitType::creep;
    unsigned _unitLayer = kUnitLayerEarth;
    unsigned _allowTargets = kUnitLayerAny;
    unsigned _maxTargets = 1;
    float _currentHealth = 1;
    float _health = 1;
    float _defaultHealth = 1;
    float _rate = 1;
    float _radius = 0;
    float _shieldRate = 1;
    float _rageRate = 1;
    int _direction = -1;
    int _additionalZOrder = 0;
    bool _moveFinished = false;
    bool _isComputeDamage = true;
    bool _turnonattack = true;
    bool _damageBySector = false;
    bool _isShowHealthIndicator = true;
    Targets _targets;
    std::vector<IntrusivePtr<UnitSkill>> _skills;
    mlEffect _effect;
    Mover _mover;
    IntrusivePtr<Unit> _currentDamager;
    IntrusivePtr<IndicatorNode> _healthIndicator;
    HealthObserver _healthObserver;
    Extra _extra;
    int _moveSoundId = -1;
    std::string _bulletName;
    std::map<float, BulletParams> _bulletParams;
    std::string _effectOnShoot;
    unsigned _level = 1;
    unsigned _maxLevel = 1;
    unsigned _maxLevelForLevel = static_cast<unsigned>(-1);
    unsigned _cost = 0;
    BodyType _bodyType = BodyType::equipment;
    float _damageBySectorAngle = 0;
    std::string _soundMove;
    int _lifeCost = 0;
    float _exp = 0;
    int _id;
    RouteSubType _routeSubType = RouteSubType::random;
    int _routeIndex = 0;
    std::string _file;
    bool _contentError = false;
};
