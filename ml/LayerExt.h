#pragma once
// A layer with named actions, event lists and parameters (factory key "layerext"): the base of every
// screen and window. It runs its "appearance" list on the first entry into a running scene and its
// "disappearance" list (or removes itself) when closed, answers the framework's callback descriptions,
// can close on the back key and can show a waiting overlay over its scene. While the actions of its
// appearance or disappearance run, no input reaches anything. Its HTTP requests end with it.
#include <string>

#include "engine/network/HttpRequestOwner.h"
#include "engine/node/Layer.h"
#include "ml/InputGate.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

namespace engine
{
class Action;
}  // namespace engine

class SmartScene;

class LayerExt : public engine::Layer, public NodeExt
{
public:
    TD_DECLARE_CREATE(LayerExt)
    LayerExt();
    ~LayerExt() override;

    bool init() override;
    engine::Node* as_node_pointer() override { return this; }
    // "close", "disappearance", "runevent:" + list, "openurl:" + configuration key, "popscene".
    Callback get_callback_by_description(const std::string& description) override;
    // Runs the "appearance" list.
    virtual void appearance();
    // Runs the "disappearance" list; without one the layer removes itself on the next action step.
    virtual void disappearance();

    // The first entry calls appearance().
    void onEnter() override;
    // A layer that leaves, or is covered, no longer holds input back.
    void onExit() override;
    // How long the actions that the list starts on their targets run: the longest of them; actions
    // that repeat forever do not count. 0 without such a list.
    float getEventDuration(const std::string& name);
    bool isHoldingInput() const { return _inputGate.isClosed(); }

    // The layer's scene when it is a SmartScene, else null.
    SmartScene* getSmartScene() const;
    // Releasing the escape / back key calls disappearance() (while the layer is running).
    void setDisapparanceOnBackButton();

    // Prepares the waiting overlay: a layer holding the image at the centre of the design resolution,
    // spinning once a second while shown.
    void initBlockLayer(const std::string& image);
    // Covers the scene with the overlay until `duration` seconds pass or popBlockLayer(); a push while
    // the overlay is up restarts its time-out.
    void pushBlockLayer(bool showImage, float duration);
    void popBlockLayer();

    // Requests sent through it end with the layer, without their callbacks (which may use the layer).
    engine::HttpRequestOwner& requests() { return _requests; }

protected:
    IntrusivePtr<LayerExt> _blockLayer;
    IntrusivePtr<engine::Node> _blockImage;
    IntrusivePtr<engine::Action> _blockSpin;
    bool _firstEntry = true;

private:
    bool _closesOnBackKey = false;
    InputGate _inputGate;
    engine::HttpRequestOwner _requests;
};
