/*
 * Gives tests a real rendering backend drawing off screen, and helpers to compare the resulting
 * pixels. SetUp() prepares files and caches, opens the backend with a window and hands both to the
 * director; a test then runs a scene, calls frame() and checks points of the returned image.
 * Global caches are emptied before and after each test, so nothing loaded for one backend is used
 * with the next.
 */
#include "tests/engine_desktop/DesktopTest.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/label/FontCache.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{

static void resetCaches()
{
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    engine::FontCache::resetInstance();
}

void DesktopTest::SetUp()
{
    EngineTest::SetUp();
    // Off-screen drawing needs no display and gives the same pixels everywhere; a driver named in the
    // environment is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // With only the test's own folder searched, an image is found by its bare name and no other
    // file can take its place.
    _files.makeOnlySearchPath();
    resetCaches();

    engine::Director* director = engine::Director::getInstance();
    auto view = std::make_unique<engine::View>("desktop test", engine::Size(kWidth, kHeight), false);
    view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
    auto backend = std::make_unique<engine::DesktopBackend>();
    // A failed assertion leaves SetUp() here, before the director has been given a view or
    // backend.
    ASSERT_TRUE(backend->open(view->getFrameSize(), false, true));
    ASSERT_TRUE(backend->createWindow(*view));
    // Taken before the move below, which leaves the local pointer empty. The director owns the
    // backend; this is only a way for frame() to reach it.
    _backend = backend.get();
    director->setView(std::move(view));
    director->setBackend(std::move(backend));
}

void DesktopTest::TearDown()
{
    // The caches go first, while the director still has the backend their graphics objects were
    // made with.
    resetCaches();
    EngineTest::TearDown();
    engine::FileUtils::resetInstance();
}

engine::Scene* DesktopTest::runScene()
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

engine::FrameImage DesktopTest::frame()
{
    // Advances the scene one frame before capturing, so changes made by the test are taken in.
    // runScene() itself doesn't step.
    step(1);
    engine::FrameImage image = _backend->captureFrame(engine::Director::getInstance()->getRunningScene());
    keepForInspection(image);
    return image;
}

void DesktopTest::keepForInspection(const engine::FrameImage& image, const std::string& suffix) const
{
    const char* folder = std::getenv("TD_SAVE_FRAMES");
    if (!folder)
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name comes from the running test, so a test that saves several pictures needs a suffix
    // to tell them apart.
    image.savePng(std::string(folder) + "/" + test->test_suite_name() + "." + test->name() + suffix + ".png");
}

engine::Sprite* DesktopTest::solidSprite(const std::string& name, int width, int height,
                                         const engine::Color4B& color) const
{
    // The file must be written first, since the sprite loads it by name.
    writePng(name, width, height, [color](int, int) { return color; });
    return engine::Sprite::create(name);
}

void expectPixels(const engine::FrameImage& image, std::initializer_list<PixelCheck> checks, int tolerance)
{
    // EXPECT rather than ASSERT, so one run reports every point that is off.
    for (const PixelCheck& check : checks)
        EXPECT_TRUE(colorNear(image.pixel(check.x, check.y), check.color, tolerance))
            << "at (" << check.x << ", " << check.y << ")";
}

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance)
{
    // The limit is inclusive: with tolerance 4, 251 passes for 255 and 250 doesn't. Alpha is
    // compared too.
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

}  // namespace td::test
