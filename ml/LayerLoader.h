#pragma once
// The loading bar shown while textures load on the background loader, one after the other. Sprite-sheet
// textures given with addPlists have their sheets registered with the image manager as they arrive. The
// bar runs one resource ahead; a minimal loading duration keeps it from finishing (and the bar from
// filling) sooner. A texture whose completion does not come within a second is asked for again.
// When loading is done the finished callback runs, once; the owner then removes the loader.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/node/Layer.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

namespace engine
{
class ProgressTimer;
class Sprite;
class Texture2D;
}  // namespace engine

class LayerLoader : public engine::Layer, public NodeExt
{
public:
    // (name, texture file), (sheet file, key).
    using Resource = std::pair<std::string, std::string>;
    using Plist = std::pair<std::string, std::string>;
    using ReportFunction = std::function<void(int percent)>;

    TD_DECLARE_CREATE(LayerLoader)
    LayerLoader();
    ~LayerLoader() override;

    bool init() override;
    // Builds the bar, applies "ini/loadprogress.xml" and starts (updates run once the loader is in a
    // running scene). Every resource names its texture file.
    bool init(const std::vector<std::string>& resources, const std::function<void()>& finished,
              bool reportProgress);
    engine::Node* as_node_pointer() override { return this; }

    // An empty key is the sheet's own name; a ".plist" sheet adds its ".png" texture as a resource.
    void addPlists(const std::vector<Plist>& plists);
    // Asks for the current resource's texture; call once to start.
    void loadCurrentTexture();
    void setMinimalLoadingDuration(float seconds) { _minimalLoadingDuration = seconds; }
    // One resource ahead, at most 100; held back by the minimal duration.
    float getLoadingPercent() const;

    int getProgress() const { return _progress; }
    bool isFinished() const { return _finished; }
    const std::vector<Resource>& getResources() const { return _resources; }

    // Where reporting loaders send their percentage every half second (the duel tells the server).
    static void setReportFunction(ReportFunction function);

    void update(float dt) override;

protected:
    // A texture arrived (or failed: null).
    void progress(engine::Texture2D* texture, const std::string& name);
    void checkFinishLoading();

private:
    void requestCurrentTexture();
    void checkStall(float dt);

    std::vector<Resource> _resources;
    std::vector<Plist> _plists;
    int _progress = 0;
    float _minimalLoadingDuration = -1.f;
    float _elapsed = 0.f;
    float _reportTimer = 0.f;
    bool _reportProgress = false;
    std::function<void()> _finishedCallback;
    IntrusivePtr<engine::Sprite> _barBackground;
    IntrusivePtr<engine::ProgressTimer> _bar;
    bool _finished = false;
    float _stallTimer = 0.f;
    // Cleared when the loader goes, so that a late texture completion finds nobody.
    std::shared_ptr<LayerLoader*> _self;
};
