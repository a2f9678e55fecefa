#pragma once
// The title's window of the meta-game screens ("ini/meta/menu.xml"): one round button per screen, each
// answered by MetaScreens; the close button and the back key close it. It stands in for the world map's
// buttons until the map exists.
#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class MetaMenuLayer : public MetaLayer
{
public:
    TD_DECLARE_CREATE(MetaMenuLayer)
    MetaMenuLayer();
    ~MetaMenuLayer() override;

    bool init() override;
    // The descriptions MetaScreens knows open their screen; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
};
