/*
 * Synthesises one tone sample by sample and mixes it into a Wave. For each sample the pitch sweep
 * and vibrato give a frequency that drives the oscillator or the noise; the raw value then passes
 * the low-pass, the high-pass and the envelope before Wave::add takes it. Phase, noise and filter
 * memory are locals of render, so each call starts afresh and rendering a tone twice adds it
 * twice.
 */
#include "tools/art/Tone.h"

#include <algorithm>
#include <cmath>

namespace art
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// One-pole filter coefficient for a cut-off frequency.
double onePole(double cutoff)
{
    return 1.0 - std::exp(-2.0 * kPi * cutoff / Wave::kSampleRate);
}

// Smooths the jump of a saw or square wave over one sample (phase in 0..1, step the phase increment),
// which keeps their overtones from folding back as a hiss.
double polyBlep(double phase, double step)
{
    if (phase < step)
    {
        // Runs from -1 at the jump to 0 one step later; a saw at phase 0 thus gives -1 + 1 = 0,
        // the middle of its jump.
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step)
    {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double sweep(double from, double to, double progress)
{
    // The ratio below needs two positive ends. From 440 to 880 at progress 0.5 gives about 622, an
    // equal musical step rather than the mean.
    if (to <= 0 || from <= 0)
        return from;
    return from * std::pow(to / from, progress);
}

}  // namespace

double Tone::envelope(double t) const
{
    // Both branches meet at level 1 when t equals attack. With sustain 0.5 the level one decay
    // later is 0.5 + 0.5 * 0.368, about 0.68. A zero attack never reaches the division.
    double level = t < attack ? t / attack : sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    double left = length - t;
    // The fade multiplies the level reached so far, so a release that begins during the attack or
    // decay causes no jump.
    if (release > 0 && left < release)
        level *= std::max(0.0, left / release);
    return level;
}

void Tone::render(Wave& wave, bool wrap) const
{
    const double rate = Wave::kSampleRate;
    const long long first = std::llround(start * rate);
    const long long count = std::llround(length * rate);
    // The xorshift below would stay at zero for ever if it started there.
    uint32_t noise = seed ? seed : 1;
    // holdPhase starts at 1 so that the first noise sample draws a value at once.
    double held = 0, holdPhase = 1, phase = 0, low = 0, highIn = 0, highOut = 0;
    for (long long i = 0; i < count; ++i)
    {
        double t = i / rate, progress = double(i) / std::max(1LL, count);
        double f = sweep(frequency, frequencyEnd, progress);
        if (vibratoDepth > 0)
            f *= std::pow(2.0, vibratoDepth / 12.0 * std::sin(2 * kPi * vibratoRate * t));
        double value = 0;
        switch (shape)
        {
            case Shape::Sine:
                value = std::sin(2 * kPi * phase);
                break;
            case Shape::Triangle:
                value = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Shape::Square:
            {
                // Shifted so that it wraps to 0 where phase reaches duty; that edge falls, hence
                // its correction is subtracted.
                double falling = phase + 1.0 - duty;
                value = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, f / rate) -
                        polyBlep(falling - std::floor(falling), f / rate);
                break;
            }
            case Shape::Saw:
                value = 2.0 * phase - 1.0 - polyBlep(phase, f / rate);
                break;
            case Shape::Noise:
                holdPhase += f / rate;
                if (holdPhase >= 1)
                {
                    holdPhase -= std::floor(holdPhase);
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    held = noise / 2147483648.0 - 1.0;
                }
                value = held;
                break;
        }
        phase += f / rate;
        // polyBlep and the shapes expect a phase from 0 up to 1.
        phase -= std::floor(phase);
        if (lowpass > 0)
        {
            low += onePole(sweep(lowpass, lowpassEnd, progress)) * (value - low);
            value = low;
        }
        if (highpass > 0)
        {
            double a = 1.0 - onePole(highpass);
            highOut = a * (highOut + value - highIn);
            highIn = value;
            value = highOut;
        }
        wave.add(first + i, float(value * volume * envelope(t)), wrap);
    }
}

}  // namespace art
