#pragma once
// Shared helpers for tests: a clean engine per test, log capture, frame stepping.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace td::test
{

// Captures engine log lines while alive.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return _lines; }
    // True when some line contains `text`.
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    engine::LogSink _previous;
};

// Resets the director (scheduler, actions, events, scenes) before and after each test.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames of dt seconds each through the director's main loop.
    virtual void step(int frames = 1, float dt = 1.f / 60.f);
};

// Path of a file under the repository's resources/.
std::string resourcePath(const std::string& relative);

}  // namespace td::test
