#pragma once
// The gifts a battle hands out at chosen waves of chosen levels ("ini/usersgift.xml", used when the
// configuration key "useUsersGift" is on): "awards" is the gift sequence (bonus items), "levels" the places
// (a level index and a wave index, both from 0 as the battle counts them). The record's "gift_counter"
// counts the gifts taken: the next gift comes at the place of that number (without places, at the first
// wave of every battle), and it is the award of that number, the sequence starting over after its end.
// The window shows the gift (under the parameter "pathto_gifts", "gifts" by default: the item number's
// node and "count") and "get_gift" hands it over.
//
// The battle calls showIfDue(level, wave) when a wave starts.
#include <string>
#include <utility>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"
#include "support/Award.h"

class UserGifts : public MetaLayer
{
public:
    struct Place
    {
        int level = 0;
        int wave = 0;
    };

    static constexpr const char* kDescription = "ini/usersgift.xml";
    static constexpr const char* kCounterKey = "gift_counter";

    TD_DECLARE_CREATE(UserGifts)
    UserGifts();
    ~UserGifts() override;

    // False when the gifts are off, the file or its awards are missing, or the gift due is no bonus award.
    bool init() override;
    // "awards" is the gift sequence; "levels" is read by places().
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    // "get_gift"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // Hands the gift over (once), counts it and closes the window.
    void getGift();

    // The places of the file; none when the gifts are off.
    static std::vector<Place> places();
    static bool isGiftWave(int level, int wave);
    // The next gift comes at that wave, by these places.
    static bool isDue(const std::vector<Place>& places, int level, int wave);
    // Opens the gift window over the running scene when a gift is due at that wave; true when it opened.
    static bool showIfDue(int level, int wave);

    const std::vector<IntrusivePtr<Award>>& getAwards() const { return _awards; }
    // The position of the gift due in the sequence.
    size_t dueIndex() const;

private:
    std::vector<IntrusivePtr<Award>> _awards;
    bool _given = false;
};
