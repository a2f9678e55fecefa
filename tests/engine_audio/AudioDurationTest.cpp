#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioDuration.h"
#include "tests/engine_audio/SoundDir.h"

using engine::AudioDuration;

namespace
{

std::optional<double> lengthOf(const std::vector<uint8_t>& bytes)
{
    return AudioDuration::ofData(bytes.data(), bytes.size(), bytes.size());
}

void putBig32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// `frames` MPEG frames of `frameBytes` each, all starting with `header`.
std::vector<uint8_t> frames(std::vector<uint8_t> header, size_t frameBytes, int count)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i)
    {
        size_t at = out.size();
        out.resize(at + frameBytes);
        std::copy(header.begin(), header.end(), out.begin() + at);
    }
    return out;
}

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, stereo: 417-byte frames of 1152 samples.
const std::vector<uint8_t> kMpeg1 = {0xFF, 0xFB, 0x90, 0x00};
// MPEG-2 layer III, 64 kbit/s, 22050 Hz, stereo: 208-byte frames of 576 samples.
const std::vector<uint8_t> kMpeg2 = {0xFF, 0xF3, 0x80, 0x00};

TEST(AudioDurationTest, WavLengthIsTheDataOverTheByteRate)
{
    EXPECT_DOUBLE_EQ(lengthOf(td::test::makeWav(0.5)).value_or(-1), 0.5);

    // A chunk of odd size before "data" is padded to an even length.
    auto withList = td::test::makeWav(0.25);
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    withList.insert(withList.begin() + 36, list.begin(), list.end());
    EXPECT_DOUBLE_EQ(lengthOf(withList).value_or(-1), 0.25);

    // A streamed file leaves the data size open; the file's end bounds it.
    auto open = td::test::makeWav(0.25);
    for (int i = 40; i < 44; ++i)
        open[i] = 0xFF;
    EXPECT_DOUBLE_EQ(lengthOf(open).value_or(-1), 0.25);
}

TEST(AudioDurationTest, ConstantBitRateMp3LengthFollowsTheFileSize)
{
    auto plain = frames(kMpeg1, 417, 100);
    EXPECT_NEAR(lengthOf(plain).value_or(-1), 100 * 417 * 8 / 128000.0, 1e-9);

    // An ID3v2 tag of 300 bytes (syncsafe size 0x02 0x2C) comes first and is not audio.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0x02, 0x2C};
    tagged.resize(10 + 300);
    tagged.insert(tagged.end(), plain.begin(), plain.end());
    EXPECT_NEAR(lengthOf(tagged).value_or(-1), 100 * 417 * 8 / 128000.0, 1e-9);
}

TEST(AudioDurationTest, VariableBitRateMp3LengthComesFromTheFrameCount)
{
    auto xing = frames(kMpeg1, 417, 3);
    std::copy_n("Xing", 4, xing.begin() + 4 + 32);
    putBig32(xing, 4 + 32 + 4, 1);  // the frame count is present
    putBig32(xing, 4 + 32 + 8, 1000);
    EXPECT_NEAR(lengthOf(xing).value_or(-1), 1000 * 1152 / 44100.0, 1e-9);

    auto info = frames(kMpeg2, 208, 3);
    std::copy_n("Info", 4, info.begin() + 4 + 17);
    putBig32(info, 4 + 17 + 4, 1);
    putBig32(info, 4 + 17 + 8, 500);
    EXPECT_NEAR(lengthOf(info).value_or(-1), 500 * 576 / 22050.0, 1e-9);

    auto vbri = frames(kMpeg1, 417, 3);
    std::copy_n("VBRI", 4, vbri.begin() + 4 + 32);
    putBig32(vbri, 4 + 32 + 14, 200);
    EXPECT_NEAR(lengthOf(vbri).value_or(-1), 200 * 1152 / 44100.0, 1e-9);
}

TEST(AudioDurationTest, AStraySyncPatternBeforeTheFirstFrameIsSkipped)
{
    std::vector<uint8_t> junk = {0xFF, 0xFB, 0x90, 0x00, 1, 2, 3};  // no second frame follows it
    auto plain = frames(kMpeg1, 417, 10);
    junk.insert(junk.end(), plain.begin(), plain.end());
    EXPECT_NEAR(lengthOf(junk).value_or(-1), 10 * 417 * 8 / 128000.0, 1e-9);
}

TEST(AudioDurationTest, UnknownOrBrokenDataHasNoLength)
{
    std::vector<uint8_t> text(2000, 'x');
    EXPECT_FALSE(lengthOf(text));
    EXPECT_FALSE(lengthOf({}));
    auto noFormat = td::test::makeWav(0.1);
    noFormat[12] = 'j';  // the "fmt " chunk becomes unknown: no byte rate
    EXPECT_FALSE(lengthOf(noFormat));
    auto truncated = td::test::makeWav(0.1);
    truncated.resize(20);
    EXPECT_FALSE(lengthOf(truncated));
    EXPECT_FALSE(AudioDuration::ofFile("/nonexistent/sound.mp3"));
}

TEST(AudioDurationTest, AFileIsReadFromItsHead)
{
    td::test::SoundDir dir;
    auto big = frames(kMpeg1, 417, 1000);  // larger than the head that is read
    std::string name = dir.write("long.mp3", big);
    EXPECT_NEAR(AudioDuration::ofFile(dir.full(name)).value_or(-1), 1000 * 417 * 8 / 128000.0, 1e-9);
}

}  // namespace
