/*
 * Gives a test its own folder on disk and, on request, makes the engine's file lookup read from
 * it. The constructor makes the folder and the destructor removes it, so the files live as long as
 * the object. Both writers create parent folders first and report failures as test failures. A
 * flag records whether the lookup was redirected, and the destructor resets the lookup only then.
 */
#include "tests/support/ScratchResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/texture/Image.h"

namespace fs = std::filesystem;

namespace td::test
{

ScratchResources::ScratchResources(const std::string& prefix)
{
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy; the
    // vector built from the string has no terminator until one is pushed.
    std::string pattern = (fs::path(::testing::TempDir()) / (prefix + "_XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr) << "mkdtemp " << pattern;
    _path = std::string(made ? made : pattern.c_str()) + "/";
}

ScratchResources::~ScratchResources()
{
    // Reset before the folder goes, so the shared FileUtils does not keep paths into a removed
    // folder.
    if (_pointedAt)
        engine::FileUtils::resetInstance();
    // With an error code, remove_all reports a failed removal there instead of throwing a
    // filesystem error out of the destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
}

void ScratchResources::makeResourceRoot(const std::vector<std::string>& searchPaths)
{
    // The reset comes first, because the paths set next belong to the new instance.
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(_path);
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
    _pointedAt = true;
}

void ScratchResources::makeOnlySearchPath()
{
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({_path});
    _pointedAt = true;
}

std::string ScratchResources::write(const std::string& relative, const std::string& content) const
{
    return write(relative, std::vector<uint8_t>(content.begin(), content.end()));
}

std::string ScratchResources::write(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    std::string full = path(relative);
    std::error_code ec;
    fs::create_directories(fs::path(full).parent_path(), ec);
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << full;
    return full;
}

void ScratchResources::writePng(const std::string& relative, int w, int h, uint32_t rgba) const
{
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(w) * h * 4);
    // The highest byte is red: 0xFF800040 gives the bytes 255, 128, 0, 64 for each pixel.
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(),
                      {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)});
    writeImage(relative, w, h, pixels);
}

void ScratchResources::writeImage(const std::string& relative, int w, int h, const std::vector<uint8_t>& rgba,
                                  bool keepAlpha) const
{
    std::string full = path(relative);
    std::error_code ec;
    fs::create_directories(fs::path(full).parent_path(), ec);
    ASSERT_TRUE(engine::Image::writeImageFile(full, rgba.data(), w, h, keepAlpha)) << full;
}

std::string ScratchResources::read(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace td::test
