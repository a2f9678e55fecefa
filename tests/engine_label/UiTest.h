#pragma once
// A clean engine with empty texture, sprite-frame and font caches per test, a running scene, and a scratch
// folder (the only search path) to write fonts and images into. Shared by the label and menu tests.
#include <cstdint>
#include <string>

#include "engine/event/InputInjector.h"
#include "engine/node/Scene.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

class UiTest : public EngineTest
{
protected:
    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return _files.path(name); }
    void writeText(const std::string& name, const std::string& text) const { _files.write(name, text); }
    // A w x h image of one colour.
    void writePng(const std::string& name, int w, int h, uint32_t rgba = 0xFFFFFFFF) const
    {
        _files.writePng(name, w, h, rgba);
    }
    void copyFile(const std::string& from, const std::string& name) const;
    engine::InputInjector& input() { return engine::InputInjector::current(); }

    engine::Scene* _scene = nullptr;

private:
    ScratchResources _files{"engine_ui"};
};

}  // namespace td::test
