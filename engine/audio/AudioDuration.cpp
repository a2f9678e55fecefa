/*
 * Works out how long a sound lasts from its first bytes and the file's total size, without
 * decoding any audio. ofFile reads at most the first 64 KB and passes them to ofData, which picks
 * the WAV or the MP3 reader by signature. The WAV reader walks the chunks, while the MP3 reader
 * looks for the first believable frame and uses a tagged frame count or the bit rate. The full
 * file size travels along because the audio usually reaches past the bytes in memory.
 */
#include "engine/audio/AudioDuration.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine
{

namespace
{
constexpr size_t kHeadBytes = 64 * 1024;

// Both readers build the value byte by byte, so the result does not depend on the machine's byte
// order or on alignment. The top byte is widened first, as shifting it by 24 could overflow an
// int.
uint32_t le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

struct Mp3Frame
{
    int version = 0;  // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
    int layer = 0;
    int bitrate = 0;  // bits per second
    int sampleRate = 0;
    int samples = 0;  // per frame
    size_t length = 0;
    size_t sideInfo = 0;  // bytes between the header and a Xing/Info tag
};

// Decodes the 4-byte frame header at p; false for anything that is not a valid header.
bool readFrameHeader(const uint8_t* p, Mp3Frame& frame)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
    };
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    int versionBits = (p[1] >> 3) & 3;
    int layerBits = (p[1] >> 1) & 3;
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    // Refuses reserved values and the two bitrate indexes without a fixed rate. This also keeps
    // the table lookups below in range and the bit rate above 0, which callers divide by.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    frame.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    // The layer bits count downwards: 3 is layer I, 1 is layer III. For the bytes FF FB 90 this
    // gives MPEG-1, layer III, 128 kbit/s and 44100 Hz.
    frame.layer = 4 - layerBits;
    bool mpeg1 = frame.version == 1;
    int table = mpeg1 ? frame.layer - 1 : (frame.layer == 1 ? 3 : 4);
    frame.bitrate = kBitrates[table][bitrateIndex] * 1000;
    frame.sampleRate = kRates[mpeg1 ? 0 : frame.version == 2 ? 1 : 2][rateIndex];
    frame.samples = frame.layer == 1 ? 384 : (frame.layer == 3 && !mpeg1) ? 576 : 1152;
    int padding = (p[2] >> 1) & 1;
    if (frame.layer == 1)
        frame.length = (12 * frame.bitrate / frame.sampleRate + padding) * 4;
    else
        frame.length = frame.samples / 8 * frame.bitrate / frame.sampleRate + padding;
    bool mono = (p[3] >> 6) == 3;
    frame.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return frame.length > 4;
}

// The frame count of a Xing/Info or VBRI tag inside the first frame, 0 when there is none.
uint32_t taggedFrameCount(const uint8_t* frameStart, size_t available, const Mp3Frame& frame)
{
    // A Xing/Info tag follows the side information, so its place depends on version and channel
    // mode: byte 36 for MPEG-1 stereo, 21 for mono.
    size_t xing = 4 + frame.sideInfo;
    if (xing + 12 <= available &&
        (std::memcmp(frameStart + xing, "Xing", 4) == 0 || std::memcmp(frameStart + xing, "Info", 4) == 0))
    {
        uint32_t flags = be32(frameStart + xing + 4);
        // Bit 0 of the flags tells whether the frame count is present; without it the caller falls
        // back to the bit rate.
        return (flags & 1) ? be32(frameStart + xing + 8) : 0;
    }
    // Unlike Xing, a VBRI tag sits 32 bytes after the header whatever the channel mode.
    size_t vbri = 4 + 32;
    if (vbri + 18 <= available && std::memcmp(frameStart + vbri, "VBRI", 4) == 0)
        return be32(frameStart + vbri + 14);
    return 0;
}
}  // namespace

std::optional<double> AudioDuration::ofFile(const std::string& fullPath)
{
    // Opening at the end makes tellg() return the file size; the seek below goes back to the start
    // for reading.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    std::streamoff end = in.tellg();
    if (end <= 0)
        return std::nullopt;
    std::vector<uint8_t> head(std::min<size_t>(static_cast<size_t>(end), kHeadBytes));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (!in)
        return std::nullopt;
    return ofData(head.data(), head.size(), static_cast<uint64_t>(end));
}

std::optional<double> AudioDuration::ofData(const uint8_t* data, size_t size, uint64_t fileSize)
{
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return wav(data, size, fileSize);
    // MP3 has no single signature at its start, so everything that is not WAV is searched for a
    // frame.
    return mp3(data, size, fileSize);
}

std::optional<double> AudioDuration::wav(const uint8_t* data, size_t size, uint64_t fileSize)
{
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= size;)
    {
        uint32_t chunkSize = le32(data + at + 4);
        const uint8_t* body = data + at + 8;
        // The byte rate lies in bytes 8 to 11 of the chunk body, so 12 body bytes must be in
        // memory.
        if (std::memcmp(data + at, "fmt ", 4) == 0 && at + 8 + 12 <= size)
            byteRate = le32(body + 8);
        if (std::memcmp(data + at, "data", 4) == 0)
        {
            // The format chunk has to come before the data chunk; without a byte rate there is
            // nothing to divide by.
            if (byteRate == 0)
                return std::nullopt;
            // Writers that stream may leave the size open (0xFFFFFFFF): the file's end bounds it.
            uint64_t available = fileSize > at + 8 ? fileSize - (at + 8) : 0;
            uint64_t bytes = std::min<uint64_t>(chunkSize, available);
            // For example, 352800 bytes at 176400 bytes per second last 2 s.
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length and the padding is not counted in their size: a
        // 16-byte chunk at 12 leads to 36, and so does a 15-byte one.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    return std::nullopt;
}

std::optional<double> AudioDuration::mp3(const uint8_t* data, size_t size, uint64_t fileSize)
{
    size_t at = 0;
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0)
    {
        // ID3v2: a 10-byte header, a "syncsafe" size (7 bits per byte), an optional 10-byte footer.
        size_t tagSize = (size_t(data[6] & 0x7F) << 21) | ((data[7] & 0x7F) << 14) | ((data[8] & 0x7F) << 7) |
                         (data[9] & 0x7F);
        // Skipping the tag keeps bytes in it, such as an embedded picture, from being taken for a
        // frame header.
        at = 10 + tagSize + ((data[5] & 0x10) ? 10 : 0);
    }
    for (; at + 4 <= size; ++at)
    {
        Mp3Frame frame;
        if (!readFrameHeader(data + at, frame))
            continue;
        // A real first frame is followed by another one (unless the head ends before it).
        Mp3Frame next;
        size_t nextAt = at + frame.length;
        if (nextAt + 4 <= size && !readFrameHeader(data + nextAt, next))
            continue;
        // With a count, variable bit rate files come out right as well: 2297 frames of 1152
        // samples at 44100 Hz last about 60 s. A count of 0 is treated as no tag.
        if (uint32_t frames = taggedFrameCount(data + at, size - at, frame))
            return static_cast<double>(frames) * frame.samples / frame.sampleRate;
        uint64_t audioBytes = fileSize > at ? fileSize - at : 0;
        // Takes the first frame's bit rate for the whole rest of the file: 960000 bytes at 128000
        // bits per second last 60 s.
        return static_cast<double>(audioBytes) * 8.0 / frame.bitrate;
    }
    return std::nullopt;
}

}  // namespace engine
