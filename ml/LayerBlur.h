#pragma once
// The mix-in that draws a layer blurred while it is covered: on the first covered frame the layer is
// drawn into a render texture, the next nine frames blur that picture once more each (the texture's
// sprite draws with the "shaders/bloor" program), and from then on the picture stays as it is; every
// covered frame shows the texture instead of the layer. Uncovering starts over.
//
// A layer using it (an engine layer + LayerBlur) draws through it:
//     void accept(engine::NodeVisitor& visitor) override { visit(visitor); }
//     void visitContent(engine::NodeVisitor& visitor) override { Base::accept(visitor); }
//     bool isBlurActive() override { return !isRunning(); }
//     bool drawsOwnSubtree() override { return blurReplacesSubtree(); }
#include "ml/IntrusivePtr.h"

namespace engine
{
class Node;
class NodeVisitor;
class RenderTexture;
}  // namespace engine

class LayerBlur
{
public:
    virtual ~LayerBlur();

    // On: a render texture of the design resolution; off: it is released.
    void setIsUseBlur(bool on);
    bool getIsUseBlur() const { return _useBlur; }
    // The layer's drawing: with blur when it is on, else as usual.
    void visit(engine::NodeVisitor& visitor);
    // One frame of the blurred drawing (blur on).
    void visitWithBlur(engine::NodeVisitor& visitor);

    // True while the blurred picture stands in for the layer and its children.
    bool blurReplacesSubtree() { return _useBlur && !_capturing && isBlurActive(); }

    unsigned getBlurFrameCounter() const { return _frameCounter; }
    engine::RenderTexture* getBlurTexture() const { return _rendererBloor.ptr(); }

protected:
    LayerBlur();
    // True while the layer is covered by another one.
    virtual bool isBlurActive() = 0;
    // Draws the layer as usual.
    virtual void visitContent(engine::NodeVisitor& visitor) = 0;

    IntrusivePtr<engine::RenderTexture> _rendererBloor;
    bool _useBlur = false;
    unsigned _frameCounter = 0;
    unsigned _blurFrameCount = 10;

private:
    void capture(engine::Node& layer);
    void blurOnce();

    // Set while the layer is drawn into the texture, so that drawing is the usual one.
    bool _capturing = false;
};
