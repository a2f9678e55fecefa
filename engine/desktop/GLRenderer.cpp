/*
 * Walks node trees into flat draw lists, turns each listed node into world-space triangles and
 * sends these to GL in batches. Nodes call back into the visit methods, which ask useState() for a
 * state index and then add vertices; nothing reaches GL until flush() runs. A stack of targets
 * decides where a pass goes, and each change of target flushes first. The current target's scissor
 * and _world are shared state that drawList() sets for each node before visiting it.
 */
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
    // Maps x = 0 to -1 and x = width to 1: with a width of 960, x = 480 gives 480 * 2 / 960 - 1 =
    // 0. Both extents must be non-zero.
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
    // Boxes are {x, y, width, height}: {0, 0, 100, 100} and {60, 80, 100, 100} meet in {60, 80,
    // 40, 20}. Boxes that do not meet get a width or height of 0, never a negative one.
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

// The stores are built from the same context token, which works because _context is declared
// before them and so is initialised first.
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
    // Another renderer may have installed itself since; its registration is left alone.
    if (RenderTexture::getRenderer() == this)
        RenderTexture::setRenderer(nullptr);
    _targetCopy.release();
    // Objects kept on textures and programs outlive this context: let them know.
    _context.reset();
}

void GLRenderer::contextRecreated()
{
    // Read from the old token before it is replaced, so the count continues across contexts.
    uint32_t generation = _context->generation + 1;
    _context = std::make_shared<GLContextToken>();
    _context->generation = generation;
    _textures.setContext(_context);
    _programs.setContext(_context);
    _targetCopy.setContext(_context);
    // Buffers, cached state and open targets all refer to names of the old context. The pass
    // gathered so far does too, so it is dropped by beginPass() instead of being flushed.
    _buffers.forgetBuffers();
    _gl.forget();
    _targets.clear();
    beginPass();
}

// --- frame and targets ------------------------------------------------------------------------------------

void GLRenderer::prepareState()
{
    // Without a depth test, drawing order alone decides what covers what; the walk and the batcher
    // have to keep it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // The store sets every sampler it finds to unit 0, so textures must be bound there.
    glActiveTexture(GL_TEXTURE0);
    _gl.count(5);
}

void GLRenderer::drawFrame(Node* scene, const Layout& layout, GLuint framebuffer,
                           const std::vector<Rect>& overlay, const Color4B& overlayColor)
{
    _counts = FrameStats();
    // Whatever ran since the last frame may have changed the state.
    _gl.forget();
    _gl.resetCounts();
    prepareState();
    _gl.bindFramebuffer(framebuffer);
    // glClear obeys the scissor box, so it has to be off for the clear to reach the whole frame.
    _gl.scissor(std::nullopt);
    _gl.viewport({0, 0, layout.frameWidth, layout.frameHeight});
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    _gl.count(2);

    Target screen;
    screen.framebuffer = framebuffer;
    const Rect& v = layout.viewport;
    // Both edges are rounded and the size is taken from them. Edges at 100.4 and 739.6 become 100
    // and 740, a width of 640, where rounding the width 639.2 by itself would give 639.
    int x0 = int(std::lround(v.getMinX())), y0 = int(std::lround(v.getMinY()));
    screen.viewport = {x0, y0, int(std::lround(v.getMaxX())) - x0, int(std::lround(v.getMaxY())) - y0};
    screen.extent = layout.design;
    // Scaling and projection divide by the extent, and an empty viewport shows nothing; flush()
    // discards whatever is gathered for an unusable target.
    screen.usable = screen.extent.width > 0.f && screen.extent.height > 0.f && screen.viewport[2] > 0 &&
                    screen.viewport[3] > 0;
    pushTarget(screen);
    if (scene)
        drawTree(*scene, AffineTransform::IDENTITY);
    popTarget();
    // Taken after popTarget(), whose flush draws the last pass of the scene, and before the
    // overlay adds its own calls.
    _lastFrame = _counts;
    _lastFrame.glCalls = _gl.calls();
    _lastFrame.textureBinds = _gl.textureBinds();

    if (overlay.empty())
        return;
    Target pixels;
    pixels.framebuffer = framebuffer;
    pixels.viewport = {0, 0, layout.frameWidth, layout.frameHeight};
    // An extent equal to the frame size makes one world unit one pixel, so the overlay rectangles
    // need no conversion.
    pixels.extent = Size(float(layout.frameWidth), float(layout.frameHeight));
    pushTarget(pixels);
    _world = AffineTransform::IDENTITY;
    for (const Rect& rect : overlay)
        addColorRect(rect, overlayColor, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    popTarget();
}

void GLRenderer::pushTarget(Target target)
{
    // Pieces gathered so far belong to the target below and must be drawn while it is still bound.
    flush();
    // With no target open, this may be a render texture drawn outside drawFrame(), so the fixed
    // state is set here as well.
    if (_targets.empty())
        prepareState();
    _targets.push_back(std::move(target));
    bindTarget(_targets.back());
    beginPass();
}

void GLRenderer::popTarget()
{
    // Has to run while the target is still on top of the stack, since flush() draws into the top
    // one.
    flush();
    if (_targets.empty())
        return;
    _targets.pop_back();
    if (!_targets.empty())
    {
        // The outer target is bound again and the new pass takes its extent, so an interrupted
        // drawing can carry on.
        bindTarget(_targets.back());
        beginPass();
    }
    else
        _gl.bindFramebuffer(0);
}

void GLRenderer::bindTarget(const Target& target)
{
    _gl.bindFramebuffer(target.framebuffer);
    _gl.viewport(target.viewport);
}

GLRenderer::ScissorBox GLRenderer::scissorBox(const Rect& worldRect) const
{
    const Target& target = _targets.back();
    float sx = target.viewport[2] / target.extent.width, sy = target.viewport[3] / target.extent.height;
    // Edges are rounded, not sizes, so boxes that share an edge leave no gap. With a viewport of
    // {0, 60, 960, 540} and an extent of 480x270 the scale is 2, and a rectangle at (10, 10) sized
    // 20x20 becomes {20, 80, 40, 40}.
    int x0 = target.viewport[0] + int(std::lround(worldRect.getMinX() * sx));
    int y0 = target.viewport[1] + int(std::lround(worldRect.getMinY() * sy));
    int x1 = target.viewport[0] + int(std::lround(worldRect.getMaxX() * sx));
    int y1 = target.viewport[1] + int(std::lround(worldRect.getMaxY() * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float GLRenderer::pixelsPerUnit() const
{
    // Uses the vertical scale only; a target stretched unevenly has a different one across.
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
    // The reference stays valid when a nested walk appends a list, because a deque does not move
    // its elements on emplace_back. Lists are reused by later walks and keep their capacity.
    DrawList& list = _lists[_walks++];
    list.items.clear();
    list.clips.clear();
    list.openClips.clear();
    list.hasGlobalZ = false;
    // A clip already active on the target becomes the outermost clip of this walk, so nested clips
    // are cut to it. It is put back at the end because drawList() overwrites it.
    std::optional<ScissorBox> before = _targets.back().scissor;
    if (before)
    {
        list.clips.push_back(*before);
        list.openClips.push_back(0);
    }
    collect(list, root, parentWorld);
    // The stable sort keeps scene order among nodes of equal global z.
    if (list.hasGlobalZ)
        std::stable_sort(list.items.begin(), list.items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; });
    drawList(list);
    _targets.back().scissor = before;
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
        // Without an effective clip the node is treated like any other and its subtree keeps the
        // surrounding clip.
        if (std::optional<Rect> rect = clip->getEffectiveWorldClip())
        {
            ScissorBox box = scissorBox(*rect);
            if (!list.openClips.empty())
                box = intersect(box, list.clips[size_t(list.openClips.back())]);
            // Nothing inside an empty clip can show, so the whole subtree is left out. No clip has
            // been opened yet, so there is none to close.
            if (box[2] <= 0 || box[3] <= 0)
                return;
            // Boxes stay in clips for the whole walk because items refer to them by index; only
            // openClips shrinks when a subtree ends.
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
    // Such a node is listed alone and its children are not walked here.
    if (node.drawsOwnSubtree())
        addNode();
    else
    {
        const std::vector<Node*>& children = node.getChildren();
        size_t i = 0;
        // Stops at the first child whose z is not negative, so the children must already be in z
        // order: a negative one further on would be drawn over the node.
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
        // useState() copies this scissor into the state of each piece, which is how the clip
        // reaches the batch.
        _targets.back().scissor =
            item.clip < 0 ? std::nullopt : std::optional<ScissorBox>(list.clips[size_t(item.clip)]);
        _world = item.world;
        item.node->accept(*this);
    }
}

// --- batching ---------------------------------------------------------------------------------------------

int GLRenderer::useState(BatchState state, size_t vertices)
{
    // A flush empties _passStates, so room is made before an index is looked up. The index
    // returned holds only until the next flush; add the piece before asking for another state.
    if (!_batcher.hasRoomFor(vertices))
        flush();
    state.scissor = _targets.empty() ? std::nullopt : _targets.back().scissor;
    // Most pieces share the state of the piece before.
    for (size_t i = _passStates.size(); i-- > 0;)
        if (_passStates[i] == state)
            return int(i);
    // Searched from the end above, and compared without textureSize, which follows from the
    // texture name.
    _passStates.push_back(std::move(state));
    return int(_passStates.size() - 1);
}

void GLRenderer::beginPass()
{
    // Commands hold indices into _passStates, so batcher and states are always reset together.
    _batcher.begin(_targets.empty() ? Size() : _targets.back().extent);
    _passStates.clear();
}

bool GLRenderer::applyState(const BatchState& state, const std::array<float, 16>& mvp)
{
    // A false result makes flush() skip the command; the rest of the pass is still drawn.
    if (!state.program)
        return false;
    _gl.scissor(state.scissor);
    _gl.bindTexture(state.texture);
    _gl.blend(state.blend);
    if (_programs.use(*state.program, mvp, state.textureSize, _gl))
        return true;
    // A node program that does not compile: draw with the built-in one of its kind.
    const char* fallback =
        state.texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR;
    GLProgram* program = builtin(fallback);
    // If the program that just failed is the built-in one itself, trying it again would fail the
    // same way.
    return program && program != state.program.get() && _programs.use(*program, mvp, state.textureSize, _gl);
}

void GLRenderer::flush()
{
    // Pieces for an unusable target are dropped here, so they cannot turn up in a later pass on
    // another target.
    if (_batcher.empty() || _targets.empty() || !_targets.back().usable)
    {
        beginPass();
        return;
    }
    const std::array<float, 16> mvp = ortho(_targets.back().extent);
    // Gives one index buffer for the whole pass, with the start of each command's range in
    // _commandFirsts.
    _batcher.joinIndices(_joinedIndices, _commandFirsts);
    // Textures uploaded while the pass was gathered were bound for it.
    _gl.forgetTexture();
    _buffers.upload(_batcher.vertices(), _joinedIndices, _gl);
    for (size_t i = 0; i < _batcher.commandCount(); ++i)
    {
        const DrawBatcher::Command& command = _batcher.command(i);
        if (!applyState(_passStates[size_t(command.state)], mvp))
            continue;
        _buffers.draw(_commandFirsts[i], command.indices.size(), _gl);
        ++_counts.drawCalls;
    }
    beginPass();
}

BatchVertex GLRenderer::worldVertex(const Vec2& nodePoint, const Vec2& texCoord, const Color4B& color) const
{
    // Transforming here and not in the shader lets pieces of different nodes share a draw call,
    // with the projection as the only matrix.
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

void GLRenderer::addQuad(int state, const TexturedQuad& q, const Color4B& color)
{
    _batcher.addQuad(state, 
        worldVertex(q.bl.position, q.bl.texCoord, color), worldVertex(q.br.position, q.br.texCoord, color),
        worldVertex(q.tl.position, q.tl.texCoord, color), worldVertex(q.tr.position, q.tr.texCoord, color));
    ++_counts.quads;
}

void GLRenderer::addColorRect(const Rect& rect, const Color4B& color, const BlendFunc& blend)
{
    // Texture 0 marks an untextured piece, which also makes applyState() fall back to the
    // colour-only program.
    int state = useState({0, Size(), blend, builtin(GLProgram::SHADER_NAME_POSITION_COLOR), {}}, 4);
    TexturedQuad q;
    q.bl.position = rect.origin;
    q.br.position = Vec2(rect.getMaxX(), rect.getMinY());
    q.tl.position = Vec2(rect.getMinX(), rect.getMaxY());
    q.tr.position = Vec2(rect.getMaxX(), rect.getMaxY());
    addQuad(state, q, color);
}

// --- drawable kinds ---------------------------------------------------------------------------------------

void GLRenderer::visitLayerColor(LayerColor& layer)
{
    Color4B color(layer.getDisplayedColor(), layer.getDisplayedOpacity());
    // A fully transparent layer adds no piece to the batch.
    if (color.a == 0)
        return;
    addColorRect(Rect(Vec2(), layer.getContentSize()), color, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

int GLRenderer::useSpriteState(Sprite& sprite, size_t vertices)
{
    Texture2D* texture = sprite.getTexture();
    if (!texture || sprite.getTextureRect().isEmpty())
        return -1;
    // Must come before useState(): sampledName() may flush, which would make an index taken
    // earlier invalid.
    GLuint name = sampledName(*texture, _textures.textureFor(*texture));
    if (!name)
        return -1;
    return useState({name, texture->getContentSizeInPixels(), sprite.getBlendFunc(), sprite.getGLProgram(), {}},
                    vertices);
}

GLuint GLRenderer::sampledName(Texture2D& texture, GLuint name)
{
    // A texture that is not the current target's own can be sampled directly. Reading the one
    // being drawn into is undefined in OpenGL ES, hence the copy below.
    if (!name || _targets.empty())
        return name;
    const Target& target = _targets.back();
    if (!target.renderTexture || target.renderTexture->getTexture() != &texture)
        return name;
    // What was batched before belongs in the copy.
    flush();
    // An unusable target has no framebuffer to copy from; 0 makes the caller leave the sprite out.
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
    // worldVertex() reads _world, so it has to be set before the quad is added.
    _world = world;
    int state = useSpriteState(sprite, 4);
    if (state >= 0)
        addQuad(state, sprite.getQuad(), sprite.getQuadColor());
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
        // Looked up for each glyph, since the glyphs of one label may lie on different textures.
        GLuint name = _textures.textureFor(*glyph.texture);
        if (!name)
            continue;
        int state =
            useState({name, glyph.texture->getContentSizeInPixels(), label.getBlendFunc(), program, {}}, 4);
        // A copy, so the label's own glyph stays in place. The offset is added before _world is
        // applied, so a shadow turns and scales with the label.
        TexturedQuad quad = glyph.quad;
        for (TexturedVertex* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
            corner->position += offset;
        addQuad(state, quad, color);
    }
}

void GLRenderer::visitLabel(Label& label)
{
    // Shadow, then outline or glow, then the text.
    const LabelEffects& effects = label.getEffects();
    const std::vector<Label::Glyph>& halo = label.getHaloGlyphs();
    // The shadow takes the halo's shapes when there are any, so it matches the outlined or glowing
    // text and not just the bare letters.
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
        {
            // Asked for again with each quad, because making room for one may flush and end the
            // validity of the previous index.
            int state = useSpriteState(*sprite, 4);
            if (state >= 0)
                addQuad(state, quad, color);
        }
        return;
    }
    std::vector<TexturedVertex> fan = timer.getRadialFan();
    // Fewer than three points make no triangle. The whole fan is reserved at once, as it must stay
    // within one pass.
    int state = fan.size() < 3 ? -1 : useSpriteState(*sprite, fan.size());
    if (state < 0)
        return;
    std::vector<BatchVertex> vertices;
    std::vector<uint16_t> indices;
    for (const TexturedVertex& v : fan)
        vertices.push_back(worldVertex(v.position, v.texCoord, color));
    // Every triangle starts at point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    // Indices count from the fan's own first vertex.
    for (size_t i = 2; i < fan.size(); ++i)
        indices.insert(indices.end(), {0, uint16_t(i - 1), uint16_t(i)});
    _batcher.addTriangles(state, vertices, indices);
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
    // The root of the determinant is the mean scale of the transform: scales of 2 and 8 give
    // sqrt(16) = 4. At 1.5 pixels per unit a line is then 1 / 6 of a node unit wide, one pixel on
    // average. The lower bound avoids dividing by zero for a node scaled to nothing.
    float scale = std::sqrt(std::fabs(_world.a * _world.d - _world.b * _world.c));
    float lineWidth = 1.f / std::max(pixelsPerUnit() * scale, 1e-6f);
    ShapeTessellator shapes(lineWidth, tintOf(node));
    GLProgram* program = builtin(GLProgram::SHADER_NAME_POSITION_COLOR);
    for (const DrawNode::Shape& shape : node.getShapes())
    {
        shapes.clear();
        shapes.add(shape);
        std::vector<BatchVertex>& vertices = shapes.vertices();
        // A shape above the limit would not fit even an empty pass, so it is left out whole.
        if (vertices.empty() || vertices.size() > DrawBatcher::kMaxVertices)
            continue;
        // The tessellator works in node space; its vertices are moved to world space in place
        // before they are batched.
        for (BatchVertex& v : vertices)
        {
            Vec2 p = _world.apply(Vec2(v.x, v.y));
            v.x = p.x;
            v.y = p.y;
        }
        int state = useState({0, Size(), node.getBlendFunc(), program, {}}, vertices.size());
        _batcher.addTriangles(state, vertices, shapes.indices());
    }
}

// --- render textures --------------------------------------------------------------------------------------

void GLRenderer::begin(RenderTexture& target)
{
    Target into;
    into.renderTexture = &target;
    into.framebuffer = _textures.framebufferFor(*target.getTexture());
    // A target without a framebuffer is still pushed, so that end() finds it on the stack and its
    // pieces are dropped instead of landing in the target below.
    into.usable = into.framebuffer != 0;
    into.viewport = {0, 0, target.getPixelsWide(), target.getPixelsHigh()};
    into.extent = Size(float(target.getPixelsWide()), float(target.getPixelsHigh()));
    pushTarget(std::move(into));
}

void GLRenderer::clear(RenderTexture& target, const Color4F& color)
{
    // Pieces gathered earlier have to be drawn before the clear, or they would appear on top of
    // it.
    flush();
    if (_targets.empty() || _targets.back().renderTexture != &target || !_targets.back().usable)
        return;
    // A scissor left from the last command would limit the clear to its box.
    _gl.scissor(std::nullopt);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    _gl.count(2);
}

void GLRenderer::renderNode(RenderTexture& target, Node& node)
{
    // Only the parent's transform is passed, since collect() adds the node's own.
    Node* parent = node.getParent();
    drawTree(node, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
}

void GLRenderer::end(RenderTexture& target)
{
    // A mismatched call leaves the stack as it is, so the target that is really open stays
    // current.
    if (_targets.empty() || _targets.back().renderTexture != &target)
    {
        log("GLRenderer: end() of a render texture that is not the current target");
        return;
    }
    popTarget();
}

bool GLRenderer::readPixels(RenderTexture& target, std::vector<uint8_t>& rgba)
{
    // Pieces still waiting may belong to this texture and must be in it before it is read. On
    // failure rgba is left unchanged.
    flush();
    GLuint framebuffer = _textures.framebufferFor(*target.getTexture());
    if (!framebuffer)
        return false;
    rgba = FrameCapture::read(framebuffer, target.getPixelsWide(), target.getPixelsHigh());
    return true;
}

}  // namespace engine
