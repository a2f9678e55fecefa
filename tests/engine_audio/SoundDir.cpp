/*
 * Writes sound files for the audio tests and builds WAV files in memory whose header sizes match
 * the silent data after them.
 */
#include "tests/engine_audio/SoundDir.h"

namespace td::test
{

std::string SoundDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    _files.write(name, bytes);
    return name;
}

std::string SoundDir::write(const std::string& name, const std::string& text) const
{
    _files.write(name, text);
    return name;
}

static void put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first, the order WAV uses for its numbers.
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
    // For 0.5 s this is 0.5 * 16000 = 8000 bytes.
    uint32_t dataBytes = static_cast<uint32_t>(seconds * byteRate);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36.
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
    // The added bytes are zero, which is silence in 16-bit PCM.
    out.resize(out.size() + dataBytes);
    return out;
}

}  // namespace td::test
