#include "tests/engine_audio/SoundDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"

namespace td::test
{

SoundDir::SoundDir()
{
    std::string pattern = ::testing::TempDir() + "engine_audio_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr) << "mkdtemp " << pattern;
    _path = std::string(made ? made : pattern.c_str()) + "/";
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({_path});
}

SoundDir::~SoundDir()
{
    engine::FileUtils::resetInstance();
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string SoundDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(_path + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << name;
    return name;
}

std::string SoundDir::write(const std::string& name, const std::string& text) const
{
    return write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

static void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

static void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> makeWav(double seconds)
{
    const uint32_t rate = 8000, byteRate = rate * 2;
    uint32_t dataBytes = static_cast<uint32_t>(seconds * byteRate);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, byteRate);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    out.resize(out.size() + dataBytes);
    return out;
}

}  // namespace td::test
