#pragma once
// A mono sound being made: float samples at a fixed rate, written out as 16-bit PCM WAV.
#include <cstddef>
#include <string>
#include <vector>

namespace art
{

class Wave
{
public:
    static constexpr int kSampleRate = 44100;

    explicit Wave(double seconds);

    size_t size() const { return _samples.size(); }
    double seconds() const { return double(_samples.size()) / kSampleRate; }
    // Adds to a sample; past the end it is dropped, or with `wrap` it joins the start (for loops).
    void add(long long index, float value, bool wrap);
    float sample(size_t index) const { return _samples[index]; }

    // Adds a fading repeat every `delay` seconds (each `feedback` times the one before); with `wrap` the
    // repeats of the end sound at the start.
    void echo(double delay, float feedback, bool wrap);
    // Scales so that the loudest sample has magnitude `peak` (nothing for silence).
    void normalize(float peak);
    bool writeWav(const std::string& path) const;

private:
    std::vector<float> _samples;
};

}  // namespace art
