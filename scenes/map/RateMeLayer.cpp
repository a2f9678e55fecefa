/*
 * Pays a single gold reward for rating and sends the player to the store page. The stored award
 * flag links the steps: rateme sets it when paying, and init refuses to build the window once it
 * is set.
 */
#include "scenes/map/RateMeLayer.h"

#include "platform/PlatformServices.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/ratemelayer.xml";
const char* const kAwarded = "award_for_rate";
}  // namespace

RateMeLayer::RateMeLayer() = default;

RateMeLayer::~RateMeLayer() = default;

bool RateMeLayer::init()
{
    if (UserData::shared().get(kAwarded, false) || !MetaLayer::init())
        return false;
    load(kDescription);
    setDisapparanceOnBackButton();
    return true;
}

void RateMeLayer::rateme()
{
    UserData& record = UserData::shared();
    // Every tap opens the store page; only the first one pays.
    if (!record.get(kAwarded, false))
    {
        runEvent("showaward");
        // The flag is written along with the payment and saved in the same call, so a window
        // opened later finds it.
        record.write(kAwarded, true);
        ScoreCounter::shared().addMoney(kMoneyGold, kAward, true);
        record.save();
    }
    // Runs outside the condition, after a short delay that lets "showaward" begin first.
    scheduleOnce([](float) { platform::PlatformServices::shared().openStorePage(); }, 0.1f, "store");
}

NodeExt::Callback RateMeLayer::get_callback_by_description(const std::string& description)
{
    if (description == "rateme")
        return [this](engine::Ref*) { rateme(); };
    if (description == "close")
        return [this](engine::Ref*) { disappearance(); };
    return MetaLayer::get_callback_by_description(description);
}
