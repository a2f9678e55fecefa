/*
 * Checks the render side of the engine without a GL context: shader programs and their uniforms,
 * nested clipping, recorded shapes and render textures. Programs are tested as source text and
 * cache entries, and clips and shapes as plain geometry. Render textures run in two ways, with no
 * renderer installed and with one that writes down its calls. The fixture empties the program
 * cache and removes the renderer around each test, so these start from the built-in state.
 */
#include <gtest/gtest.h>

#include "engine/node/NodeVisitor.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/IRenderTextureRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Image.h"
#include "tests/engine_media/MediaTest.h"

using engine::ClippingRectangleNode;
using engine::GLProgram;
using engine::GLProgramCache;
using engine::Rect;
using engine::RenderTexture;
using engine::Vec2;

namespace td::test
{
namespace
{

class RenderTest : public MediaTest
{
};

TEST_F(RenderTest, BuiltinProgramsAreGles2Sources)
{
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_COLOR,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, GLProgram::SHADER_NAME_GRAYSCALE,
          GLProgram::SHADER_NAME_BLUR})
    {
        SCOPED_TRACE(name);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->getName(), name);
        EXPECT_NE(program->getVertexSource().find("gl_Position = u_MVPMatrix * a_position;"),
                  std::string::npos);
        // GLSL ES has no default float precision in fragment shaders, so a source without this
        // line would not compile on a GLES 2 device.
        EXPECT_NE(program->getFragmentSource().find("precision mediump float;"), std::string::npos);
        EXPECT_NE(program->getFragmentSource().find("gl_FragColor"), std::string::npos);
        // A second lookup must return the same object, not build another one.
        EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(name), program);
    }
    GLProgram* blur = GLProgramCache::getInstance()->getGLProgram("blur");
    ASSERT_NE(blur->getUniform("u_texelSize"), nullptr);
    EXPECT_EQ(blur->getUniform("u_texelSize")->components, 2);
    EXPECT_NE(GLProgramCache::getInstance()->getGLProgram("grayscale")->getFragmentSource().find("0.587"),
              std::string::npos);
}

TEST_F(RenderTest, UnknownProgramNameIsLogged)
{
    LogCapture log;
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("shaders/none"), nullptr);
    EXPECT_TRUE(log.contains("no shader program named [shaders/none]"));
    // The failed lookup must not leave an empty entry under the name.
    EXPECT_FALSE(GLProgramCache::getInstance()->hasGLProgram("shaders/none"));
    // Nothing in this test has asked for blur yet, so a built-in program counts as present before
    // its first lookup.
    EXPECT_TRUE(GLProgramCache::getInstance()->hasGLProgram("blur"));
}

TEST_F(RenderTest, ProgramsFromFiles)
{
    writeText("shaders/bloor.vsh", "attribute vec4 a_position; void main() { gl_Position = a_position; }");
    writeText("shaders/bloor.fsh", "void main() { gl_FragColor = vec4(1.0); }");
    GLProgram* program = GLProgram::createWithFilenames("shaders/bloor.vsh", "shaders/bloor.fsh");
    ASSERT_NE(program, nullptr);
    // Both files share the path shaders/bloor without their extensions, and that becomes the name.
    // When the two differ, as with other.fsh below, the name is both file names joined by a plus
    // sign.
    EXPECT_EQ(program->getName(), "shaders/bloor");
    EXPECT_EQ(program->getVertexSource(),
              "attribute vec4 a_position; void main() { gl_Position = a_position; }");
    EXPECT_EQ(program->getFragmentSource(), "void main() { gl_FragColor = vec4(1.0); }");
    EXPECT_EQ(program->getVertexFile(), "shaders/bloor.vsh");

    writeText("other.fsh", "void main() {}");
    EXPECT_EQ(GLProgram::createWithFilenames("shaders/bloor.vsh", "other.fsh")->getName(),
              "shaders/bloor.vsh+other.fsh");

    writeText("empty.fsh", "");
    // The two failures are told apart in the log. A missing file is reported by the name asked
    // for, an empty one by its full path, since it was found.
    LogCapture log;
    EXPECT_EQ(GLProgram::createWithFilenames("shaders/bloor.vsh", "nothere.fsh"), nullptr);
    EXPECT_TRUE(log.contains("shader file not found [nothere.fsh]"));
    EXPECT_EQ(GLProgram::createWithFilenames("shaders/bloor.vsh", "empty.fsh"), nullptr);
    EXPECT_TRUE(log.contains("shader file is empty or unreadable [" + path("empty.fsh") + "]"));

    GLProgramCache::getInstance()->addGLProgram(program, "shaders/bloor");
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("shaders/bloor"), program);
}

TEST_F(RenderTest, UniformsChangeTheVersionOnlyWhenTheyChange)
{
    // Works on a clone, because the cached program is shared by whoever looks it up; the check of
    // u_radius near the end proves that it kept its 1.
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("blur")->clone();
    uint32_t version = program->getUniformsVersion();
    program->setUniformFloat("u_radius", 1.f);  // the default already
    EXPECT_EQ(program->getUniformsVersion(), version);
    program->setUniformFloat("u_radius", 2.f);
    program->setUniformVec4("u_tint", 1, 2, 3, 4);
    // One step for the new radius and one for the new uniform; setting the radius to the value it
    // had did not count.
    EXPECT_EQ(program->getUniformsVersion(), version + 2);
    EXPECT_EQ(program->getUniform("u_tint")->values, (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("blur")->getUniform("u_radius")->values[0], 1.f);
    EXPECT_EQ(program->getUniform("none"), nullptr);
}

TEST_F(RenderTest, NestedClipsIntersectInWorldSpace)
{
    auto* outer = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(10, 20);
    auto* plain = engine::Node::create();
    plain->setScale(2.f);
    auto* inner = ClippingRectangleNode::create(Rect(30, 30, 40, 40));  // world (70, 80) .. (150, 160)
    outer->addChild(plain);
    plain->addChild(inner);
    // The outer clip covers (10, 20) to (110, 120) in world space.
    EXPECT_EQ(outer->getWorldClippingRect(), Rect(10, 20, 100, 100));
    // The plain node between them doubles both origin and size: x is 10 + 2 * 30 = 70, y is 20 + 2
    // * 30 = 80, and 40 becomes 80.
    EXPECT_EQ(inner->getWorldClippingRect(), Rect(70, 80, 80, 80));
    // The overlap ends where the outer clip does, at (110, 120), so 40 x 40 remains of the inner
    // 80 x 80.
    EXPECT_EQ(*inner->getEffectiveWorldClip(), Rect(70, 80, 40, 40));

    // Switching off a node's own clip leaves that of its ancestor in force. With both off the
    // result is no value at all, which means unclipped.
    inner->setClippingEnabled(false);
    EXPECT_EQ(*inner->getEffectiveWorldClip(), Rect(10, 20, 100, 100));
    outer->setClippingEnabled(false);
    EXPECT_FALSE(inner->getEffectiveWorldClip().has_value());

    outer->setClippingEnabled(true);
    inner->setClippingEnabled(true);
    inner->setClippingRegion(Rect(200, 200, 10, 10));
    // Inner and outer no longer touch, since the region now starts at x = 10 + 2 * 200 = 410. The
    // result holds an empty rectangle, meaning that nothing shows, and must not be confused with
    // the missing value above.
    EXPECT_TRUE(inner->getEffectiveWorldClip()->isEmpty());
}

TEST_F(RenderTest, DrawNodeKeepsItsShapes)
{
    auto* draw = engine::DrawNode::create();
    draw->drawRect(Vec2(0, 0), Vec2(10, 5), engine::Color4F(1, 0, 0, 1));
    draw->drawSolidRect(Vec2(0, 0), Vec2(4, 4), engine::Color4F(0, 1, 0, 1));
    draw->drawPolygon({Vec2(0, 0), Vec2(1, 0)}, engine::Color4F(), 1, engine::Color4F());  // too few points
    draw->drawDot(Vec2(20, 20), 3, engine::Color4F());
    draw->drawSegment(Vec2(0, 0), Vec2(0, 10), 2, engine::Color4F());
    draw->drawLine(Vec2(-5, 0), Vec2(0, 0), engine::Color4F());
    // Six draw calls but five shapes, as the polygon with two points is dropped.
    ASSERT_EQ(draw->getShapes().size(), 5u);
    EXPECT_EQ(draw->getShapes()[0].kind, engine::DrawNode::Kind::LINES);
    EXPECT_TRUE(draw->getShapes()[0].closed);
    EXPECT_EQ(draw->getShapes()[1].kind, engine::DrawNode::Kind::POLYGON);
    EXPECT_EQ(draw->getShapes()[1].points.size(), 4u);
    // The box takes in radii: the line gives left -5, the segment of radius 2 gives bottom -2, and
    // the dot of radius 3 at (20, 20) gives 23 for right and top. That makes 28 x 25.
    EXPECT_EQ(draw->getShapesBoundingBox(), Rect(-5, -2, 28, 25));
    draw->clear();
    EXPECT_TRUE(draw->getShapes().empty());
}

// Stands in for a GL renderer and notes the order of the calls, with nodes by name. Its readPixels
// always fails, which lets a test reach the error path of newImage.
struct RecordingRenderer : engine::IRenderTextureRenderer
{
    std::vector<std::string> calls;
    void begin(RenderTexture&) override { calls.push_back("begin"); }
    void clear(RenderTexture&, const engine::Color4F& c) override { calls.push_back("clear"); }
    void renderNode(RenderTexture&, engine::Node& node) override
    {
        calls.push_back("render " + node.getName());
    }
    void end(RenderTexture&) override { calls.push_back("end"); }
    bool readPixels(RenderTexture&, std::vector<uint8_t>&) override { return false; }
};

TEST_F(RenderTest, RenderTextureHeadless)
{
    RenderTexture* target = RenderTexture::create(4, 2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPixelsWide(), 4);
    EXPECT_TRUE(target->getTexture()->isRenderTarget());
    EXPECT_TRUE(target->getTexture()->hasPremultipliedAlpha());
    // A render target keeps no pixels on the CPU side, so reading it goes through newImage.
    EXPECT_EQ(target->getTexture()->getPixels(), nullptr);
    engine::Sprite* sprite = target->getSprite();
    // GL renders with the origin at the bottom left, while images have their top row first; the
    // flip makes the sprite stand upright.
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 2));
    // The blend function has to match the premultiplied texture, or translucent parts would come
    // out too dark.
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);

    target->beginWithClear(1.f, 0.f, 0.f, 0.5f);
    EXPECT_TRUE(target->isDrawing());
    target->visit(engine::Node::create());
    target->end();
    EXPECT_FALSE(target->isDrawing());
    engine::Image image;
    ASSERT_TRUE(target->newImage(image));
    EXPECT_EQ(image.getWidth(), 4);
    // With no renderer installed the image is filled with the clear colour. Alpha 0.5 becomes 128,
    // and red stays 255 instead of being multiplied by the alpha.
    EXPECT_EQ(std::vector<uint8_t>(image.getPixels().begin(), image.getPixels().begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 128}));

    LogCapture log;
    // The pass is already closed, so both calls are out of order; they are logged and the test
    // carries on.
    target->end();
    target->visit(engine::Node::create());
    EXPECT_TRUE(log.contains("end() without begin()"));
    EXPECT_TRUE(log.contains("visit() outside begin() and end()"));
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
}

TEST_F(RenderTest, RenderTextureDrivesTheInstalledRenderer)
{
    RecordingRenderer renderer;
    RenderTexture::setRenderer(&renderer);
    RenderTexture* target = RenderTexture::create(8, 8);
    engine::Node* content = engine::Node::create();
    content->setName("content");
    target->beginWithClear(0, 0, 0, 0);
    target->visit(content);
    target->end();
    // Called outside a pass, clear() opens and closes one of its own, which gives the second
    // begin, clear and end in the list.
    target->clear(1, 1, 1, 1);
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"begin", "clear", "render content", "end", "begin", "clear", "end"}));
    LogCapture log;
    engine::Image image;
    // With a renderer installed a failed read-back is an error, not a reason to fall back on the
    // clear colour.
    EXPECT_FALSE(target->newImage(image));
    EXPECT_TRUE(log.contains("cannot read back the 8x8 texture"));
}

TEST_F(RenderTest, VisitorMethodsPerKind)
{
    struct Seen : engine::NodeVisitor
    {
        std::vector<std::string> kinds;
        void visitClippingRectangleNode(ClippingRectangleNode&) override { kinds.push_back("clip"); }
        void visitRenderTexture(RenderTexture&) override { kinds.push_back("target"); }
        void visitDrawNode(engine::DrawNode&) override { kinds.push_back("draw"); }
    } seen;
    ClippingRectangleNode::create()->accept(seen);
    RenderTexture::create(2, 2)->accept(seen);
    engine::DrawNode::create()->accept(seen);
    // Comparing the whole list also catches a node that reports itself twice or as another kind.
    EXPECT_EQ(seen.kinds, (std::vector<std::string>{"clip", "target", "draw"}));
}

}  // namespace
}  // namespace td::test
