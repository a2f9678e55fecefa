#pragma once
// A clean engine and fresh resource services per test, with a resource folder of the test's own.
#include <string>

#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class RecordingAudioBackend;
}

namespace td::test
{

class ResourceTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the resource folder; returns its full path.
    std::string write(const std::string& relative, const std::string& content = "x") const
    {
        return _files.write(relative, content);
    }
    // A w x h opaque PNG under the resource folder.
    void writePng(const std::string& relative, int w, int h) const { _files.writePng(relative, w, h); }
    const std::string& root() const { return _files.path(); }

    // The recording audio backend of this test (installed on first use).
    engine::RecordingAudioBackend& audio();

private:
    void resetServices();

    ScratchResources _files{"ml_resources"};
    engine::RecordingAudioBackend* _audio = nullptr;
};

}  // namespace td::test
