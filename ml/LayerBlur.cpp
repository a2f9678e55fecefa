/*
 * Replaces the drawing of a covered layer with a texture that is captured, blurred over several
 * frames and then frozen. visit() picks the blurred or the usual path, and _frameCounter selects
 * the step: 0 captures, 1 to 9 blur, and from 10 on a waiting overlay is baked in. Uncovering the
 * layer or calling setIsUseBlur() sets the counter back to 0, so the next covered frame captures
 * again.
 */
#include "ml/LayerBlur.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "ml/CustomShadersCache.h"

namespace
{
const char* const kBlurShader = "shaders/bloor";
}

LayerBlur::LayerBlur() = default;

LayerBlur::~LayerBlur() = default;

void LayerBlur::setIsUseBlur(bool on)
{
    _frameCounter = 0;
    if (!on)
    {
        // Must come before the texture goes: an overlay hidden by baking has to become visible
        // again.
        releaseOverlay();
        _useBlur = false;
        _rendererBloor.reset();
        _blurProgram.reset();
        return;
    }
    // An existing texture is reused; with the counter at 0 the picture is taken anew.
    if (_rendererBloor)
    {
        _useBlur = true;
        return;
    }
    engine::Size design = engine::Director::getInstance()->getWinSize();
    int width = static_cast<int>(design.width), height = static_cast<int>(design.height);
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    if (!texture)
    {
        engine::log("LayerBlur: no render texture of %dx%d (design resolution); the layer draws without blur",
                    width, height);
        return;
    }
    _rendererBloor = texture;
    // Centred on the design resolution, in the coordinates of a layer standing at the origin.
    texture->getSprite()->setPosition(design.width / 2, design.height / 2);
    _blurProgram = CustomShadersCache::shared().program(kBlurShader);
    if (!_blurProgram)
        engine::log("LayerBlur: shader [%s] is missing; the covered layer shows unblurred", kBlurShader);
    _useBlur = true;
}

void LayerBlur::fitScreen(const engine::Size&, const engine::Size&)
{
    if (!_rendererBloor)
        return;
    // Switching blur off drops _overlay, so this reference keeps the node for absorbing it again
    // afterwards.
    IntrusivePtr<engine::Node> overlay = _overlay;
    setIsUseBlur(false);
    setIsUseBlur(true);
    if (overlay)
        absorbOverlay(overlay.ptr());
}

void LayerBlur::visit(engine::NodeVisitor& visitor)
{
    if (_useBlur && _rendererBloor)
        visitWithBlur(visitor);
    else
        visitContent(visitor);
}

void LayerBlur::visitWithBlur(engine::NodeVisitor& visitor)
{
    // Drawing the layer into the texture leads back here through its own drawing; the flag sends
    // that inner call to the usual content instead of starting another capture.
    if (_capturing || !_rendererBloor)
    {
        visitContent(visitor);
        return;
    }
    if (!isBlurActive())
    {
        _frameCounter = 0;
        releaseOverlay();
        visitContent(visitor);
        return;
    }
    if (_frameCounter == 0)
    {
        auto* layer = dynamic_cast<engine::Node*>(this);
        TD_ASSERT(layer != nullptr);
        capture(*layer);
    }
    else if (_frameCounter < _blurFrameCount)
        blurOnce();
    else if (_overlay && !_overlayBaked)
        bakeOverlay();
    _rendererBloor->accept(visitor);
    // The counter stops at its maximum, because wrapping round to 0 would trigger a new capture.
    if (_frameCounter < std::numeric_limits<unsigned>::max())
        ++_frameCounter;
}

// begin() and end() flush what the renderer has batched before and after.
void LayerBlur::capture(engine::Node& layer)
{
    IntrusivePtr<engine::RenderTexture> texture = _rendererBloor;
    texture->begin();
    texture->clear(0.f, 0.f, 0.f, 0.f);
    _capturing = true;
    texture->visit(&layer);
    _capturing = false;
    texture->end();
}

void LayerBlur::blurOnce()
{
    if (!_blurProgram)
        return;
    IntrusivePtr<engine::RenderTexture> texture = _rendererBloor;
    engine::Sprite* sprite = texture->getSprite();
    sprite->setGLProgram(_blurProgram);
    texture->begin();
    texture->visit(sprite);
    texture->end();
    // The program is taken off again so that showing the texture adds no further blur.
    sprite->setGLProgram(nullptr);
}

void LayerBlur::absorbOverlay(engine::Node* overlay)
{
    releaseOverlay();
    _overlay = overlay;
}

// The overlay is drawn in the coordinates of the layer's parent, like the layer when it was captured.
void LayerBlur::bakeOverlay()
{
    // A hidden overlay stays unbaked, so later covered frames try again until it is visible.
    if (!_overlay->isVisible())
        return;
    IntrusivePtr<engine::RenderTexture> texture = _rendererBloor;
    texture->begin();
    texture->visit(_overlay.ptr());
    texture->end();
    _overlay->setVisible(false);
    _overlayBaked = true;
}

void LayerBlur::releaseOverlay()
{
    // Only an overlay hidden by baking is shown again; one hidden by other code stays hidden.
    if (_overlay && _overlayBaked)
        _overlay->setVisible(true);
    _overlay.reset();
    _overlayBaked = false;
}
