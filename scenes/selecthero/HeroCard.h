#pragma once
// The card of one hero in the hero room ("ini/heroroom2/heroinfo.xml", loaded with the macros
// "heroname" and "heronumber"): its level and experience, the buttons that buy the next level (for gold,
// or free with a hero point) or the hero itself, the five skills with their levels and the points left,
// and the squad. A skill is chosen by a tap and trained by a second tap on it.
#include <string>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class HeroRoom2;
class mlMenuItem;

class HeroCard : public MetaLayer
{
public:
    TD_DECLARE_CREATE(HeroCard)
    HeroCard();
    ~HeroCard() override;

    bool init(HeroRoom2* room, unsigned index, engine::Node* node);
    // "squad:in", "squad:out", "skill:reset", "skill:" + index, "levelup", "purchaseforgold"; the rest as
    // LayerExt.
    Callback get_callback_by_description(const std::string& description) override;

    void fetch();
    void squad(bool in);
    // -1 clears the choice.
    void skillSelect(int index);
    void skillUpgrade();
    void skillReset();
    void skillShowDescription();
    void buyLevel();
    void purchaseforgold();
    int getBuyLevelCost() const;

    unsigned getHeroIndex() const { return _index; }
    const std::string& getHeroName() const { return _hero; }
    int getSelectedSkill() const { return _selectedSkill; }

private:
    void fetchCard();
    void fetchSquad();
    void fetchPreview();
    void fetchParameters();
    void fetchSkills();
    void fetchMenu();
    bool isOwned() const;
    bool isAllowed() const;
    unsigned level() const;
    bool isMaxLevel() const;
    bool mayUpgrade(int skill) const;
    void setSkillImage(int skill, const char* parameter);
    void runIncrease(const std::string& file);

    unsigned _index = 0;
    std::string _hero;
    int _selectedSkill = -1;
    std::vector<IntrusivePtr<mlMenuItem>> _skillButtons;
};
