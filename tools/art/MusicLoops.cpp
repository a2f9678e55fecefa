/*
 * Composes six short pieces as note and drum text and renders the requested one into a Wave.
 * make() finds the name in kPieces, sizes the wave from the piece's beats and tempo, and lets the
 * piece's function play into it through a Sequencer before adding echo and normalizing. Within a
 * piece every line starts at beat 0 and the layers are summed by time alone, so a changed note
 * length shifts the rest of its line against the others. The lengths written in the text must
 * therefore agree with the beat count in the table.
 */
#include "tools/art/MusicLoops.h"

#include <string>

#include "tools/art/Sequencer.h"
#include "tools/art/Tone.h"

namespace art
{

namespace
{

using Shape = Tone::Shape;
using Drum = Sequencer::Drum;

// The blank after each copy keeps the last token of one from merging with the first of the next,
// and lets callers join several results with +.
std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text + " ";
    return out;
}

// Soft sustained chords.
Tone pad(Shape shape, double volume, double lowpass)
{
    return Tone{.shape = shape,
                .volume = volume,
                .attack = 0.25,
                .decay = 1.2,
                .sustain = 0.7,
                .release = 0.4,
                .lowpass = lowpass};
}

// Decays quickly to a low sustain, so the running arpeggios stay short and leave room for the
// melody.
Tone pluck(Shape shape, double volume)
{
    return Tone{.shape = shape,
                .volume = volume,
                .attack = 0.004,
                .decay = 0.12,
                .sustain = 0.15,
                .release = 0.05,
                .duty = 0.25,
                .lowpass = 3500};
}

// The melody voice, the only one here with vibrato. victory() and defeat() change a copy of it for
// their own sound.
Tone lead(Shape shape, double volume)
{
    return Tone{.shape = shape,
                .volume = volume,
                .attack = 0.02,
                .decay = 0.4,
                .sustain = 0.6,
                .release = 0.08,
                .duty = 0.5,
                .vibratoRate = 5,
                .vibratoDepth = 0.12,
                .lowpass = 2600};
}

Tone bass(Shape shape, double volume, double lowpass)
{
    return Tone{.shape = shape,
                .volume = volume,
                .attack = 0.005,
                .decay = 0.25,
                .sustain = 0.5,
                .release = 0.04,
                .lowpass = lowpass};
}

// C G Am F, twice: a bright march for the title screen.
void mainMenu(Sequencer& seq)
{
    // Four chords of 4 beats make 16, and repeating them fills the 32 beats the table gives this
    // piece. The gate of 1.0 holds each chord until the next one starts.
    seq.line(repeat("C4+E4+G4:4 B3+D4+G4:4 A3+C4+E4:4 A3+C4+F4:4", 2), 0, pad(Shape::Triangle, 0.07, 0), 1.0);
    seq.line(repeat("C3:1 C3:1 G2:1 C3:1 G2:1 G2:1 D3:1 G2:1 A2:1 A2:1 E2:1 A2:1 F2:1 F2:1 C3:1 F2:1", 2), 0,
             bass(Shape::Triangle, 0.3, 0), 0.7);
    seq.line(repeat("C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5:0.5 E5:0.5 "
                    "B4:0.5 D5:0.5 G5:0.5 D5:0.5 B4:0.5 D5:0.5 G5:0.5 D5:0.5 "
                    "A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 "
                    "A4:0.5 C5:0.5 F5:0.5 C5:0.5 A4:0.5 C5:0.5 F5:0.5 C5:0.5",
                    2),
             0, pluck(Shape::Square, 0.045));
    seq.line(
        "E5:1 G5:1 C6:1.5 B5:0.5 A5:1 G5:1 D5:2 C5:1 E5:1 A5:1.5 G5:0.5 F5:1 E5:1 C5:2 "
        "E5:1 G5:1 C6:1 D6:1 B5:1.5 A5:0.5 G5:2 A5:1 C6:1 B5:0.5 A5:0.5 G5:1 F5:1 A5:1 G5:2",
        0, lead(Shape::Square, 0.1));
    // Eight steps of half a beat fill one 4-beat bar, and eight bars fill the 32 beats. The kick
    // falls on beats 0 and 2 of the bar, the snare on beats 1 and 3.
    for (int bar = 0; bar < 8; ++bar)
    {
        seq.drums("x...x...", bar * 4, 0.5, Drum::Kick, 0.35);
        seq.drums("..x...x.", bar * 4, 0.5, Drum::Snare, 0.15);
        seq.drums("xxxxxxxx", bar * 4, 0.5, Drum::HiHat, 0.05);
    }
}

// G Em C D: a walking tune for the world map.
void map(Sequencer& seq)
{
    seq.line("G3+B3+D4:4 G3+B3+E4:4 G3+C4+E4:4 F#3+A3+D4:4", 0, pad(Shape::Sine, 0.1, 0), 1.0);
    seq.line("G2:1.5 D3:0.5 G2:2 E2:1.5 B2:0.5 E2:2 C3:1.5 G2:0.5 C3:2 D3:1.5 A2:0.5 D3:2", 0,
             bass(Shape::Sine, 0.35, 0), 0.8);
    seq.line(
        "G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 "
        "E4:0.5 G4:0.5 B4:0.5 G4:0.5 E4:0.5 G4:0.5 B4:0.5 G4:0.5 "
        "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5:0.5 E5:0.5 "
        "D5:0.5 F#5:0.5 A5:0.5 F#5:0.5 D5:0.5 F#5:0.5 A5:0.5 F#5:0.5",
        0, pluck(Shape::Triangle, 0.12));
    seq.line("D5:1.5 B4:0.5 D5:1 G5:1 E5:2 -:1 B4:1 C5:1.5 E5:0.5 G5:1 E5:1 F#5:2 A5:1 F#5:1", 0,
             lead(Shape::Sine, 0.2));
    // A step is a whole beat here, so four characters fill the bar, with hits on beats 0, 2 and 3.
    for (int bar = 0; bar < 4; ++bar)
        seq.drums("x.xx", bar * 4, 1, Drum::HiHat, 0.05);
}

// Am F C G, slow and quiet: the calm before a wave.
void gamePeace(Sequencer& seq)
{
    seq.line("A3+C4+E4:4 A3+C4+F4:4 G3+C4+E4:4 G3+B3+D4:4", 0, pad(Shape::Triangle, 0.09, 0), 1.0);
    seq.line("A2:4 F2:4 C3:4 G2:4", 0, bass(Shape::Sine, 0.3, 0), 0.95);
    // With a gate of 1.4 each one-beat note rings on into the next. The last one starts at beat 15
    // and sounds until 16.4, past the end of the 16-beat piece, which is rendered with wrapping
    // on.
    seq.line("A4:1 E5:1 C5:1 E5:1 A4:1 F5:1 C5:1 F5:1 G4:1 E5:1 C5:1 E5:1 G4:1 D5:1 B4:1 D5:1", 0,
             pluck(Shape::Sine, 0.16), 1.4);
    seq.line("-:2 E5:1 A5:1 C6:3 A5:1 -:2 G5:1 E5:1 D5:4", 0, lead(Shape::Sine, 0.12));
}

// Am Am F G / Am Am F E at a run: the battle.
void gameBattle(Sequencer& seq)
{
    // Each arpeggio is one bar of eight half-beat notes and ends in a blank, so the bars can be
    // joined with + in any order.
    const std::string arpAm = "A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5 ";
    const std::string arpF = "F4:0.5 A4:0.5 C5:0.5 F5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5 ";
    const std::string arpG = "G4:0.5 B4:0.5 D5:0.5 G5:0.5 F#5:0.5 D5:0.5 B4:0.5 D5:0.5 ";
    const std::string arpE = "E4:0.5 G#4:0.5 B4:0.5 E5:0.5 D5:0.5 B4:0.5 G#4:0.5 B4:0.5 ";
    seq.line(arpAm + arpAm + arpF + arpG + arpAm + arpAm + arpF + arpE, 0, pluck(Shape::Square, 0.05));
    // Each repeated group lasts 2 beats, so a count of 4 is two bars and a count of 2 is one. The
    // sixteen groups follow the chords of the pad below over 32 beats.
    seq.line(repeat("A2:0.5 A2:0.5 A3:0.5 A2:0.5", 4) + repeat("F2:0.5 F2:0.5 F3:0.5 F2:0.5", 2) +
                 repeat("G2:0.5 G2:0.5 G3:0.5 G2:0.5", 2) + repeat("A2:0.5 A2:0.5 A3:0.5 A2:0.5", 4) +
                 repeat("F2:0.5 F2:0.5 F3:0.5 F2:0.5", 2) + repeat("E2:0.5 E2:0.5 E3:0.5 E2:0.5", 2),
             0, bass(Shape::Saw, 0.22, 700), 0.8);
    seq.line("A3+C4+E4:8 A3+C4+F4:4 B3+D4+G4:4 A3+C4+E4:8 A3+C4+F4:4 G#3+B3+E4:4", 0,
             pad(Shape::Saw, 0.04, 1100), 1.0);
    seq.line("A5:2 C6:2 B5:2 A5:2 F5:2 A5:2 G5:2 B5:2 A5:2 E6:2 C6:2 A5:2 F5:2 A5:2 G#5:4", 0,
             lead(Shape::Square, 0.08));
    // The hi-hat runs in quarter beats, so it needs sixteen characters for the bar that the kick
    // and snare fill with eight.
    for (int bar = 0; bar < 8; ++bar)
    {
        seq.drums("x.x.x.x.", bar * 4, 0.5, Drum::Kick, 0.45);
        seq.drums("..x...x.", bar * 4, 0.5, Drum::Snare, 0.25);
        seq.drums("xxxxxxxxxxxxxxxx", bar * 4, 0.25, Drum::HiHat, 0.05);
    }
    // A fill over the last two beats, at 30, 30.5, 31 and 31.5, that leads back to the start of
    // the loop. It comes on top of the regular snare, which also hits at 31.
    seq.drums("xxxx", 30, 0.5, Drum::Snare, 0.2);
}

// A short fanfare that settles on a long major chord.
void victory(Sequencer& seq)
{
    Tone brass = lead(Shape::Saw, 0.12);
    brass.lowpass = 2400;
    seq.line(
        "G4:0.5 C5:0.5 E5:0.5 G5:1.5 E5:0.5 G5:0.5 A5:1 G5:0.5 F5:0.5 E5:1 D5:1 "
        "C5:0.5 E5:0.5 G5:0.5 C6:4.5",
        0, brass, 0.95);
    // Pad and bass rest for 1.5 beats while the melody plays its three pickup notes alone. Their
    // final chord starts at 1.5 + 2.5 + 2 + 2 = beat 8 and ends at 13.5, within the 14 beats of
    // the table.
    seq.line("-:1.5 C4+E4+G4:2.5 A3+C4+F4:2 B3+D4+G4:2 C4+E4+G4+C5:5.5", 0, pad(Shape::Triangle, 0.1, 0),
             1.0);
    seq.line("-:1.5 C3:2.5 F2:2 G2:2 C3:5.5", 0, bass(Shape::Triangle, 0.3, 0), 0.95);
    seq.drums("x.x.xxxx", 0, 0.25, Drum::Snare, 0.2);
    // Kick and snare together mark beat 8, where the melody's last rise and the long final chord
    // begin.
    seq.hit(Drum::Kick, 8, 0.6);
    seq.hit(Drum::Snare, 8, 0.3);
}

// A slow falling line in A minor.
void defeat(Sequencer& seq)
{
    // A darker lead than the one in victory(): a lower lowpass and a deeper vibrato.
    Tone horn = lead(Shape::Saw, 0.12);
    horn.lowpass = 1300;
    horn.vibratoDepth = 0.2;
    seq.line("E5:1 D5:1 C5:1 B4:1 A4:1 G#4:1 A4:2", 0, horn, 0.95);
    seq.line("A3+C4+E4:2 F3+A3+C4:2 D3+F3+A3:1 E3+G#3+B3:1 A3+C4+E4:2", 0, pad(Shape::Triangle, 0.1, 0), 1.0);
    seq.line("A2:2 F2:2 D2:1 E2:1 A2:2", 0, bass(Shape::Sine, 0.3, 0), 0.95);
}

// kPieces fills these fields by position, so their order matters. `beats` has to cover the longest
// line of `draw`, because the wave's length is computed from it and not from the notes.
struct Piece
{
    const char* name;
    double bpm;
    int beats;
    double tail;  // seconds after the last beat; loops have none
    void (*draw)(Sequencer&);
};

// Loops last exactly their bars; the pieces that end ring out over a tail.
const Piece kPieces[] = {
    {"mainmenu", 120, 32, 0, mainMenu},  {"map", 96, 16, 0, map},
    {"gamepeace", 80, 16, 0, gamePeace}, {"gamebattle", 140, 32, 0, gameBattle},
    {"victory", 120, 14, 1.0, victory},  {"defeat", 60, 8, 0.5, defeat},
};

}  // namespace

// Names come in table order, and each can be passed to make().
std::vector<std::string> MusicLoops::names()
{
    std::vector<std::string> result;
    for (const Piece& p : kPieces)
        result.push_back(p.name);
    return result;
}

std::optional<Wave> MusicLoops::make(const std::string& name)
{
    for (const Piece& p : kPieces)
        if (name == p.name)
        {
            // A tail of 0 is also what marks a loop. The exact comparison works because the table
            // holds a literal 0.
            const bool loops = p.tail == 0;
            // Beats become seconds: "mainmenu" lasts 32 * 60 / 120 = 16 s, and "victory" 14 * 60 /
            // 120 + 1 = 8 s with its tail.
            Wave wave(p.beats * 60.0 / p.bpm + p.tail);
            // The sequencer keeps a reference to `wave`, so drawing fills this very object, and
            // `loops` decides whether its sounds wrap.
            Sequencer seq(wave, p.bpm, loops);
            p.draw(seq);
            // A dotted-eighth echo gives the dry oscillators a little room.
            wave.echo(0.75 * 60.0 / p.bpm, 0.22f, loops);
            // Normalizing comes last because the echo still changes the peaks. The volumes in the
            // pieces thus set the balance between voices, not the final loudness.
            wave.normalize(0.8f);
            return wave;
        }
    return std::nullopt;
}

}  // namespace art
