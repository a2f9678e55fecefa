/*
 * Checks the frame-by-frame drawing of a layer that blurs itself while it is covered. Visitor and
 * renderer write each drawing step into one shared journal, so the order of entries shows both
 * what was drawn and whether it went into the texture or to the screen. A covered layer is first
 * captured into a texture, then blurred for nine frames, and after that only the finished texture
 * is drawn. Uncovering returns to plain drawing and resets the sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node/NodeVisitor.h"
#include "engine/render/IRenderTextureRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "ml/LayerBlur.h"
#include "ml/LayerExt.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

using Journal = std::vector<std::string>;

// Draws what it is given into the journal: "layer" for a plain node, "texture" for a render texture
// drawn as a plain image ("blurred texture" when its sprite has a program of its own).
class JournalVisitor : public engine::NodeVisitor
{
public:
    explicit JournalVisitor(Journal& journal) : _journal(journal) {}
    void visitNode(engine::Node& node) override { _journal.push_back("layer"); }
    void visitRenderTexture(engine::RenderTexture& texture) override
    {
        // A program left on the sprite after a blur pass would show up here as "blurred texture"
        // and break the comparison with the expected frames.
        _journal.push_back(texture.getSprite()->hasOwnGLProgram() ? "blurred texture" : "texture");
    }

private:
    Journal& _journal;
};

// A backend stand-in: drawing a node into a texture visits it the way the backend's walk does.
class JournalRenderer : public engine::IRenderTextureRenderer
{
public:
    explicit JournalRenderer(Journal& journal) : _journal(journal), _visitor(journal) {}
    void begin(engine::RenderTexture&) override { _journal.push_back("begin"); }
    void clear(engine::RenderTexture&, const engine::Color4F& color) override
    {
        // Alpha and red must both be zero for the plain entry; otherwise the text differs and the
        // capture frame no longer matches.
        _journal.push_back(color.a == 0.f && color.r == 0.f ? "clear" : "clear with colour");
    }
    void renderNode(engine::RenderTexture& target, engine::Node& node) override
    {
        // The texture's own sprite as the drawn node means a blur pass, which is journalled
        // without a walk. Other nodes are walked, so their content adds "layer" between "begin"
        // and "end".
        bool own = &node == target.getSprite();
        bool blurred = own && target.getSprite()->hasOwnGLProgram();
        _journal.push_back(own ? (blurred ? "blur own sprite" : "render own sprite") : "render " + node.getName());
        if (!own)
            node.accept(_visitor);
    }
    void end(engine::RenderTexture&) override { _journal.push_back("end"); }
    bool readPixels(engine::RenderTexture&, std::vector<uint8_t>&) override { return false; }

private:
    Journal& _journal;
    JournalVisitor _visitor;
};

// Connects the two bases: accept hands the drawing to LayerBlur::visit, which comes back through
// visitContent when the layer itself has to be drawn. During a capture the renderer calls accept
// again from inside a visit, and that inner call must reach the content and not start another
// capture.
class BlurLayer : public LayerExt, public LayerBlur
{
public:
    TD_DECLARE_CREATE(BlurLayer)
    void accept(engine::NodeVisitor& visitor) override { visit(visitor); }
    bool covered = false;

protected:
    bool isBlurActive() override { return covered; }
    // The qualified call is needed: a plain accept would lead back to visit and recurse.
    void visitContent(engine::NodeVisitor& visitor) override { LayerExt::accept(visitor); }
};

class LayerBlurTest : public td::test::NodeExtTest
{
protected:
    void SetUp() override
    {
        NodeExtTest::SetUp();
        // Both shader sources have to exist before a test switches the blur on, because that is
        // when a missing one is reported.
        write("shaders/bloor.vsh", "void main() {}");
        write("shaders/bloor.fsh", "void main() {}");
        engine::RenderTexture::setRenderer(&renderer);
        layer = BlurLayer::create();
        layer->setName("menu");
    }
    // One frame's drawing of the layer.
    Journal frame()
    {
        // Cleared first so that the result holds the entries of this frame alone; the caller gets
        // a copy that later frames don't change.
        journal.clear();
        layer->accept(visitor);
        return journal;
    }

    // Declared before the renderer and the visitor, which keep references to it, so it is built
    // before them and destroyed after them.
    Journal journal;
    JournalRenderer renderer{journal};
    JournalVisitor visitor{journal};
    IntrusivePtr<BlurLayer> layer;
};

const Journal kPlain = {"layer"};
// The capture frame also shows the texture at once, still unblurred, so no frame goes without a
// picture.
const Journal kCapture = {"begin", "clear", "render menu", "layer", "end", "texture"};
// Each pass runs the blur shader into the texture; the screen gets the texture as a plain image.
const Journal kBlurPass = {"begin", "blur own sprite", "end", "texture"};
// No "begin" or "layer": the content of the layer is not drawn again once the picture is finished.
const Journal kFrozen = {"texture"};

TEST_F(LayerBlurTest, ACoveredLayerIsCapturedBlurredNineTimesThenFrozen)
{
    layer->setIsUseBlur(true);
    EXPECT_EQ(frame(), kPlain);

    layer->covered = true;
    EXPECT_EQ(frame(), kCapture);
    for (int pass = 1; pass <= 9; ++pass)
        EXPECT_EQ(frame(), kBlurPass) << "pass " << pass;
    for (int later = 0; later < 3; ++later)
        EXPECT_EQ(frame(), kFrozen);
    // One capture, nine passes and three frozen frames make 13. The plain frame before the
    // covering is not counted, and the counter goes on while the picture is frozen.
    EXPECT_EQ(layer->getBlurFrameCounter(), 13u);
}

TEST_F(LayerBlurTest, AnAbsorbedOverlayIsDrawnIntoTheFrozenPictureAndShowsAgainWhenUncovered)
{
    IntrusivePtr<engine::Node> shadow(engine::Node::create());
    shadow->setName("shadow");
    layer->setIsUseBlur(true);
    layer->covered = true;
    layer->absorbOverlay(shadow.ptr());
    EXPECT_EQ(frame(), kCapture);
    for (int pass = 1; pass <= 9; ++pass)
        frame();
    EXPECT_TRUE(shadow->isVisible());
    // There is no "clear" in this frame, because the overlay is drawn on top of the blurred
    // picture already in the texture.
    const Journal baked = {"begin", "render shadow", "layer", "end", "texture"};
    EXPECT_EQ(frame(), baked);
    // Hidden once it is part of the picture, as it would otherwise be drawn a second time over its
    // own image.
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(frame(), kFrozen);

    layer->covered = false;
    EXPECT_EQ(frame(), kPlain);
    EXPECT_TRUE(shadow->isVisible());
    layer->covered = true;
    // Twelve frames take the second covering through capture, nine passes and the eleventh frame,
    // in which the overlay was drawn in the first time.
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_TRUE(shadow->isVisible()) << "absorbed once, for one covering";
}

TEST_F(LayerBlurTest, UncoveringStartsOver)
{
    layer->setIsUseBlur(true);
    layer->covered = true;
    // These two frames are the capture and the first pass, so the uncovering interrupts an
    // unfinished blur.
    frame();
    frame();

    layer->covered = false;
    EXPECT_EQ(frame(), kPlain);
    EXPECT_EQ(layer->getBlurFrameCounter(), 0u);
    layer->covered = true;
    EXPECT_EQ(frame(), kCapture);
}

TEST_F(LayerBlurTest, TheTextureCoversTheDesignResolutionAndDrawsPlainly)
{
    layer->setIsUseBlur(true);
    engine::RenderTexture* texture = layer->getBlurTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 1024);
    EXPECT_EQ(texture->getPixelsHigh(), 768);
    // Half of 1024 by 768, which centres the sprite on the design area.
    EXPECT_EQ(texture->getSprite()->getPosition(), engine::Vec2(512.f, 384.f));
    EXPECT_FALSE(texture->getSprite()->hasOwnGLProgram());
}

TEST_F(LayerBlurTest, BlurOffReleasesTheTextureAndDrawsAsUsual)
{
    layer->setIsUseBlur(true);
    layer->setIsUseBlur(false);
    // Covered on purpose: with blur off, even an active covering has to give the plain frame.
    layer->covered = true;

    EXPECT_EQ(layer->getBlurTexture(), nullptr);
    EXPECT_FALSE(layer->getIsUseBlur());
    EXPECT_EQ(frame(), kPlain);
}

TEST_F(LayerBlurTest, TheUseBlurPropertySwitchesItOn)
{
    layer->load(xml(R"(<menu useblur="yes"/>)"));
    EXPECT_TRUE(layer->getIsUseBlur());
}

TEST_F(LayerBlurTest, WithoutTheShaderTheLayerStillDrawsThroughTheTexture)
{
    // Replaces the source written in SetUp with an empty one, which is treated like a missing
    // shader.
    write("shaders/bloor.fsh", "");
    td::test::LogCapture log;
    layer->setIsUseBlur(true);
    layer->covered = true;

    EXPECT_TRUE(log.contains("LayerBlur: shader [shaders/bloor] is missing"));
    EXPECT_EQ(frame(), kCapture);
}

}  // namespace
