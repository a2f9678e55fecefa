/*
 * Keeps a sound as floats in one buffer that is changed in place: add mixes samples in, echo and
 * normalize rework the whole, and writeWav converts a copy to 16 bits. Values may pass 1 while
 * mixing, but writeWav clips them, so normalize belongs after the last add or echo.
 */
#include "tools/art/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace art
{

namespace
{

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    // WAV numbers are little-endian, low byte first.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

// At least one sample, so the remainder in add never divides by zero.
Wave::Wave(double seconds) : _samples(size_t(std::max(1.0, std::round(seconds * kSampleRate))), 0.f) {}

void Wave::add(long long index, float value, bool wrap)
{
    long long n = (long long)_samples.size();
    // A C++ remainder keeps the sign: for n = 100, index -1 gives -1, then 99.
    if (wrap)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    _samples[size_t(index)] += value;
}

void Wave::echo(double delay, float feedback, bool wrap)
{
    const long long d = std::llround(delay * kSampleRate), n = (long long)_samples.size();
    if (d <= 0 || d >= n)
        return;
    // Going forward in place lets repeats feed later ones: with feedback 0.5 a click returns at
    // 0.5, then 0.25.
    for (long long i = wrap ? 0 : d; i < n; ++i)
        _samples[size_t(i)] += feedback * _samples[size_t((i - d + n) % n)];
}

void Wave::normalize(float peak)
{
    float loudest = 0;
    for (float s : _samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0)
        return;
    for (float& s : _samples)
        s *= peak / loudest;
}

bool Wave::writeWav(const std::string& path) const
{
    const uint32_t dataBytes = uint32_t(_samples.size() * 2);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The size excludes this field and the tag before it: 4 for WAVE, 24 for the format chunk, 8
    // for the data header.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : _samples)
        put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767))));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace art
