/*
 * Surrounds a test with a fresh director and a windowless 1024x768 view, and offers a log recorder
 * that stands in for the engine's log sink while it lives. Set-up and tear-down both reset the
 * director.
 */
#include "tests/support/TestSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/network/HttpClient.h"

namespace td::test
{

LogCapture::LogCapture()
{
    // The sink holds `this`, so the capture must stay in place while installed; nested captures
    // must end in reverse order to restore the right sink.
    _previous = engine::setLogSink([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture()
{
    engine::setLogSink(std::move(_previous));
}

bool LogCapture::contains(const std::string& text) const
{
    return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const
{
    // Counts lines, not occurrences: a line holding the text twice adds one.
    size_t n = 0;
    for (const auto& line : _lines)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

void EngineTest::SetUp()
{
    engine::Director::resetInstance();
    auto view = std::make_unique<engine::View>("test", engine::Size(1024, 768), false);
    view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setView(std::move(view));
}

void EngineTest::TearDown()
{
    // Sounds and requests of one test must not reach the next.
    engine::AudioEngine::end();
    engine::HttpClient::destroyInstance();
    engine::Director::resetInstance();
    // Drained last, to release what the resets above left in the pool.
    engine::AutoreleasePool::shared().clear();
}

void EngineTest::step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        engine::Director::getInstance()->mainLoop(dt);
}

std::string resourcePath(const std::string& relative)
{
#ifdef TD_RESOURCES
    return std::string(TD_RESOURCES) + "/" + relative;
#else
    return relative;
#endif
}

}  // namespace td::test
