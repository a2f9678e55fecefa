#pragma once
// The launch window of a campaign location ("ini/map/choose.xml"): the level's preview, its price and
// rewards in normal and hard mode (hard only once the level was won), the stars to win. Its buttons
// reach the map's "pushgame_normalmode" and "pushgame_hardmode"; "close", the back key and a tap beside
// the window close it.
#include "ml/IntrusivePtr.h"
#include "ml/loadxml/Macros.h"
#include "scenes/meta/MetaLayer.h"

class LaunchLevelLayer : public MetaLayer
{
public:
    TD_DECLARE_CREATE(LaunchLevelLayer)
    LaunchLevelLayer();
    ~LaunchLevelLayer() override;
    bool init(int index);
    Callback get_callback_by_description(const std::string& description) override;
    int getLevelIndex() const { return _index; }

    // The macros of a location's prices and rewards, shared with the second form.
    static xmlLoader::macros::Temporal::Pairs priceMacros(int index);
    // Adds the invisible full-screen button behind the window that closes it.
    static void addCloseBehind(LayerExt& window);
    // Adds the level's preview picture to the node, scaled to `size`.
    static void addPreview(engine::Node* node, int index, const engine::Size& size);

private:
    void addStars(const std::string& path, const std::string& points, const std::string& image, int count);

    int _index = -1;
};
