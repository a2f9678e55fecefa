#include "scenes/meta/MetaScreens.h"

#include <functional>
#include <map>

#include "engine/node/Layer.h"
#include "ml/Config.h"
#include "scenes/itemshop/ItemShop.h"
#include "scenes/lab/Laboratory.h"
#include "scenes/lab/Laboratory2.h"
#include "scenes/meta/MetaLayer.h"
#include "scenes/rewards/DailyRewardInstant.h"
#include "scenes/rewards/RouleteLayer.h"
#include "scenes/rewards/SlotMachineLayer.h"
#include "scenes/selecthero/HeroRoom2.h"
#include "scenes/tutorial/TutorialManager.h"

namespace
{
struct Screen
{
    std::function<IntrusivePtr<engine::Layer>()> build;
    // The tutorial event of the opening; empty when the screen reports it itself.
    const char* event;
};

template <class T>
IntrusivePtr<engine::Layer> make()
{
    return IntrusivePtr<engine::Layer>(T::create().ptr());
}

IntrusivePtr<engine::Layer> laboratory()
{
    return Config::shared().get<int>("labversion") < 2 ? make<Laboratory>() : make<Laboratory2>();
}

const std::map<std::string, Screen>& screens()
{
    static const std::map<std::string, Screen> table = {
        {"laboratory", {laboratory, ""}},
        {"laboratory2", {make<Laboratory2>, ""}},
        {"heroes", {make<HeroRoom2>, "map_openheroes"}},
        {"heroes2", {make<HeroRoom2>, "map_openheroes"}},
        {"itemshop", {make<ItemShop>, "map_openitemshop"}},
        {"daily_reward", {make<DailyRewardInstant>, ""}},
        {"roulete", {make<RouleteLayer>, ""}},
        {"slotmachine", {make<SlotMachineLayer>, ""}},
    };
    return table;
}
}  // namespace

bool MetaScreens::knows(const std::string& description)
{
    return screens().count(description) > 0;
}

IntrusivePtr<engine::Layer> MetaScreens::build(const std::string& description)
{
    auto found = screens().find(description);
    return found == screens().end() ? IntrusivePtr<engine::Layer>() : found->second.build();
}

bool MetaScreens::open(const std::string& description)
{
    auto found = screens().find(description);
    if (found == screens().end())
        return false;
    if (!MetaLayer::pushOnRunningScene(found->second.build().ptr()))
        return false;
    if (*found->second.event)
        TutorialManager::shared().dispatch(found->second.event);
    return true;
}
