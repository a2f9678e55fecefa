#pragma once
// GL textures for the core's Texture2D objects: uploaded on first use from the decoded pixels, kept in
// the texture's backend slot, uploaded again when the pixels change or the context was made anew.
// Render targets get an empty texture with a framebuffer attached.
#include <GLES2/gl2.h>

#include "engine/desktop/GLContextToken.h"

namespace engine
{
class Texture2D;

class GLTextureStore
{
public:
    explicit GLTextureStore(GLContextRef context) : _context(std::move(context)) {}
    void setContext(GLContextRef context) { _context = std::move(context); }

    // The GL name of the texture, uploading it when needed; 0 when it has no pixels to show.
    GLuint textureFor(Texture2D& texture);
    // The framebuffer drawing into a render-target texture; 0 when it cannot be made (logged).
    GLuint framebufferFor(Texture2D& target);

private:
    struct Object;
    Object* currentObject(Texture2D& texture);
    Object* createObject(Texture2D& texture);
    void applyFilter(Object& object, const Texture2D& texture);
    void attachFramebuffer(Object& object, const Texture2D& target);

    GLContextRef _context;
};

}  // namespace engine
