/*
 * Sets up and clears the engine state shared by the media tests, and writes their picture files.
 * Each test starts with new caches and the scratch folder as its sole search path, and the same
 * reset runs again at the end. The PNG and JPEG writers share one gradient, so tests can work out
 * a pixel from its position.
 */
#include "tests/engine_media/MediaTest.h"

#include "engine/files/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"

namespace td::test
{

static void resetMediaCaches()
{
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::AnimationCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    // The renderer is static as well. A test may install a local object, so the pointer must not
    // stay for the next test.
    engine::RenderTexture::setRenderer(nullptr);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
}

void MediaTest::SetUp()
{
    EngineTest::SetUp();
    _files.makeOnlySearchPath();
    resetMediaCaches();
}

void MediaTest::TearDown()
{
    // The caches hold nodes' textures and a schedule on the director: gone before the director is.
    resetMediaCaches();
    EngineTest::TearDown();
    // The search path set in SetUp lives in this instance and would otherwise carry over.
    engine::FileUtils::resetInstance();
}

std::vector<uint8_t> MediaTest::readBytes(const std::string& name) const
{
    return engine::Image::readFile(path(name));
}

static std::vector<uint8_t> gradient(int w, int h, uint8_t alpha)
{
    std::vector<uint8_t> rgba;
    // Rows run from the top, four bytes per pixel. Values wrap at 256: x = 26 gives 260, stored as
    // 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 10), uint8_t(y * 10), 100, alpha});
    return rgba;
}

void MediaTest::writePng(const std::string& name, int w, int h, int channels, uint8_t alpha) const
{
    // The gradient has four channels in either case; the last argument tells whether the file gets
    // the alpha.
    _files.writeImage(name, w, h, gradient(w, h, alpha), channels == 4);
}

void MediaTest::writeJpeg(const std::string& name, int w, int h) const
{
    _files.writeImage(name, w, h, gradient(w, h, 255));
}

}  // namespace td::test
