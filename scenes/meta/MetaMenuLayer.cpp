#include "scenes/meta/MetaMenuLayer.h"

#include "scenes/meta/MetaScreens.h"

namespace
{
const char* const kDescription = "ini/meta/menu.xml";
}  // namespace

MetaMenuLayer::MetaMenuLayer() = default;

MetaMenuLayer::~MetaMenuLayer() = default;

bool MetaMenuLayer::init()
{
    if (!MetaLayer::init())
        return false;
    load(kDescription);
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback MetaMenuLayer::get_callback_by_description(const std::string& description)
{
    if (MetaScreens::knows(description))
        return [description](engine::Ref*) { MetaScreens::open(description); };
    return LayerExt::get_callback_by_description(description);
}
