/*
 * Turns note text and drum patterns into Tone objects and renders them straight into the wave it
 * was given. line() and hit() convert beats to seconds, set up the tone and render it; drums()
 * only calls hit() for each marked step. Nothing is queued, so calls may place sounds at any beat
 * in any order. They share a seed counter, though, so reordering them changes the seeds each sound
 * gets.
 */
#include "tools/art/Sequencer.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace art
{

Sequencer::Sequencer(Wave& wave, double bpm, bool wrap) : _wave(wave), _bpm(bpm), _wrap(wrap) {}

double Sequencer::frequencyOf(const std::string& note)
{
    // Octaves count from C, so A and B take the highest values although they come first by letter.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        return 0;
    int semitone = kSemitone[note[0] - 'A'];
    size_t pos = 1;
    if (note[pos] == '#' || note[pos] == 'b')
        semitone += note[pos++] == '#' ? 1 : -1;
    if (pos >= note.size() || note[pos] < '0' || note[pos] > '9')
        return 0;
    // MIDI numbering, where A4 is 12 * (4 + 1) + 9 = 69 and gives 440 Hz. A flat may cross the
    // octave: Cb4 is 60 - 1 = 59, the same as B3.
    int midi = 12 * (note[pos] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Sequencer::line(const std::string& notes, double startBeat, Tone voice, double gate)
{
    std::istringstream tokens(notes);
    std::string token;
    double beat = startBeat;
    while (tokens >> token)
    {
        size_t colon = token.find(':');
        // A token without a colon lasts one beat.
        double beats = colon == std::string::npos ? 1.0 : std::atof(token.c_str() + colon + 1);
        std::string chord = token.substr(0, colon);
        size_t from = 0;
        // A rest skips this loop, yet `beat` still advances below. So does a name that
        // frequencyOf() cannot read: it is silent but keeps its time.
        while (chord != "-" && from <= chord.size())
        {
            size_t plus = chord.find('+', from);
            std::string name =
                chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            if (double f = frequencyOf(name); f > 0)
            {
                Tone tone = voice;
                tone.start = beat * secondsPerBeat();
                // The gate shortens the sound, not the step to the next note: at 120 bpm one beat
                // with gate 0.9 sounds for 0.45 s of its 0.5 s.
                tone.length = beats * gate * secondsPerBeat();
                tone.frequency = f;
                // Keeps the voice's glide as a ratio, so a voice falling from 200 to 100 Hz drops
                // every note by an octave.
                if (voice.frequencyEnd > 0)
                    tone.frequencyEnd = f * voice.frequencyEnd / voice.frequency;
                tone.seed = ++_seed;
                tone.render(_wave, _wrap);
            }
            if (plus == std::string::npos)
                break;
            from = plus + 1;
        }
        beat += beats;
    }
    // The result can serve as the start beat of a following line.
    return beat;
}

void Sequencer::drums(const std::string& pattern, double startBeat, double stepBeats, Drum kind,
                      double volume)
{
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == 'x' || pattern[i] == 'X')
            hit(kind, startBeat + double(i) * stepBeats, pattern[i] == 'X' ? volume * 1.4 : volume);
}

void Sequencer::hit(Drum kind, double beat, double volume)
{
    const double start = beat * secondsPerBeat();
    using Shape = Tone::Shape;
    const double white = Wave::kSampleRate;
    const uint32_t seed = ++_seed;
    Tone tone;
    // Each case leaves one tone for the shared render at the end. The snare has two layers, so it
    // renders its noise at once and leaves only the body.
    switch (kind)
    {
        case Drum::Kick:
            tone = Tone{.start = start,
                        .length = 0.22,
                        .frequency = 150,
                        .frequencyEnd = 45,
                        .volume = volume,
                        .decay = 0.07,
                        .sustain = 0};
            break;
        case Drum::Snare:
            // A noise burst over a short falling body tone.
            Tone{.shape = Shape::Noise,
                 .start = start,
                 .length = 0.18,
                 .frequency = white,
                 .volume = volume,
                 .decay = 0.05,
                 .sustain = 0,
                 .lowpass = 6000,
                 .highpass = 400,
                 .seed = seed}
                .render(_wave, _wrap);
            tone = Tone{.shape = Shape::Triangle,
                        .start = start,
                        .length = 0.1,
                        .frequency = 190,
                        .frequencyEnd = 150,
                        .volume = volume * 0.5,
                        .decay = 0.05,
                        .sustain = 0};
            break;
        case Drum::HiHat:
            tone = Tone{.shape = Shape::Noise,
                        .start = start,
                        .length = 0.05,
                        .frequency = white,
                        .volume = volume,
                        .decay = 0.015,
                        .sustain = 0,
                        .highpass = 7000};
            break;
    }
    // Set after the switch, because each case assigns a whole new Tone and would overwrite it.
    // Both snare layers get the same seed.
    tone.seed = seed;
    tone.render(_wave, _wrap);
}

}  // namespace art
