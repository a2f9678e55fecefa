#pragma once
// Draws node trees with OpenGL ES 2. A walk collects the tree's draw list (children with negative z
// first, then the node, then the rest; invisible subtrees skipped), each node with its world transform
// and the scissor box of its place in the tree; nodes with a global z order other than 0 then move, stably,
// before (z < 0) or after (z > 0) the others. Each drawable kind turns into world-space triangles. A pass
// gathers every triangle drawn into one target in one buffer, grouped by texture, blend function, program
// and scissor box into as few draw calls as drawing order allows (DrawBatcher: pieces that cannot overlap
// may join an earlier call of their state), uploads it once and draws it with only the state changes
// needed (GLStateCache). Render textures draw into framebuffers; a render texture's own texture drawn
// into it is sampled from a copy taken just before. Needs a current context while it lives.
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/desktop/GLContextToken.h"
#include "engine/desktop/DrawBatcher.h"
#include "engine/desktop/GLProgramStore.h"
#include "engine/desktop/GLStateCache.h"
#include "engine/desktop/GLTargetCopy.h"
#include "engine/desktop/GLTextureStore.h"
#include "engine/desktop/VertexBatch.h"
#include "engine/label/Label.h"
#include "engine/node/NodeVisitor.h"
#include "engine/render/GLProgram.h"
#include "engine/render/IRenderTextureRenderer.h"
#include "engine/render/TexturedQuad.h"

namespace engine
{

class GLRenderer : public NodeVisitor, public IRenderTextureRenderer
{
public:
    struct FrameStats
    {
        int drawCalls = 0;
        // Textured and coloured rectangles (sprites, layers, glyphs).
        int quads = 0;
        // Every GL call the frame made (state, uploads, draws), and the texture binds among them.
        int glCalls = 0;
        int textureBinds = 0;
    };
    // Where the design area lies in the frame (pixels, origin bottom-left).
    struct Layout
    {
        int frameWidth = 0;
        int frameHeight = 0;
        Rect viewport;
        Size design;
    };

    // Installs itself as the RenderTexture renderer.
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // The context was made anew: every GL object is made again on next use.
    void contextRecreated();

    // Clears the frame (letterbox bars included) black and draws the scene into `framebuffer` (0: the
    // window's). `overlay`: solid rectangles in frame pixels drawn on top in `overlayColor`.
    void drawFrame(Node* scene, const Layout& layout, GLuint framebuffer,
                   const std::vector<Rect>& overlay = {},
                   const Color4B& overlayColor = Color4B(255, 255, 255, 255));
    // Counts of the last drawFrame, overlay excluded.
    const FrameStats& getFrameStats() const { return _lastFrame; }

    // --- NodeVisitor ---------------------------------------------------------------------------------
    void visitLayerColor(LayerColor& layer) override;
    void visitSprite(Sprite& sprite) override;
    void visitLabel(Label& label) override;
    void visitProgressTimer(ProgressTimer& timer) override;
    void visitClippingRectangleNode(ClippingRectangleNode& clip) override {}
    void visitRenderTexture(RenderTexture& texture) override;
    void visitDrawNode(DrawNode& node) override;

    // --- IRenderTextureRenderer ----------------------------------------------------------------------
    void begin(RenderTexture& target) override;
    void clear(RenderTexture& target, const Color4F& color) override;
    void renderNode(RenderTexture& target, Node& node) override;
    void end(RenderTexture& target) override;
    bool readPixels(RenderTexture& target, std::vector<uint8_t>& rgba) override;

private:
    using ScissorBox = GLStateCache::Box;
    struct Target
    {
        GLuint framebuffer = 0;
        bool usable = true;
        ScissorBox viewport{};
        // World units across the viewport.
        Size extent;
        // The clip of what is drawn into it from now on.
        std::optional<ScissorBox> scissor;
        const RenderTexture* renderTexture = nullptr;
    };
    struct BatchState
    {
        GLuint texture = 0;
        Size textureSize;
        BlendFunc blend;
        RefPtr<GLProgram> program;
        std::optional<ScissorBox> scissor;
        bool operator==(const BatchState& o) const
        {
            return texture == o.texture && blend == o.blend && program.get() == o.program.get() &&
                   scissor == o.scissor;
        }
    };

    struct DrawItem
    {
        Node* node;
        AffineTransform world;
        // Index into DrawList::clips; -1: not clipped.
        int clip;
        float globalZ;
    };
    struct DrawList
    {
        std::vector<DrawItem> items;
        std::vector<ScissorBox> clips;
        std::vector<int> openClips;
        bool hasGlobalZ = false;
    };

    // Collects the tree's draw list, orders it by global z when any is set, and draws it.
    void drawTree(Node& root, const AffineTransform& parentWorld);
    void collect(DrawList& list, Node& node, const AffineTransform& parentWorld);
    void drawList(const DrawList& list);
    void prepareState();
    void pushTarget(Target target);
    void popTarget();
    void bindTarget(const Target& target);
    // The world rectangle in pixels of the current target.
    ScissorBox scissorBox(const Rect& worldRect) const;
    // Pixels per world unit of the current target, for one-pixel lines.
    float pixelsPerUnit() const;

    // The pass's index of the state (with the current clip) for a piece of `vertices` vertices; draws
    // the pass first when it has no room for them.
    int useState(BatchState state, size_t vertices);
    // Draws the pass into the current target and starts the next one.
    void flush();
    void beginPass();
    // Sets the state of a command; false when it has no program that compiles.
    bool applyState(const BatchState& state, const std::array<float, 16>& mvp);
    void addQuad(int state, const TexturedQuad& quad, const Color4B& color);
    void addColorRect(const Rect& rect, const Color4B& color, const BlendFunc& blend);
    void drawSprite(Sprite& sprite, const AffineTransform& world);
    // The sprite's texture, blend function and program as the batch state; -1 when nothing can show.
    int useSpriteState(Sprite& sprite, size_t vertices);
    // `name`, or a copy of the current target when `texture` is that target's own (0 when none).
    GLuint sampledName(Texture2D& texture, GLuint name);
    void drawGlyphs(const Label& label, const std::vector<Label::Glyph>& glyphs, const Color4B& color,
                    const Vec2& offset);
    BatchVertex worldVertex(const Vec2& nodePoint, const Vec2& texCoord, const Color4B& color) const;

    GLContextRef _context;
    GLTextureStore _textures;
    GLProgramStore _programs;
    GLTargetCopy _targetCopy;
    GLStateCache _gl;
    DrawBatcher _batcher;
    VertexBatch _buffers;
    // The states of the pass, by the index DrawBatcher knows them by.
    std::vector<BatchState> _passStates;
    std::vector<uint16_t> _joinedIndices;
    std::vector<size_t> _commandFirsts;
    std::vector<Target> _targets;
    // One list per walk in progress: drawing a node may draw another tree into a render texture.
    std::deque<DrawList> _lists;
    size_t _walks = 0;
    AffineTransform _world;
    FrameStats _counts;
    FrameStats _lastFrame;
};

}  // namespace engine
