#pragma once
// Writes music into a wave by beats: note lines in a small text form, chords and drum patterns.
//
// A note line is a list of "note:beats" tokens separated by blanks: "C5:1 E5:0.5 -:0.5 C4+E4+G4:2".
// A note is a letter A–G, an optional "#" or "b" and an octave (A4 is 440 Hz); "-" rests; notes joined
// by "+" sound together.
#include <string>

#include "tools/art/Tone.h"
#include "tools/art/Wave.h"

namespace art
{

class Sequencer
{
public:
    enum class Drum
    {
        Kick,
        Snare,
        HiHat,
    };

    Sequencer(Wave& wave, double bpm, bool wrap);

    double secondsPerBeat() const { return 60.0 / _bpm; }
    // Plays the line from `startBeat` with `voice` (its start, length and frequency are set per note); each
    // note sounds for `gate` of its beats. Returns the beat after the line.
    double line(const std::string& notes, double startBeat, Tone voice, double gate = 0.9);
    // One character per step of `stepBeats`: "x" a hit, "X" a loud hit, anything else a rest.
    void drums(const std::string& pattern, double startBeat, double stepBeats, Drum kind, double volume);
    void hit(Drum kind, double beat, double volume);

    // Hz of a note name ("C#5"), 0 when it is none.
    static double frequencyOf(const std::string& note);

private:
    Wave& _wave;
    double _bpm;
    bool _wrap;
    uint32_t _seed = 7;
};

}  // namespace art
