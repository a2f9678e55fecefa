#pragma once
// One sounding event of the synthesiser: an oscillator or noise with a pitch sweep, vibrato, an
// attack / decay / sustain / release envelope and simple one-pole filters.
#include <cstdint>

#include "tools/art/Wave.h"

namespace art
{

struct Tone
{
    enum class Shape
    {
        Sine,
        Triangle,
        Square,
        Saw,
        Noise,  // sample-and-hold noise changing `frequency` times a second (white when at the sample rate)
    };

    Shape shape = Shape::Sine;
    double start = 0;         // seconds
    double length = 0.1;      // seconds, release included
    double frequency = 440;   // Hz
    double frequencyEnd = 0;  // Hz reached at the end (an exponential sweep); 0 keeps `frequency`
    double volume = 0.5;
    double attack = 0.005;    // seconds to full level
    double decay = 0.1;       // time constant of the fall from full level to `sustain`
    double sustain = 1.0;     // level kept after the decay
    double release = 0.02;    // seconds of linear fade at the end
    double duty = 0.5;        // share of a square period spent high
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    double lowpass = 0;       // cut-off in Hz at the start, 0 for none
    double lowpassEnd = 0;    // cut-off at the end, 0 keeps `lowpass`
    double highpass = 0;      // cut-off in Hz, 0 for none
    uint32_t seed = 1;        // of the noise

    // Mixes the tone into the wave; with `wrap` what runs past the end sounds at the start.
    void render(Wave& wave, bool wrap) const;

private:
    double envelope(double t) const;
};

}  // namespace art
