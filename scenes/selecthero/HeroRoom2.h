#pragma once
// The hero room ("ini/heroroom2/layer.xml"): one item per hero in the node "heroes" (built from the
// parameter "template_item" with the macro "heroname", placed at the parameter "position_" + hero name)
// with its portrait, level, experience and whether it is in the squad; "train" and "purchaseforgold"
// open the hero's card (HeroCard), where levels, skills and the squad are bought and chosen.
#include <string>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class HeroCard;

class HeroRoom2 : public MetaLayer
{
public:
    // Seconds between the "opencard" event and the card.
    static constexpr float kCardDelay = 0.2f;

    TD_DECLARE_CREATE(HeroRoom2)
    HeroRoom2();
    ~HeroRoom2() override;

    bool init() override;
    // Refreshes the list, marks the room visited and closes an open card.
    void onEnter() override;
    // Reports the opening to the tutorials.
    void appearance() override;
    // "train", "purchaseforgold", "video:10xp"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;

    void buildList();
    void fetchList();
    void fetchHeroCard(engine::Node* item, unsigned index);
    // index -1: the hero of the item that holds the pressed button.
    void openHeroCard(engine::Ref* sender, int index);
    bool isHeroSelected(unsigned index) const;

    HeroCard* getCard() const { return _card.ptr(); }
    // The number of heroes ("heroesCount").
    static unsigned heroesCount();
    // The heroes the room may sell, level and train: index below "heroesAvailabled".
    static bool isAllowed(unsigned index);

private:
    void createCard(unsigned index);
    static int heroIndexOf(engine::Node* button);

    IntrusivePtr<HeroCard> _card;
    IntrusivePtr<engine::Node> _cardNode;
    bool _opening = false;
};
