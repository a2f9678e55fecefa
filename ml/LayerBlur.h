#pragma once
// The mix-in that draws a layer blurred while it is covered: on the first covered frame the layer is
// drawn into a render texture, the next nine frames blur that picture once more each (the texture's
// sprite is drawn into the texture with the "shaders/bloor" program), and from then on the picture
// stays as it is; every covered frame shows the texture instead of the layer, drawn as a plain image,
// so a covered layer costs one textured quad a frame. Uncovering starts over.
//
// A layer using it (an engine layer + LayerBlur) draws through it:
//     void accept(engine::NodeVisitor& visitor) override { visit(visitor); }
//     void visitContent(engine::NodeVisitor& visitor) override { Base::accept(visitor); }
//     bool isBlurActive() override { return !isRunning(); }
//     bool drawsOwnSubtree() override { return blurReplacesSubtree(); }
#include "ml/IntrusivePtr.h"
#include "ml/ScreenLayout.h"

namespace engine
{
class GLProgram;
class Node;
class NodeVisitor;
class RenderTexture;
}  // namespace engine

class LayerBlur : public ScreenLayout::Fitting
{
public:
    ~LayerBlur() override;

    // On: a render texture of the design resolution; off: it is released.
    void setIsUseBlur(bool on);
    bool getIsUseBlur() const { return _useBlur; }
    // The layer's drawing: with blur when it is on, else as usual.
    void visit(engine::NodeVisitor& visitor);
    // One frame of the blurred drawing (blur on).
    void visitWithBlur(engine::NodeVisitor& visitor);

    // True while the blurred picture stands in for the layer and its children.
    bool blurReplacesSubtree() { return _useBlur && !_capturing && isBlurActive(); }

    // A node drawn over the covered layer that stays as it is (the scene's dimming shadow once it has
    // faded in): once the blurred picture is frozen, the node is drawn into it and hidden, so a frame
    // draws one full-screen picture instead of two; when the layer is uncovered the node shows again.
    void absorbOverlay(engine::Node* overlay);

    // A new design size: the texture is made anew at that size, and a covered layer's picture is taken
    // and blurred again (with the overlay drawn into it again).
    void fitScreen(const engine::Size& before, const engine::Size& after) override;

    unsigned getBlurFrameCounter() const { return _frameCounter; }
    engine::RenderTexture* getBlurTexture() const { return _rendererBloor.ptr(); }

protected:
    LayerBlur();
    // True while the layer is covered by another one.
    virtual bool isBlurActive() = 0;
    // Draws the layer as usual.
    virtual void visitContent(engine::NodeVisitor& visitor) = 0;

    IntrusivePtr<engine::RenderTexture> _rendererBloor;
    // Given to the texture's sprite only while it is drawn into the texture.
    IntrusivePtr<engine::GLProgram> _blurProgram;
    bool _useBlur = false;
    unsigned _frameCounter = 0;
    unsigned _blurFrameCount = 10;

private:
    void capture(engine::Node& layer);
    void blurOnce();
    void bakeOverlay();
    void releaseOverlay();

    // Set while the layer is drawn into the texture, so that drawing is the usual one.
    bool _capturing = false;
    IntrusivePtr<engine::Node> _overlay;
    bool _overlayBaked = false;
};
