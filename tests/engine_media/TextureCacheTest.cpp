/*
 * Checks how image files become shared textures, both at once through addImage and later through
 * addImageAsync, whose loader works in the background while its callbacks run in a frame on the
 * main thread. The asynchronous tests follow a fixed order: make the request inside a frame, wait
 * for the loader, then step the director so that results are delivered. The wait removes the
 * timing of the loader from the outcome, which leaves frame counts as the thing tested. Other
 * cases cover pixels decoded on demand, the placeholder for broken files, textures made from
 * memory, and release.
 */
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/RendererEvents.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Image.h"
#include "engine/texture/Placeholder.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_media/MediaTest.h"

using engine::Texture2D;
using engine::TextureCache;

namespace td::test
{
namespace
{

// Both caches and the director are shared instances. cache() asks for the instance on each call
// instead of storing a reference, because a test may reset it.
class TextureCacheTest : public MediaTest
{
protected:
    TextureCache& cache() { return *TextureCache::getInstance(); }

    // Runs `request` from inside a frame (a scheduled callback), then lets the loader finish.
    void requestInFrame(std::function<void()> request)
    {
        // The scheduler identifies a target by its address. A static object keeps that address
        // valid and the same for every call.
        static const engine::SchedulerTarget key;
        engine::Director::getInstance()->getScheduler()->scheduleOnce([request](float) { request(); }, &key,
                                                                      0.f, "request");
        // With a delay of zero, the callback runs in this one frame, so the request is made while
        // a frame is in progress.
        step(1);
        // Waiting happens after the frame has ended. The load is then finished but its callback is
        // still pending, and the test decides with its next step when delivery happens.
        cache().waitForLoader();
    }
};

TEST_F(TextureCacheTest, AddImageReadsSizeFormatAndAlpha)
{
    writePng("a.png", 4, 2, 4);
    writePng("rgb.png", 4, 2, 3);
    writeJpeg("b.jpg", 5, 3);
    Texture2D* png = cache().addImage("a.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 4);
    EXPECT_EQ(png->getPixelsHigh(), 2);
    EXPECT_EQ(png->getContentSize(), engine::Size(4, 2));
    EXPECT_EQ(png->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_TRUE(png->hasPremultipliedAlpha());
    EXPECT_EQ(png->getPath(), path("a.png"));

    Texture2D* rgb = cache().addImage("rgb.png");
    ASSERT_NE(rgb, nullptr);
    // The pixel format follows the file's channels: three-channel PNG and JPEG give RGB888 with no
    // premultiplied flag, four channels give RGBA8888.
    EXPECT_EQ(rgb->getPixelFormat(), Texture2D::PixelFormat::RGB888);
    EXPECT_FALSE(rgb->hasPremultipliedAlpha());
    Texture2D* jpg = cache().addImage("b.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getPixelFormat(), Texture2D::PixelFormat::RGB888);

    // The relative name and the full path lead to one cache entry, so five addImage calls on three
    // files leave three textures.
    EXPECT_EQ(cache().addImage("a.png"), png);
    EXPECT_EQ(cache().addImage(path("a.png")), png);
    EXPECT_EQ(cache().getTextureForKey("a.png"), png);
    EXPECT_EQ(cache().getTextureForKey(path("a.png")), png);
    EXPECT_EQ(cache().getTextureCount(), 3u);
}

TEST_F(TextureCacheTest, DefaultAlphaFormatAppliesToNewTextures)
{
    writePng("a.png", 2, 2, 4);
    writeJpeg("b.jpg", 2, 2);
    // Must come before the images are added, as the format is chosen when a texture is made.
    // Opaque images do not take RGBA4444 itself but RGB565, which spends no bits on alpha.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(cache().addImage("a.png")->getPixelFormat(), Texture2D::PixelFormat::RGBA4444);
    EXPECT_EQ(cache().addImage("b.jpg")->getPixelFormat(), Texture2D::PixelFormat::RGB565);
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNullAndALogLine)
{
    writeText("garbage.png", "this is not an image at all");
    writeText("empty.png", "");
    // The three ways to fail, each with its own message: no such file, content that is no image,
    // and a file with no bytes to read.
    struct Case
    {
        const char* file;
        const char* logged;
    } cases[] = {
        {"nothere.png", "image file not found [nothere.png]"},
        {"garbage.png", "garbage.png] is not a readable PNG or JPEG image"},
        {"empty.png", "cannot read image file ["},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(cache().addImage(c.file), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0]);
        // A sprite made from a file that cannot be loaded is null as well, not an empty sprite.
        EXPECT_EQ(engine::Sprite::create(c.file), nullptr);
    }
    // Failures leave no entry behind, so null textures never take up a key.
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, PixelsAreDecodedOnRequestAndAgainAfterRelease)
{
    writePng("a.png", 3, 2, 4, 51);
    Texture2D* texture = cache().addImage("a.png");
    ASSERT_NE(texture, nullptr);
    // addImage establishes size and format without decoding; the pixels are produced by the first
    // getPixels() call.
    EXPECT_FALSE(texture->hasPixels());
    const std::vector<uint8_t>* pixels = texture->getPixels();
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->size(), 3u * 2u * 4u);
    // pixel (1, 1) = (10, 10, 100, 51), premultiplied
    EXPECT_EQ((*pixels)[(3 + 1) * 4 + 2], 20);
    // Row 1 of a 3-pixel-wide image, column 1, is pixel 3 + 1 = 4, at four bytes each. The blue
    // value checked above is 100 * 51 / 255 = 20, while alpha itself is stored unscaled.
    EXPECT_EQ((*pixels)[(3 + 1) * 4 + 3], 51);
    texture->releasePixels();
    EXPECT_FALSE(texture->hasPixels());
    // Releasing is not final for a texture from a file, since the pixels are decoded from that
    // file again.
    EXPECT_NE(texture->getPixels(), nullptr);
}

TEST_F(TextureCacheTest, AFileThatBreaksAfterLoadingFailsToDecodeOnceAndShowsThePlaceholder)
{
    writePng("a.png", 8, 8);
    Texture2D* texture = cache().addImage("a.png");
    ASSERT_NE(texture, nullptr);
    std::vector<uint8_t> bytes = readBytes("a.png");
    // A PNG signature and header chunk take 33 bytes, so 40 bytes still describe an 8 x 8 image
    // but the pixel data is cut off. The break shows only when decoding is attempted.
    bytes.resize(40);
    writeBytes("a.png", bytes);
    LogCapture log;
    const std::vector<uint8_t>* pixels = texture->getPixels();
    ASSERT_NE(pixels, nullptr);
    // The placeholder takes the size already reported for the texture, so layouts based on it stay
    // valid.
    EXPECT_EQ(*pixels, engine::placeholderPixels(8, 8));
    // After a failed decode, release keeps the placeholder. Dropping it would send each later
    // getPixels() back to the broken file and log the message again.
    texture->releasePixels();
    EXPECT_EQ(texture->getPixels(), pixels) << "kept, not decoded again";
    EXPECT_EQ(
        log.count("Texture2D: cannot decode image [" + path("a.png") + "]; a placeholder is drawn instead"),
        1u);
}

TEST_F(TextureCacheTest, GeneratedImagesAreCachedUnderTheirKey)
{
    const uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8};
    engine::Image image;
    // One pixel wide and two high at four bytes each makes the eight bytes above. The last
    // argument marks them as already premultiplied, and the texture takes that over.
    ASSERT_TRUE(image.initWithRawData(rgba, 1, 2, true));
    Texture2D* texture = cache().addImage(image, "generated:one");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().getTextureForKey("generated:one"), texture);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    texture->releasePixels();
    // Release must not discard these pixels: there is no file behind the key from which they could
    // be decoded again.
    ASSERT_TRUE(texture->hasPixels());
    EXPECT_EQ(*texture->getPixels(), std::vector<uint8_t>(rgba, rgba + 8));
    uint32_t version = texture->getContentVersion();
    const uint8_t other[] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_TRUE(texture->updateWithData(other, 1, 2));
    // Also eight bytes, but 2 x 1 instead of 1 x 2. The dimensions have to match, not merely the
    // amount of data.
    EXPECT_FALSE(texture->updateWithData(other, 2, 1));
    // The version grows with an accepted update, so a user of the texture can tell that its
    // content has changed although the pointer has not.
    EXPECT_GT(texture->getContentVersion(), version);
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyWhatNothingElseHolds)
{
    writePng("used.png", 2, 2);
    writePng("unused.png", 2, 2);
    // Held by RefPtr because clearing the pool below would otherwise destroy the sprite, and with
    // it the hold on used.png.
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("used.png");
    cache().addImage("unused.png");
    // Drops the pool's temporary references; otherwise unused.png could still look held.
    engine::AutoreleasePool::shared().clear();
    cache().removeUnusedTextures();
    EXPECT_NE(cache().getTextureForKey("used.png"), nullptr);
    EXPECT_EQ(cache().getTextureForKey("unused.png"), nullptr);

    // Removal by key does not ask about use: the entry goes even while a sprite shows the texture,
    // and a later addImage would build a second one.
    cache().removeTextureForKey("used.png");
    EXPECT_EQ(cache().getTextureForKey("used.png"), nullptr);
    EXPECT_NE(sprite->getTexture(), nullptr);  // the sprite keeps its own hold
    cache().addImage("unused.png");
    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncCompletionComesInALaterFrameOnTheMainThread)
{
    writePng("a.png", 4, 4);
    writePng("b.png", 2, 2);
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> arrived;
    unsigned long requestFrame = 0;
    unsigned long arrivalFrame = 0;
    requestInFrame(
        [&]
        {
            requestFrame = engine::Director::getInstance()->getTotalFrames();
            // The callbacks run long after this loop has ended, so they capture file by value. The
            // other captures are references to locals of the test, which are still alive during
            // the later step.
            for (const char* file : {"a.png", "b.png"})
                cache().addImageAsync(file,
                                      [&, file](Texture2D* texture)
                                      {
                                          EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                          ASSERT_NE(texture, nullptr);
                                          // The texture is in the cache before its callback runs,
                                          // so a callback may look it up by name.
                                          EXPECT_EQ(texture, cache().getTextureForKey(file));
                                          arrived.push_back(file);
                                          arrivalFrame = engine::Director::getInstance()->getTotalFrames();
                                      });
        });
    // The loader is done, but nothing is delivered outside a frame.
    EXPECT_TRUE(arrived.empty());
    // A finished load still counts as pending until its callback has been delivered.
    EXPECT_EQ(cache().getPendingCallbackCount(), 2u);
    step(1);
    // Delivery keeps the order of the requests.
    EXPECT_EQ(arrived, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(arrivalFrame, requestFrame + 1);
    EXPECT_EQ(cache().getPendingCallbackCount(), 0u);
    // The cache is scheduled for updates only while callbacks are outstanding, so an idle cache
    // costs nothing per frame.
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isUpdateScheduled(&cache()));
}

// Results are held back for one full frame after the request. A request made outside a frame is
// booked to the next one, so the first step is its request frame and the second delivers, even
// though the loader was done before either.
TEST_F(TextureCacheTest, ARequestBetweenFramesCountsAsMadeInTheComingFrame)
{
    writePng("a.png", 4, 4);
    int calls = 0;
    cache().addImageAsync("a.png", [&](Texture2D*) { ++calls; });
    cache().waitForLoader();
    step(1);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, TheSameFileTwiceSharesOneLoad)
{
    writePng("a.png", 4, 4);
    std::vector<Texture2D*> got;
    requestInFrame(
        [&]
        {
            cache().addImageAsync("a.png", [&](Texture2D* t) { got.push_back(t); });
            cache().addImageAsync(path("a.png"), [&](Texture2D* t) { got.push_back(t); });
            // The two spellings resolve to the same file while it is still loading, so one load
            // serves both callbacks.
            EXPECT_EQ(cache().getLoadingFileCount(), 1u);
        });
    step(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

// Neither an immediate hit nor an immediate failure calls back from within addImageAsync. Callers
// can therefore rely on their callback running after the requesting code has returned.
TEST_F(TextureCacheTest, AsyncAnswersCachedAndMissingFilesInALaterFrameToo)
{
    writePng("a.png", 4, 4);
    Texture2D* loaded = cache().addImage("a.png");
    std::vector<Texture2D*> got;
    LogCapture log;
    requestInFrame(
        [&]
        {
            cache().addImageAsync("a.png", [&](Texture2D* t) { got.push_back(t); });
            cache().addImageAsync("nothere.png", [&](Texture2D* t) { got.push_back(t); });
        });
    EXPECT_TRUE(got.empty());
    step(1);
    // The cached file and the missing one are answered in request order, the latter with null.
    EXPECT_EQ(got, (std::vector<Texture2D*>{loaded, nullptr}));
    EXPECT_TRUE(log.contains("image file not found [nothere.png]"));
}

// An existing file that cannot be read as an image still gets its callback, so a caller counting
// arrivals does not wait for ever.
TEST_F(TextureCacheTest, UnreadableAsyncFileAnswersNull)
{
    writeText("garbage.png", "no image");
    bool called = false;
    LogCapture log;
    requestInFrame(
        [&]
        {
            cache().addImageAsync("garbage.png",
                                  [&](Texture2D* t)
                                  {
                                      called = true;
                                      EXPECT_EQ(t, nullptr);
                                  });
        });
    step(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.contains("garbage.png] is not a readable PNG or JPEG image"));
}

TEST_F(TextureCacheTest, UnbindCancelsTheCallbackButTheTextureStillArrives)
{
    writePng("a.png", 4, 4);
    writePng("b.png", 4, 4);
    int cancelledCalls = 0, keptCalls = 0;
    requestInFrame(
        [&]
        {
            cache().addImageAsync("a.png", [&](Texture2D*) { ++cancelledCalls; });
            cache().addImageAsync("b.png", [&](Texture2D*) { ++keptCalls; });
            // Cancels the callback for this file alone. The load goes on, which is why a.png is
            // found in the cache afterwards.
            cache().unbindImageAsync("a.png");
        });
    // More frames than delivery needs, so a callback that was merely late would also be noticed.
    step(3);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_NE(cache().getTextureForKey("a.png"), nullptr);

    // Cancelling after the loader finished, before delivery, works the same.
    writePng("c.png", 4, 4);
    requestInFrame([&] { cache().addImageAsync("c.png", [&](Texture2D*) { ++cancelledCalls; }); });
    // requestInFrame has already waited for the loader, so here the result is complete and only
    // its delivery remains to be cancelled.
    cache().unbindAllImageAsync();
    step(2);
    EXPECT_EQ(cancelledCalls, 0);
}

TEST_F(TextureCacheTest, ACallbackMayRequestTheNextFile)
{
    writePng("a.png", 4, 4);
    writePng("b.png", 4, 4);
    std::vector<unsigned long> frames;
    auto record = [&](Texture2D*) { frames.push_back(engine::Director::getInstance()->getTotalFrames()); };
    requestInFrame(
        [&]
        {
            cache().addImageAsync("a.png",
                                  [&](Texture2D* t)
                                  {
                                      record(t);
                                      // This request is made during delivery, while the cache is
                                      // working through its callbacks, so adding to them at that
                                      // point must be possible.
                                      cache().addImageAsync("b.png", record);
                                  });
        });
    step(1);
    // b.png was requested in the step above; waiting here makes sure that it is loaded before the
    // next frame begins.
    cache().waitForLoader();
    step(1);
    ASSERT_EQ(frames.size(), 2u);
    // The chained request counts from the frame of the callback that made it, so its answer comes
    // exactly one frame later, not in the same one.
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(TextureCacheTest, DecodeOnLoadBringsPixelsWithTheTexture)
{
    writePng("a.png", 4, 4);
    // Set before the request. With it the loader decodes the pixels too, which spares the main
    // thread that work at the first getPixels().
    cache().setDecodeOnLoad(true);
    Texture2D* got = nullptr;
    requestInFrame([&] { cache().addImageAsync("a.png", [&](Texture2D* t) { got = t; }); });
    step(1);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->hasPixels());
}

TEST_F(TextureCacheTest, ResetDropsPendingCallbacks)
{
    writePng("a.png", 4, 4);
    int calls = 0;
    requestInFrame([&] { cache().addImageAsync("a.png", [&](Texture2D*) { ++calls; }); });
    // The load is finished and its callback is waiting when the cache is reset. Dropping it
    // matters because the callback refers to things its requester may have torn down with the
    // cache.
    TextureCache::resetInstance();
    step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureCacheTest, RendererRecreatedDropsBackendObjects)
{
    writePng("a.png", 4, 4);
    Texture2D* texture = cache().addImage("a.png");
    int deleted = 0;
    // The custom deleter counts its runs. The pointer is handed over as a temporary, so the
    // texture holds the only reference and the count shows the moment it lets go.
    texture->setBackendData(std::shared_ptr<void>(new int(7),
                                                  [&](void* p)
                                                  {
                                                      ++deleted;
                                                      delete static_cast<int*>(p);
                                                  }));
    int heard = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::kEventRendererRecreated,
        [&](engine::EventCustom*)
        {
            ++heard;
            // Listeners run after the textures have dropped their old objects, so a handler that
            // builds new ones does not have them cleared again.
            EXPECT_EQ(texture->getBackendData(), nullptr);
        });
    engine::dispatchRendererRecreated();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace td::test
