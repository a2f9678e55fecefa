#pragma once
// The player's own fighter: a paratrooper that the player sends along the roads, that heals while it
// stands, revives by itself when its death countdown has run, and whose skills follow the skill levels
// the player has bought. Its file is "ini/units/hero/hero" + (index + 1) + ".xml"; the node name in it is
// the hero's name in HeroExp.
#include <functional>
#include <string>
#include <vector>

#include "game/unit/UnitDesant.h"
#include "ml/Observer.h"

class Hero : public UnitDesant
{
public:
    using ExecutionObserver = ObServer<Hero, std::function<void(bool executing)>>;
    using ActiveSkills = std::vector<IntrusivePtr<UnitSkill>>;
    // The machine event pushed when the hero rises ("live"), for the hero file's transitions.
    static constexpr int event_live = 100;

    TD_DECLARE_CREATE(Hero)
    Hero() = default;

    bool init(GameBoard* board, const std::string& directory, const std::string& file);
    // Fits level and skills to the player's progress. Level -1 stands for the level of the stored
    // experience, no levels for the stored skill levels (active skills always follow the stored ones).
    void initSkills(const std::vector<unsigned>& levels, int level);
    // Sends the hero along the roads to the point, which becomes its base; false when no way leads
    // there (the hero then goes on as before).
    bool moveTo(const engine::Point& point);

    const ActiveSkills& getActiveSkills() const { return _activeSkills; }
    void removeActiveSkill(UnitSkill* skill);
    // The board skill the interface offers instead of the active skills; empty when none.
    virtual const std::string& getSkill() const { return _skill; }
    // Active skills tell whether one of them is executing.
    void skillExecution(bool on) override { _executionObserver.pushevent(on); }
    ExecutionObserver& observerOnChangeExecution() { return _executionObserver; }

    // Active skills, the temporary heal, then the unit's own update unless an active skill executes.
    void update(float dt) override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using UnitDesant::setProperty;
    void on_die() override;
    void on_die_finish() override;
    // Standing heals.
    void stop_update(float dt) override;
    // The death countdown, shown to the health observers as health rising to the full.
    void die_update(float dt) override;

    virtual void loadXmlActiveSkills(const pugi::xml_node& element);
    // The active skill of an element named "createunits"; null for any other.
    virtual IntrusivePtr<UnitSkill> loadXmlActiveSkill(const pugi::xml_node& element);
    virtual void applyExtraRegenaration(float dt);

    float getRegeneration() const { return _regeneration; }
    float getDeathTime() const { return _deathTime; }
    float getMaxHealth() const { return getDefaultHealth() * getRate(); }

private:
    // A rate skill of the hero file: scales a parameter by the rate when the skill belongs to the hero.
    struct RateSkill
    {
        std::string parameter;
        float rate = 1;
        std::string unitSkill;
        int unitSkillLevel = 0;
    };

    bool isExecuting() const;
    void updateActiveSkills(float dt, bool busy);
    void readRateSkills(const pugi::xml_node& element);
    void applyRate(const RateSkill& skill);
    void removeForeignSkills(const std::vector<unsigned>& passive, const std::vector<unsigned>& stored);
    void lockHealthObservers(bool locked);

    float _deathTime = 0;
    float _regeneration = 0;
    float _extraRegenerationValue = 0;
    float _extraRegenerationTime = 0;
    std::string _skill;
    ActiveSkills _activeSkills;
    ExecutionObserver _executionObserver;
    std::vector<RateSkill> _rateSkills;
    bool _observersLocked = false;
    // The hero rose: its health observers hear the full health once it stands again.
    bool _riseNotice = false;
};
