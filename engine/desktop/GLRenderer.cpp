#include "engine/desktop/GLRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/desktop/FrameCapture.h"
#include "engine/desktop/ShapeTessellator.h"
#include "engine/node/LayerColor.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

namespace
{
// Column-major orthographic projection of (0..width, 0..height) onto clip space.
std::array<float, 16> ortho(const Size& extent)
{
    std::array<float, 16> m{};
    m[0] = 2.f / extent.width;
    m[5] = 2.f / extent.height;
    m[10] = -1.f;
    m[12] = -1.f;
    m[13] = -1.f;
    m[15] = 1.f;
    return m;
}

std::array<int, 4> intersect(const std::array<int, 4>& a, const std::array<int, 4>& b)
{
    int x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
    int x1 = std::min(a[0] + a[2], b[0] + b[2]), y1 = std::min(a[1] + a[3], b[1] + b[3]);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Color4F tintOf(const Node& node)
{
    const Color3B& c = node.getDisplayedColor();
    return Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, node.getDisplayedOpacity() / 255.f);
}

GLProgram* builtin(const char* name)
{
    return GLProgramCache::getInstance()->getGLProgram(name);
}
}  // namespace

GLRenderer::GLRenderer()
    : _context(std::make_shared<GLContextToken>()),
      _textures(_context),
      _programs(_context),
      _targetCopy(_context)
{
    RenderTexture::setRenderer(this);
}

GLRenderer::~GLRenderer()
{
    if (RenderTexture::getRenderer() == this)
        RenderTexture::setRenderer(nullptr);
    _targetCopy.release();
    // Objects kept on textures and programs outlive this context: let them know.
    _context.reset();
}

void GLRenderer::contextRecreated()
{
    uint32_t generation = _context->generation + 1;
    _context = std::make_shared<GLContextToken>();
    _context->generation = generation;
    _textures.setContext(_context);
    _programs.setContext(_context);
    _targetCopy.setContext(_context);
    _batch.forgetBuffers();
    _state = BatchState();
    _targets.clear();
}

// --- frame and targets ------------------------------------------------------------------------------------

void GLRenderer::prepareState()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

void GLRenderer::drawFrame(Node* scene, const Layout& layout, GLuint framebuffer,
                           const std::vector<Rect>& overlay, const Color4B& overlayColor)
{
    _counts = FrameStats();
    prepareState();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, layout.frameWidth, layout.frameHeight);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    Target screen;
    screen.framebuffer = framebuffer;
    const Rect& v = layout.viewport;
    int x0 = int(std::lround(v.getMinX())), y0 = int(std::lround(v.getMinY()));
    screen.viewport = {x0, y0, int(std::lround(v.getMaxX())) - x0, int(std::lround(v.getMaxY())) - y0};
    screen.extent = layout.design;
    screen.usable = screen.extent.width > 0.f && screen.extent.height > 0.f && screen.viewport[2] > 0 &&
                    screen.viewport[3] > 0;
    pushTarget(screen);
    if (scene)
        drawTree(*scene, AffineTransform::IDENTITY);
    popTarget();
    _lastFrame = _counts;

    if (overlay.empty())
        return;
    Target pixels;
    pixels.framebuffer = framebuffer;
    pixels.viewport = {0, 0, layout.frameWidth, layout.frameHeight};
    pixels.extent = Size(float(layout.frameWidth), float(layout.frameHeight));
    pushTarget(pixels);
    _world = AffineTransform::IDENTITY;
    for (const Rect& rect : overlay)
        addColorRect(rect, overlayColor, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    popTarget();
}

void GLRenderer::pushTarget(Target target)
{
    flush();
    if (_targets.empty())
        prepareState();
    _targets.push_back(std::move(target));
    bindTarget(_targets.back());
}

void GLRenderer::popTarget()
{
    flush();
    if (_targets.empty())
        return;
    _targets.pop_back();
    if (!_targets.empty())
        bindTarget(_targets.back());
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::bindTarget(const Target& target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewport[0], target.viewport[1], target.viewport[2], target.viewport[3]);
    applyScissor(target);
}

void GLRenderer::applyScissor(const Target& target)
{
    if (!target.scissor)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ScissorBox& box = *target.scissor;
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

GLRenderer::ScissorBox GLRenderer::scissorBox(const Rect& worldRect) const
{
    const Target& target = _targets.back();
    float sx = target.viewport[2] / target.extent.width, sy = target.viewport[3] / target.extent.height;
    int x0 = target.viewport[0] + int(std::lround(worldRect.getMinX() * sx));
    int y0 = target.viewport[1] + int(std::lround(worldRect.getMinY() * sy));
    int x1 = target.viewport[0] + int(std::lround(worldRect.getMaxX() * sx));
    int y1 = target.viewport[1] + int(std::lround(worldRect.getMaxY() * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GLRenderer::useScissor(const std::optional<ScissorBox>& box)
{
    Target& target = _targets.back();
    if (target.scissor == box)
        return;
    flush();
    target.scissor = box;
    applyScissor(target);
}

float GLRenderer::pixelsPerUnit() const
{
    const Target& target = _targets.back();
    return target.viewport[3] / target.extent.height;
}

// --- the walk ---------------------------------------------------------------------------------------------

void GLRenderer::drawTree(Node& root, const AffineTransform& parentWorld)
{
    if (_targets.empty())
        return;
    if (_lists.size() <= _walks)
        _lists.emplace_back();
    DrawList& list = _lists[_walks++];
    list.items.clear();
    list.clips.clear();
    list.openClips.clear();
    list.hasGlobalZ = false;
    std::optional<ScissorBox> before = _targets.back().scissor;
    if (before)
    {
        list.clips.push_back(*before);
        list.openClips.push_back(0);
    }
    collect(list, root, parentWorld);
    if (list.hasGlobalZ)
        std::stable_sort(list.items.begin(), list.items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; });
    drawList(list);
    useScissor(before);
    --_walks;
}

void GLRenderer::collect(DrawList& list, Node& node, const AffineTransform& parentWorld)
{
    if (!node.isVisible())
        return;
    AffineTransform world = parentWorld.concat(node.getNodeToParentTransform());
    bool clipped = false;
    if (auto* clip = dynamic_cast<ClippingRectangleNode*>(&node))
    {
        if (std::optional<Rect> rect = clip->getEffectiveWorldClip())
        {
            ScissorBox box = scissorBox(*rect);
            if (!list.openClips.empty())
                box = intersect(box, list.clips[size_t(list.openClips.back())]);
            if (box[2] <= 0 || box[3] <= 0)
                return;
            list.clips.push_back(box);
            list.openClips.push_back(int(list.clips.size()) - 1);
            clipped = true;
        }
    }
    auto addNode = [&list, &node, &world]()
    {
        // A z that is not a number stays in scene order (it would break the sort).
        float z = std::isnan(node.getGlobalZOrder()) ? 0.f : node.getGlobalZOrder();
        list.hasGlobalZ = list.hasGlobalZ || z != 0.f;
        list.items.push_back({&node, world, list.openClips.empty() ? -1 : list.openClips.back(), z});
    };
    if (node.drawsOwnSubtree())
        addNode();
    else
    {
        const std::vector<Node*>& children = node.getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            collect(list, *children[i], world);
        addNode();
        for (; i < children.size(); ++i)
            collect(list, *children[i], world);
    }
    if (clipped)
        list.openClips.pop_back();
}

void GLRenderer::drawList(const DrawList& list)
{
    for (const DrawItem& item : list.items)
    {
        useScissor(item.clip < 0 ? std::nullopt : std::optional<ScissorBox>(list.clips[size_t(item.clip)]));
        _world = item.world;
        item.node->accept(*this);
    }
}

// --- batching ---------------------------------------------------------------------------------------------

void GLRenderer::useState(BatchState state, size_t vertices)
{
    if (!(state == _state) || !_batch.hasRoomFor(vertices))
    {
        flush();
        _state = std::move(state);
    }
}

void GLRenderer::flush()
{
    if (_batch.empty())
        return;
    if (_targets.empty() || !_targets.back().usable || !_state.program)
    {
        _batch.forgetBuffers();
        return;
    }
    const Target& target = _targets.back();
    std::array<float, 16> mvp = ortho(target.extent);
    glBindTexture(GL_TEXTURE_2D, _state.texture);
    // Alpha composes "over" whatever the colour does, so targets that are read back or shown again (render
    // textures) keep a coverage that matches their premultiplied colour.
    glBlendFuncSeparate(_state.blend.src, _state.blend.dst, GL_ONE, _state.blend.dst);
    bool ready = _programs.use(*_state.program, mvp.data(), _state.textureSize);
    if (!ready)
    {
        // A node program that does not compile: draw with the built-in one of its kind.
        const char* fallback = _state.texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR
                                              : GLProgram::SHADER_NAME_POSITION_COLOR;
        GLProgram* program = builtin(fallback);
        ready = program && program != _state.program.get() &&
                _programs.use(*program, mvp.data(), _state.textureSize);
    }
    if (!ready)
    {
        _batch.forgetBuffers();
        return;
    }
    _batch.draw();
    ++_counts.drawCalls;
}

BatchVertex GLRenderer::worldVertex(const Vec2& nodePoint, const Vec2& texCoord, const Color4B& color) const
{
    Vec2 p = _world.apply(nodePoint);
    BatchVertex v;
    v.x = p.x;
    v.y = p.y;
    v.u = texCoord.x;
    v.v = texCoord.y;
    v.r = color.r;
    v.g = color.g;
    v.b = color.b;
    v.a = color.a;
    return v;
}

void GLRenderer::addQuad(const TexturedQuad& q, const Color4B& color)
{
    _batch.addQuad(
        worldVertex(q.bl.position, q.bl.texCoord, color), worldVertex(q.br.position, q.br.texCoord, color),
        worldVertex(q.tl.position, q.tl.texCoord, color), worldVertex(q.tr.position, q.tr.texCoord, color));
    ++_counts.quads;
}

void GLRenderer::addColorRect(const Rect& rect, const Color4B& color, const BlendFunc& blend)
{
    useState({0, Size(), blend, builtin(GLProgram::SHADER_NAME_POSITION_COLOR)}, 4);
    TexturedQuad q;
    q.bl.position = rect.origin;
    q.br.position = Vec2(rect.getMaxX(), rect.getMinY());
    q.tl.position = Vec2(rect.getMinX(), rect.getMaxY());
    q.tr.position = Vec2(rect.getMaxX(), rect.getMaxY());
    addQuad(q, color);
}

// --- drawable kinds ---------------------------------------------------------------------------------------

void GLRenderer::visitLayerColor(LayerColor& layer)
{
    Color4B color(layer.getDisplayedColor(), layer.getDisplayedOpacity());
    if (color.a == 0)
        return;
    addColorRect(Rect(Vec2(), layer.getContentSize()), color, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

bool GLRenderer::useSpriteState(Sprite& sprite, size_t vertices)
{
    Texture2D* texture = sprite.getTexture();
    if (!texture || sprite.getTextureRect().isEmpty())
        return false;
    GLuint name = sampledName(*texture, _textures.textureFor(*texture));
    if (!name)
        return false;
    useState({name, texture->getContentSizeInPixels(), sprite.getBlendFunc(), sprite.getGLProgram()}, vertices);
    return true;
}

GLuint GLRenderer::sampledName(Texture2D& texture, GLuint name)
{
    if (!name || _targets.empty())
        return name;
    const Target& target = _targets.back();
    if (!target.renderTexture || target.renderTexture->getTexture() != &texture)
        return name;
    // What was batched before belongs in the copy.
    flush();
    if (!target.usable)
        return 0;
    GLuint copy = _targetCopy.copyBoundFramebuffer(
        target.renderTexture->getPixelsWide(), target.renderTexture->getPixelsHigh(), texture.isAntiAlias());
    if (!copy)
        log("GLRenderer: no copy of the %dx%d render texture drawn into itself; it is left out",
            target.renderTexture->getPixelsWide(), target.renderTexture->getPixelsHigh());
    return copy;
}

void GLRenderer::drawSprite(Sprite& sprite, const AffineTransform& world)
{
    _world = world;
    if (useSpriteState(sprite, 4))
        addQuad(sprite.getQuad(), sprite.getQuadColor());
}

void GLRenderer::visitSprite(Sprite& sprite)
{
    drawSprite(sprite, _world);
}

void GLRenderer::drawGlyphs(const Label& label, const std::vector<Label::Glyph>& glyphs, const Color4B& color,
                            const Vec2& offset)
{
    GLProgram* program = builtin(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    for (const Label::Glyph& glyph : glyphs)
    {
        if (!glyph.texture)
            continue;
        GLuint name = _textures.textureFor(*glyph.texture);
        if (!name)
            continue;
        useState({name, glyph.texture->getContentSizeInPixels(), label.getBlendFunc(), program}, 4);
        TexturedQuad quad = glyph.quad;
        for (TexturedVertex* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
            corner->position += offset;
        addQuad(quad, color);
    }
}

void GLRenderer::visitLabel(Label& label)
{
    // Shadow, then outline or glow, then the text.
    const LabelEffects& effects = label.getEffects();
    const std::vector<Label::Glyph>& halo = label.getHaloGlyphs();
    if (effects.shadow)
        drawGlyphs(label, halo.empty() ? label.getGlyphs() : halo, label.toDrawColor(effects.shadowColor),
                   Vec2(effects.shadowOffset.width, effects.shadowOffset.height));
    if (!halo.empty())
        drawGlyphs(label, halo, label.toDrawColor(effects.outline ? effects.outlineColor : effects.glowColor),
                   Vec2());
    drawGlyphs(label, label.getGlyphs(), label.toDrawColor(Color4B(label.getDisplayedColor(), 255)), Vec2());
}

void GLRenderer::visitProgressTimer(ProgressTimer& timer)
{
    Sprite* sprite = timer.getSprite();
    if (!sprite)
        return;
    Color4B color = timer.getVertexColor();
    if (timer.getType() == ProgressTimer::Type::BAR)
    {
        for (const TexturedQuad& quad : timer.getBarQuads())
            if (useSpriteState(*sprite, 4))
                addQuad(quad, color);
        return;
    }
    std::vector<TexturedVertex> fan = timer.getRadialFan();
    if (fan.size() < 3 || !useSpriteState(*sprite, fan.size()))
        return;
    std::vector<BatchVertex> vertices;
    std::vector<uint16_t> indices;
    for (const TexturedVertex& v : fan)
        vertices.push_back(worldVertex(v.position, v.texCoord, color));
    for (size_t i = 2; i < fan.size(); ++i)
        indices.insert(indices.end(), {0, uint16_t(i - 1), uint16_t(i)});
    _batch.addTriangles(vertices, indices);
}

void GLRenderer::visitRenderTexture(RenderTexture& texture)
{
    // The sprite is the target's own, not a child: it stands in the target node's space.
    Sprite* sprite = texture.getSprite();
    if (sprite && sprite->isVisible())
        drawSprite(*sprite, _world.concat(sprite->getNodeToParentTransform()));
}

void GLRenderer::visitDrawNode(DrawNode& node)
{
    if (node.getShapes().empty())
        return;
    float scale = std::sqrt(std::fabs(_world.a * _world.d - _world.b * _world.c));
    float lineWidth = 1.f / std::max(pixelsPerUnit() * scale, 1e-6f);
    ShapeTessellator shapes(lineWidth, tintOf(node));
    GLProgram* program = builtin(GLProgram::SHADER_NAME_POSITION_COLOR);
    for (const DrawNode::Shape& shape : node.getShapes())
    {
        shapes.clear();
        shapes.add(shape);
        std::vector<BatchVertex>& vertices = shapes.vertices();
        if (vertices.empty() || vertices.size() > VertexBatch::kMaxVertices)
            continue;
        for (BatchVertex& v : vertices)
        {
            Vec2 p = _world.apply(Vec2(v.x, v.y));
            v.x = p.x;
            v.y = p.y;
        }
        useState({0, Size(), node.getBlendFunc(), program}, vertices.size());
        _batch.addTriangles(vertices, shapes.indices());
    }
}

// --- render textures --------------------------------------------------------------------------------------

void GLRenderer::begin(RenderTexture& target)
{
    Target into;
    into.renderTexture = &target;
    into.framebuffer = _textures.framebufferFor(*target.getTexture());
    into.usable = into.framebuffer != 0;
    into.viewport = {0, 0, target.getPixelsWide(), target.getPixelsHigh()};
    into.extent = Size(float(target.getPixelsWide()), float(target.getPixelsHigh()));
    pushTarget(std::move(into));
}

void GLRenderer::clear(RenderTexture& target, const Color4F& color)
{
    flush();
    if (_targets.empty() || _targets.back().renderTexture != &target || !_targets.back().usable)
        return;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor(_targets.back());
}

void GLRenderer::renderNode(RenderTexture& target, Node& node)
{
    Node* parent = node.getParent();
    drawTree(node, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
}

void GLRenderer::end(RenderTexture& target)
{
    if (_targets.empty() || _targets.back().renderTexture != &target)
    {
        log("GLRenderer: end() of a render texture that is not the current target");
        return;
    }
    popTarget();
}

bool GLRenderer::readPixels(RenderTexture& target, std::vector<uint8_t>& rgba)
{
    flush();
    GLuint framebuffer = _textures.framebufferFor(*target.getTexture());
    if (!framebuffer)
        return false;
    rgba = FrameCapture::read(framebuffer, target.getPixelsWide(), target.getPixelsHigh());
    return true;
}

}  // namespace engine
