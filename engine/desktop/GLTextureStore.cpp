/*
 * Gives Texture2D objects their GL texture and, for render targets, a framebuffer. textureFor
 * looks in the texture's backend slot for an Object that belongs to the current context; without
 * one createObject builds and stores it, otherwise only a changed filter or content version is
 * applied. framebufferFor goes through textureFor first, so that the object exists before its
 * framebuffer is read. Creating or refreshing leaves the texture bound to GL_TEXTURE_2D, which a
 * cache of bindings has to be told about.
 */
#include "engine/desktop/GLTextureStore.h"

#include "engine/base/Log.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

struct GLTextureStore::Object
{
    GLuint texture = 0;
    GLuint framebuffer = 0;
    // The texture's content version at the last upload; textureFor uploads again when the two
    // differ.
    uint32_t version = 0;
    bool antiAlias = true;
    std::weak_ptr<GLContextToken> context;

    ~Object()
    {
        // A lost context took its objects with it; its names may now belong to someone else.
        if (context.expired())
            return;
        if (framebuffer)
            glDeleteFramebuffers(1, &framebuffer);
        if (texture)
            glDeleteTextures(1, &texture);
    }
};

GLTextureStore::Object* GLTextureStore::currentObject(Texture2D& texture)
{
    auto* object = static_cast<Object*>(texture.getBackendData().get());
    // An object made in another context counts as absent, so textureFor builds a new one for this
    // context.
    if (object && isSameContext(object->context, _context))
        return object;
    return nullptr;
}

static void uploadPixels(const Texture2D& texture, const uint8_t* rgba, bool replace)
{
    // Rows are uploaded top row first, so texture coordinate v = 0 is the image's top edge.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Replacing writes into the existing storage, so the size must be that of the first upload.
    // The other branch allocates, and with null pixels leaves the contents undefined.
    if (replace)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.getPixelsWide(), texture.getPixelsHigh(), GL_RGBA,
                        GL_UNSIGNED_BYTE, rgba);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
}

GLTextureStore::Object* GLTextureStore::createObject(Texture2D& texture)
{
    // A render target needs no pixels, and so comes back empty after a context change. Any other
    // texture without pixels gets no object, and the next textureFor tries again.
    const std::vector<uint8_t>* pixels = texture.isRenderTarget() ? nullptr : texture.getPixels();
    if (!texture.isRenderTarget() && !pixels)
        return nullptr;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // One side over the limit is enough to refuse: with a limit of 4096, 5000x100 fails. Nothing
    // is stored, so a later request checks and logs again.
    if (texture.getPixelsWide() > maxSize || texture.getPixelsHigh() > maxSize)
    {
        log("GLTextureStore: texture [%s] of %dx%d exceeds the largest size %d", texture.getPath().c_str(),
            texture.getPixelsWide(), texture.getPixelsHigh(), int(maxSize));
        return nullptr;
    }
    auto object = std::make_shared<Object>();
    object->context = _context;
    object->version = texture.getContentVersion();
    glGenTextures(1, &object->texture);
    glBindTexture(GL_TEXTURE_2D, object->texture);
    // Sizes need not be powers of two: no mipmaps, clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set to the opposite of the wanted value so that applyFilter sees a difference and sets the
    // filter. GL's default minifying filter expects mipmaps, and this texture has none.
    object->antiAlias = !texture.isAntiAlias();
    applyFilter(*object, texture);
    uploadPixels(texture, pixels ? pixels->data() : nullptr, false);
    if (texture.isRenderTarget())
        attachFramebuffer(*object, texture);
    // Taken before the move below gives the shared pointer away.
    Object* raw = object.get();
    texture.setBackendData(std::move(object));
    // The GL copy is what counts now; pixels that came from a file are decoded again if ever needed.
    texture.releasePixels();
    return raw;
}

void GLTextureStore::applyFilter(Object& object, const Texture2D& texture)
{
    // The texture must already be bound, since glTexParameteri acts on the current binding.
    if (object.antiAlias == texture.isAntiAlias())
        return;
    object.antiAlias = texture.isAntiAlias();
    GLint filter = object.antiAlias ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

GLuint GLTextureStore::textureFor(Texture2D& texture)
{
    Object* object = currentObject(texture);
    if (!object)
    {
        object = createObject(texture);
        return object ? object->texture : 0;
    }
    bool filterChanged = object->antiAlias != texture.isAntiAlias();
    bool contentChanged = object->version != texture.getContentVersion();
    if (filterChanged || contentChanged)
    {
        glBindTexture(GL_TEXTURE_2D, object->texture);
        applyFilter(*object, texture);
    }
    if (contentChanged)
    {
        // Recorded even when no pixels are available, so the same version is not tried again on
        // the next call.
        object->version = texture.getContentVersion();
        if (const std::vector<uint8_t>* pixels = texture.getPixels())
            uploadPixels(texture, pixels->data(), true);
    }
    return object->texture;
}

GLuint GLTextureStore::framebufferFor(Texture2D& target)
{
    if (!target.isRenderTarget() || !textureFor(target))
        return 0;
    return currentObject(target)->framebuffer;
}

void GLTextureStore::attachFramebuffer(Object& object, const Texture2D& target)
{
    // The framebuffer binding and the scissor switch are noted here and put back, so creating a
    // target does not redirect the drawing in progress.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGenFramebuffers(1, &object.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, object.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, object.texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
    {
        // A new target starts transparent.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the scissor test; left on, it could limit the clear to part of the target.
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    else
    {
        log("GLTextureStore: render target of %dx%d is not usable (framebuffer status 0x%x)",
            target.getPixelsWide(), target.getPixelsHigh(), unsigned(status));
        glDeleteFramebuffers(1, &object.framebuffer);
        // The object stays in place without a framebuffer, so framebufferFor keeps returning 0 for
        // it and does not try again in this context.
        object.framebuffer = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

}  // namespace engine
