#pragma once
// A clean engine with empty media caches per test, and a scratch folder (first search path) to write
// images, sheets and shaders into.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

class MediaTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Full path of a file in the scratch folder.
    std::string path(const std::string& name) const { return _files.path(name); }
    void writeText(const std::string& name, const std::string& text) const { _files.write(name, text); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        _files.write(name, bytes);
    }
    // A w x h image whose pixel (x, y) is (x * 10, y * 10, 100, alpha); channels 4 (RGBA) or 3 (RGB).
    void writePng(const std::string& name, int w, int h, int channels = 4, uint8_t alpha = 128) const;
    void writeJpeg(const std::string& name, int w, int h) const;
    std::vector<uint8_t> readBytes(const std::string& name) const;

private:
    ScratchResources _files{"engine_media"};
};

}  // namespace td::test
