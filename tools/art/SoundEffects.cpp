/*
 * Synthesises short sound effects from a fixed table of recipes. make() finds a recipe by name,
 * creates a Wave of the recipe's length, lets its drawing function render layers of tones and
 * noise into it, and normalises last. The volumes inside a drawing function therefore set the
 * balance between layers, while the recipe's peak sets the final level. Drawing functions share
 * nothing but the Wave they are handed, and build on a few helpers. Tone times are in seconds,
 * Sequencer positions in beats. names() reads the same table, so a name it returns can be made.
 */
#include "tools/art/SoundEffects.h"

#include "tools/art/Sequencer.h"
#include "tools/art/Tone.h"

namespace art
{

namespace
{

using Shape = Tone::Shape;
constexpr double kWhite = Wave::kSampleRate;  // noise that changes every sample

// The one place where a hand-built Tone is rendered, so they all pass the same second argument to
// render(). The sequencers in this file are built with false as well.
void play(Wave& w, const Tone& tone)
{
    tone.render(w, false);
}

// A short percussive tone.
void blip(Wave& w, Shape shape, double start, double length, double from, double to, double volume)
{
    // Decay and release are fractions of the length, so short and long blips fade in the same
    // proportion: 0.04 s gives a decay of about 0.013 s and a release of 0.01 s. Equal `from` and
    // `to` hold the pitch still.
    play(w, Tone{.shape = shape,
                 .start = start,
                 .length = length,
                 .frequency = from,
                 .frequencyEnd = to,
                 .volume = volume,
                 .decay = length / 3,
                 .sustain = 0,
                 .release = length / 4,
                 .duty = 0.3});
}

// A mechanical click: a noise tick with a metallic edge.
void click(Wave& w, double start, double volume)
{
    // The highpass removes the body of the noise and leaves a thin tick. Only the volume varies
    // between callers; the timing is fixed at 0.02 s.
    play(w, Tone{.shape = Shape::Noise,
                 .start = start,
                 .length = 0.02,
                 .frequency = kWhite,
                 .volume = volume,
                 .attack = 0.0005,
                 .decay = 0.004,
                 .sustain = 0,
                 .release = 0.004,
                 .highpass = 1500});
    // The edge follows the click's volume at 30 %, so a louder click keeps the same character.
    blip(w, Shape::Square, start, 0.01, 3200, 2600, volume * 0.3);
}

// A blast: a falling low thump under a noise burst that darkens; `size` 1 is a small explosion.
void boom(Wave& w, double start, double size)
{
    // `size` stretches length and decay but not pitch, volume or release, so a bigger blast is
    // longer and not deeper. At 1.8 the thump lasts 0.63 s.
    play(w, Tone{.start = start,
                 .length = 0.35 * size,
                 .frequency = 140,
                 .frequencyEnd = 38,
                 .volume = 0.9,
                 .decay = 0.1 * size,
                 .sustain = 0,
                 .release = 0.1});
    // The noise outlasts the thump, 0.5 s against 0.35 s at size 1, so it decides how long the
    // recipe must be: size 1.8 needs 0.9 s.
    play(w, Tone{.shape = Shape::Noise,
                 .start = start,
                 .length = 0.5 * size,
                 .frequency = 7000,
                 .frequencyEnd = 500,
                 .volume = 0.8,
                 .attack = 0.002,
                 .decay = 0.13 * size,
                 .sustain = 0,
                 .release = 0.15,
                 .lowpass = 3500,
                 .lowpassEnd = 250});
}

// Notes one after another, each ringing `ring` seconds.
void arpeggio(Wave& w, Shape shape, const char* notes, double start, double step, double ring, double volume)
{
    // This tempo makes one beat last exactly `step` seconds, so a note written with ":1" takes one
    // step. A step of 0.05 gives 1200 beats a minute.
    Sequencer seq(w, 60.0 / step, false);
    Tone voice{.shape = shape,
               .volume = volume,
               .attack = 0.003,
               .decay = ring / 2.5,
               .sustain = 0,
               .release = ring / 3,
               .duty = 0.25};
    // Start and ring are divided by the step to turn seconds into beats. With start 0.42, step
    // 0.05 and ring 0.25 the line begins at beat 8.4 and each one-beat note rings for 5 beats,
    // over the notes that follow it.
    seq.line(notes, start / step, voice, ring / step);
}

// The falling square gives the click its pitch, and the shorter noise tick on the same instant
// sharpens its start.
void uiClick(Wave& w)
{
    blip(w, Shape::Square, 0, 0.04, 1500, 900, 0.5);
    click(w, 0, 0.3);
}

// The second, higher blip starts 0.02 s in, while the first still has 0.03 s to run, so the two
// are heard as one rising sound.
void uiClick2(Wave& w)
{
    blip(w, Shape::Triangle, 0, 0.05, 2000, 1400, 0.6);
    blip(w, Shape::Triangle, 0.02, 0.05, 2600, 2000, 0.4);
}

void building(Wave& w)
{
    // Three knocks 0.14 s apart. The closing notes come in at 0.42, where a fourth knock would
    // fall, so a change to the spacing has to move them too.
    for (double t : {0.0, 0.14, 0.28})
    {
        play(w, Tone{.shape = Shape::Noise,
                     .start = t,
                     .length = 0.08,
                     .frequency = 3000,
                     .volume = 0.6,
                     .decay = 0.025,
                     .sustain = 0,
                     .lowpass = 1800});
        // A low falling sine under each noise burst gives the knock its weight.
        blip(w, Shape::Sine, t, 0.1, 230, 110, 0.8);
    }
    // B6 starts at 0.47 and rings for 0.25 s, ending at 0.72, which is the full length of the
    // recipe.
    arpeggio(w, Shape::Sine, "E6:1 B6:1", 0.42, 0.05, 0.25, 0.35);
}

void clearing(Wave& w)
{
    // The lowpass closes from 5000 to 600 over the noise, so the sweep darkens as it fades.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.45,
                 .frequency = kWhite,
                 .volume = 0.6,
                 .attack = 0.03,
                 .decay = 0.2,
                 .sustain = 0.2,
                 .release = 0.1,
                 .lowpass = 5000,
                 .lowpassEnd = 600});
    // The chime enters before the noise has ended at 0.45; its last note starts at 0.42 and rings
    // until 0.57.
    arpeggio(w, Shape::Sine, "C7:1 E7:1 G7:1", 0.3, 0.06, 0.15, 0.22);
}

void shopOpen(Wave& w)
{
    arpeggio(w, Shape::Triangle, "C5:1 E5:1 G5:1 C6:1", 0, 0.08, 0.18, 0.5);
    // The same chord an octave higher, at 0.06 against 0.5, adds brightness without being heard as
    // a second tune.
    arpeggio(w, Shape::Square, "C6:1 E6:1 G6:1 C7:1", 0, 0.08, 0.1, 0.06);
}

// The triangle line of shopOpen played backwards with the same timing, so the two sounds make a
// pair.
void shopClose(Wave& w)
{
    arpeggio(w, Shape::Triangle, "C6:1 G5:1 E5:1 C5:1", 0, 0.08, 0.18, 0.5);
}

void buying(Wave& w)
{
    // The first of two pitches, about B5 and then E6. It lasts 0.09 s and the second starts at
    // 0.08, so no gap opens between them.
    blip(w, Shape::Square, 0, 0.09, 988, 988, 0.35);
    play(w, Tone{.shape = Shape::Square,
                 .start = 0.08,
                 .length = 0.45,
                 .frequency = 1319,
                 .volume = 0.35,
                 .decay = 0.15,
                 .sustain = 0,
                 .release = 0.1,
                 .duty = 0.5,
                 .lowpass = 5000});
    // High noise starting together with the second pitch adds a metallic shimmer to it.
    play(w, Tone{.shape = Shape::Noise,
                 .start = 0.08,
                 .length = 0.3,
                 .frequency = kWhite,
                 .volume = 0.12,
                 .decay = 0.1,
                 .sustain = 0,
                 .highpass = 6000});
}

void upgrade(Wave& w)
{
    // The saw climbs two octaves, from 200 to 800. Its decay of 1 s is far longer than the tone,
    // so the level has not settled when the chord takes over.
    play(w, Tone{.shape = Shape::Saw,
                 .length = 0.35,
                 .frequency = 200,
                 .frequencyEnd = 800,
                 .volume = 0.3,
                 .attack = 0.02,
                 .decay = 1,
                 .lowpass = 2000});
    // One chord, not a run: the plus signs join four notes in a single beat. The start of 0.35 is
    // where the sweep ends, and with ring equal to step the chord lasts its whole beat, until
    // 0.85.
    arpeggio(w, Shape::Triangle, "C5+E5+G5+C6:1", 0.35, 0.5, 0.5, 0.28);
}

// Kept very short, with nothing running past 0.02 s, so that ticks can follow each other closely.
void rouletteTick(Wave& w)
{
    click(w, 0, 0.6);
    blip(w, Shape::Sine, 0, 0.015, 2500, 2500, 0.3);
}

void tada(Wave& w)
{
    // At 150 beats a minute a beat is 0.4 s, so the three beats of the line fill the 1.2 s of the
    // recipe.
    Sequencer seq(w, 150, false);
    Tone brass{.shape = Shape::Saw,
               .volume = 0.22,
               .attack = 0.02,
               .decay = 0.4,
               .sustain = 0.6,
               .release = 0.3,
               .vibratoRate = 5,
               .vibratoDepth = 0.12,
               .lowpass = 2500};
    seq.line("G4:0.5 C5:0.5 C4+E4+G4+C5:2", 0, brass, 0.95);
    // Beat 1 is where the two half-beat notes end and the long chord begins, so the snare lands on
    // the chord.
    seq.hit(Sequencer::Drum::Snare, 1, 0.4);
}

// Turning on falls from A5 to E5 and turning off rises back. The recipe table wraps each case in a
// lambda because a recipe's function takes only the Wave.
void pause(Wave& w, bool on)
{
    arpeggio(w, Shape::Triangle, on ? "A5:1 E5:1" : "E5:1 A5:1", 0, 0.1, 0.12, 0.5);
}

void towerSelling(Wave& w)
{
    arpeggio(w, Shape::Sine, "E7:1 D7:1 C7:1 A6:1 G6:1", 0, 0.07, 0.15, 0.35);
    // The same five-note descent an octave lower and much quieter, with shorter notes, gives each
    // step a firmer start.
    arpeggio(w, Shape::Square, "E6:1 D6:1 C6:1 A5:1 G5:1", 0, 0.07, 0.08, 0.06);
    // The slow attack of 0.1 s lets the first note stand alone before the rustle swells under the
    // run.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.4,
                 .frequency = kWhite,
                 .volume = 0.15,
                 .attack = 0.1,
                 .decay = 0.2,
                 .sustain = 0,
                 .lowpass = 4000,
                 .lowpassEnd = 1000});
}

// A single falling tone with no second layer; it drops by more than an octave, from 400 to 180.
void upgradeCancel(Wave& w)
{
    play(w, Tone{.shape = Shape::Square,
                 .length = 0.3,
                 .frequency = 400,
                 .frequencyEnd = 180,
                 .volume = 0.4,
                 .decay = 0.15,
                 .sustain = 0.3,
                 .release = 0.08,
                 .lowpass = 1500});
}

void moneyAdd(Wave& w)
{
    // About G6, then C7 from 0.05 s. The first blip lasts 0.06 s, so the two overlap by 0.01 s.
    blip(w, Shape::Sine, 0, 0.06, 1568, 1568, 0.45);
    play(w, Tone{.start = 0.05,
                 .length = 0.22,
                 .frequency = 2093,
                 .volume = 0.45,
                 .decay = 0.08,
                 .sustain = 0,
                 .release = 0.05});
    // A faint square on the same pitch and start as the second tone lends it overtones, and dies
    // away sooner.
    play(w, Tone{.shape = Shape::Square,
                 .start = 0.05,
                 .length = 0.12,
                 .frequency = 2093,
                 .volume = 0.05,
                 .decay = 0.04,
                 .sustain = 0,
                 .duty = 0.25});
}

void crystalAdd(Wave& w)
{
    // Notes enter 0.05 s apart but ring for 0.3 s, so from 0.15 s on all four sound together as a
    // chord.
    arpeggio(w, Shape::Sine, "E6:1 G#6:1 B6:1 E7:1", 0, 0.05, 0.3, 0.3);
    play(w, Tone{.shape = Shape::Noise,
                 .start = 0.1,
                 .length = 0.4,
                 .frequency = 9000,
                 .volume = 0.08,
                 .attack = 0.05,
                 .decay = 0.15,
                 .sustain = 0,
                 .highpass = 7000});
}

void win(Wave& w)
{
    // At 160 beats a minute a beat is 0.375 s, and the four beats of the tune take the recipe's
    // 1.5 s. Lengthening a line means lengthening the recipe.
    Sequencer seq(w, 160, false);
    Tone lead{.shape = Shape::Square,
              .volume = 0.2,
              .attack = 0.01,
              .decay = 0.3,
              .sustain = 0.7,
              .release = 0.2,
              .duty = 0.25,
              .vibratoRate = 6,
              .vibratoDepth = 0.1,
              .lowpass = 4000};
    // Three notes of 0.333 make a triplet that fills the first beat, so the long G5 falls on beat
    // 1 with the chord and the snare.
    seq.line("G4:0.333 C5:0.333 E5:0.333 G5:1 E5:0.5 G5:1.5", 0, lead, 0.92);
    Tone pad{.shape = Shape::Saw,
             .volume = 0.12,
             .attack = 0.03,
             .decay = 0.5,
             .sustain = 0.6,
             .release = 0.3,
             .lowpass = 2000};
    // The pad rests for one beat under the triplet, then changes chord at beat 2.5, where the bass
    // returns to C3 and the kick strikes.
    seq.line("-:1 C4+E4+G4:1.5 C4+E4+G4+C5:1.5", 0, pad, 1.0);
    seq.line("C3:1 G2:1.5 C3:1.5", 0, Tone{.shape = Shape::Triangle, .volume = 0.35, .release = 0.1});
    seq.hit(Sequencer::Drum::Snare, 1, 0.3);
    seq.hit(Sequencer::Drum::Kick, 2.5, 0.6);
}

void fail(Wave& w)
{
    // A beat is 0.5 s here, so three beats fill the 1.5 s of the recipe.
    Sequencer seq(w, 120, false);
    Tone trombone{.shape = Shape::Saw,
                  .volume = 0.3,
                  .attack = 0.03,
                  .decay = 0.3,
                  .sustain = 0.7,
                  .release = 0.15,
                  .vibratoRate = 5,
                  .vibratoDepth = 0.25,
                  .lowpass = 1400};
    // Four notes falling by semitones, the last one held; the vibrato is deeper than in the win
    // tune, which makes it wobble.
    seq.line("G4:0.5 F#4:0.5 F4:0.5 E4:1.5", 0, trombone, 0.95);
    // The rest of 1.5 beats brings the low fifth in exactly under the held E4.
    seq.line("-:1.5 C3+G3:1.5", 0,
             Tone{.shape = Shape::Triangle, .volume = 0.2, .decay = 0.6, .release = 0.4});
}

void statisticAppearance(Wave& w)
{
    // The attack takes 0.2 of the 0.35 s while the lowpass opens from 300 to 6000, so the noise
    // swells and brightens towards its end.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.35,
                 .frequency = kWhite,
                 .volume = 0.45,
                 .attack = 0.2,
                 .decay = 0.5,
                 .release = 0.12,
                 .lowpass = 300,
                 .lowpassEnd = 6000});
    // A quiet rising tone with the same length, attack and release as the noise, so the two swell
    // as one.
    play(w, Tone{.length = 0.35,
                 .frequency = 400,
                 .frequencyEnd = 1200,
                 .volume = 0.15,
                 .attack = 0.2,
                 .release = 0.12});
}

// A rising chirp of 0.07 s, short enough to repeat for successive lines of text.
void appearanceText(Wave& w)
{
    blip(w, Shape::Sine, 0, 0.07, 900, 1300, 0.5);
}

void appearanceImage(Wave& w)
{
    blip(w, Shape::Triangle, 0, 0.14, 300, 900, 0.5);
    // A brief noise tap marks the start, since a rising triangle alone begins softly.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.03,
                 .frequency = kWhite,
                 .volume = 0.3,
                 .decay = 0.01,
                 .sustain = 0,
                 .lowpass = 2000});
}

void gameStart(Wave& w)
{
    // A beat is about 0.46 s, so the 2.5 beats of the call take 1.15 s of the recipe's 1.2.
    Sequencer seq(w, 130, false);
    Tone horn{.shape = Shape::Saw,
              .volume = 0.28,
              .attack = 0.03,
              .decay = 0.4,
              .sustain = 0.7,
              .release = 0.2,
              .vibratoRate = 5,
              .vibratoDepth = 0.1,
              .lowpass = 2200};
    seq.line("G4:0.5 C5:0.5 G5:1.5", 0, horn, 0.95);
    // Four steps of a quarter beat span the first beat, so the roll leads up to beat 1, where the
    // kick and the high G5 come together.
    seq.drums("xxx.", 0, 0.25, Sequencer::Drum::Snare, 0.3);
    seq.hit(Sequencer::Drum::Kick, 1, 0.8);
}

void ackackShoot(Wave& w)
{
    // Shots start every 0.055 s and last 0.045 s, which leaves a gap of 0.01 s that keeps them
    // distinct. The last ends at 0.155, inside the recipe's 0.17.
    for (double t : {0.0, 0.055, 0.11})
    {
        play(w, Tone{.shape = Shape::Noise,
                     .start = t,
                     .length = 0.045,
                     .frequency = 8000,
                     .volume = 0.7,
                     .attack = 0.001,
                     .decay = 0.012,
                     .sustain = 0,
                     .release = 0.01,
                     .lowpass = 4000});
        blip(w, Shape::Sine, t, 0.045, 180, 90, 0.6);
    }
}

void ackackHit(Wave& w)
{
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.06,
                 .frequency = kWhite,
                 .volume = 0.6,
                 .decay = 0.02,
                 .sustain = 0,
                 .lowpass = 3000});
    // The ping starts 0.01 s after the noise so that the impact is heard first.
    blip(w, Shape::Triangle, 0.01, 0.07, 1400, 500, 0.3);
}

void flaregunShoot(Wave& w)
{
    // The shot itself. The hiss and whistle below start at 0.03, before it ends at 0.05, so the
    // flare seems to leave with the bang.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.05,
                 .frequency = kWhite,
                 .volume = 0.8,
                 .decay = 0.015,
                 .sustain = 0,
                 .lowpass = 2500});
    play(w, Tone{.shape = Shape::Noise,
                 .start = 0.03,
                 .length = 0.38,
                 .frequency = kWhite,
                 .volume = 0.35,
                 .attack = 0.02,
                 .decay = 0.15,
                 .sustain = 0.2,
                 .release = 0.1,
                 .lowpass = 8000,
                 .highpass = 2000});
    // A rising whistle with the timing of the hiss. Both end at 0.41, just inside the recipe's
    // 0.42.
    play(w, Tone{.start = 0.03,
                 .length = 0.38,
                 .frequency = 600,
                 .frequencyEnd = 1400,
                 .volume = 0.15,
                 .attack = 0.05,
                 .release = 0.15});
}

// Two clicks 0.12 s apart, the second slightly louder, suggest a part pulled back and locked.
void flaregunCocking(Wave& w)
{
    click(w, 0, 0.8);
    click(w, 0.12, 0.9);
}

void flaregunRelax(Wave& w)
{
    click(w, 0, 0.5);
    play(w, Tone{.shape = Shape::Noise,
                 .start = 0.02,
                 .length = 0.09,
                 .frequency = kWhite,
                 .volume = 0.2,
                 .decay = 0.04,
                 .sustain = 0,
                 .lowpass = 1500});
}

void firegunShoot(Wave& w)
{
    // Low, slowly swelling noise forms the roar; the high sustain of 0.6 holds it up for most of
    // the 0.65 s.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.65,
                 .frequency = kWhite,
                 .volume = 0.9,
                 .attack = 0.05,
                 .decay = 0.3,
                 .sustain = 0.6,
                 .release = 0.2,
                 .lowpass = 900,
                 .lowpassEnd = 500});
    // At a frequency of 90 the noise changes far more slowly than kWhite, which makes it crackle,
    // and the highpass keeps it clear of the roar.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.6,
                 .frequency = 90,
                 .volume = 0.25,
                 .attack = 0.05,
                 .release = 0.2,
                 .lowpass = 2500,
                 .highpass = 800});
}

void teslaShoot(Wave& w)
{
    // A fast, very deep vibrato makes the buzz jump about like an arc. Its depth of 7 compares
    // with 0.1 to 0.4 elsewhere in these effects.
    play(w, Tone{.shape = Shape::Saw,
                 .length = 0.35,
                 .frequency = 90,
                 .volume = 0.45,
                 .decay = 0.12,
                 .sustain = 0.2,
                 .release = 0.08,
                 .vibratoRate = 31,
                 .vibratoDepth = 7,
                 .lowpass = 5000});
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.3,
                 .frequency = 2200,
                 .volume = 0.35,
                 .decay = 0.1,
                 .sustain = 0.1,
                 .release = 0.08,
                 .highpass = 1000});
    blip(w, Shape::Square, 0, 0.2, 1200, 200, 0.15);
}

// The hum drops an octave, from 120 to 60, over the full 0.42 s of the recipe.
void teslaRelax(Wave& w)
{
    play(w, Tone{.shape = Shape::Saw,
                 .length = 0.42,
                 .frequency = 120,
                 .frequencyEnd = 60,
                 .volume = 0.4,
                 .attack = 0.02,
                 .decay = 0.2,
                 .sustain = 0,
                 .release = 0.1,
                 .vibratoRate = 8,
                 .vibratoDepth = 0.3,
                 .lowpass = 800});
}

void laserShoot(Wave& w)
{
    play(w, Tone{.shape = Shape::Square,
                 .length = 0.25,
                 .frequency = 1800,
                 .frequencyEnd = 250,
                 .volume = 0.4,
                 .decay = 0.1,
                 .sustain = 0.2,
                 .release = 0.06,
                 .duty = 0.3,
                 .lowpass = 6000});
    // A sine falling from a higher start doubles the square's drop and softens its edge.
    blip(w, Shape::Sine, 0, 0.2, 2400, 400, 0.2);
}

void laserCharge(Wave& w)
{
    // The attack takes 0.6 of the 0.8 s, so loudness and pitch build together, and the short
    // release cuts the sound off near its top.
    play(w, Tone{.length = 0.8,
                 .frequency = 200,
                 .frequencyEnd = 1600,
                 .volume = 0.45,
                 .attack = 0.6,
                 .decay = 1,
                 .release = 0.05,
                 .vibratoRate = 12,
                 .vibratoDepth = 0.4});
    // An octave below the main tone at both ends of the glide, 100 to 800 under 200 to 1600, so
    // the layers rise together.
    play(w, Tone{.shape = Shape::Square,
                 .length = 0.8,
                 .frequency = 100,
                 .frequencyEnd = 800,
                 .volume = 0.12,
                 .attack = 0.6,
                 .release = 0.05,
                 .duty = 0.2,
                 .lowpass = 1500});
}

void laserCocking(Wave& w)
{
    click(w, 0, 0.7);
    blip(w, Shape::Sine, 0.05, 0.1, 800, 1600, 0.35);
}

void laserRelax(Wave& w)
{
    play(w, Tone{.length = 0.28,
                 .frequency = 900,
                 .frequencyEnd = 300,
                 .volume = 0.4,
                 .decay = 0.1,
                 .sustain = 0.2,
                 .release = 0.08});
}

// The lowpass falls from 10000 to 4000 but stays above the highpass at 3000, so the hiss narrows
// without closing entirely.
void nitrogenShoot(Wave& w)
{
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.5,
                 .frequency = kWhite,
                 .volume = 0.6,
                 .attack = 0.03,
                 .decay = 0.25,
                 .sustain = 0.3,
                 .release = 0.12,
                 .lowpass = 10000,
                 .lowpassEnd = 4000,
                 .highpass = 3000});
}

void howitzerShoot(Wave& w)
{
    // The boom starts low and dull; this crack of 0.03 s gives the shot a sharp front.
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.03,
                 .frequency = kWhite,
                 .volume = 0.7,
                 .decay = 0.01,
                 .sustain = 0,
                 .highpass = 1000});
    boom(w, 0, 1.8);
}

void rocketHit(Wave& w)
{
    boom(w, 0, 1.1);
}

// Turning on rises and turning off falls, the opposite of pause.
void fastMode(Wave& w, bool on)
{
    arpeggio(w, Shape::Square, on ? "E5:1 B5:1" : "B5:1 E5:1", 0, 0.08, 0.1, 0.3);
}

void selectTower(Wave& w)
{
    blip(w, Shape::Triangle, 0, 0.1, 520, 480, 0.6);
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.02,
                 .frequency = kWhite,
                 .volume = 0.3,
                 .decay = 0.006,
                 .sustain = 0,
                 .lowpass = 2500});
}

void garageYes(Wave& w)
{
    // A ring of 0.4 s against steps of 0.05 s lets the four notes pile up into a chord, the last
    // ending at 0.55.
    arpeggio(w, Shape::Triangle, "G5:1 B5:1 D6:1 G6:1", 0, 0.05, 0.4, 0.35);
}

void garageCancel(Wave& w)
{
    play(w, Tone{.shape = Shape::Square,
                 .length = 0.12,
                 .frequency = 330,
                 .volume = 0.3,
                 .decay = 0.1,
                 .sustain = 0.5,
                 .release = 0.03,
                 .lowpass = 1500});
    // About B3 after E4, a fourth lower. The first tone ends at 0.12, so a gap of 0.02 s separates
    // the two.
    play(w, Tone{.shape = Shape::Square,
                 .start = 0.14,
                 .length = 0.18,
                 .frequency = 247,
                 .volume = 0.3,
                 .decay = 0.1,
                 .sustain = 0.5,
                 .release = 0.06,
                 .lowpass = 1500});
}

void playerDamage(Wave& w)
{
    // A low falling thud carries the hit, with a buzz and a short noise burst layered on the same
    // start.
    blip(w, Shape::Sine, 0, 0.25, 120, 50, 0.9);
    play(w, Tone{.shape = Shape::Square,
                 .length = 0.3,
                 .frequency = 110,
                 .volume = 0.25,
                 .decay = 0.2,
                 .sustain = 0.3,
                 .release = 0.08,
                 .lowpass = 800});
    play(w, Tone{.shape = Shape::Noise,
                 .length = 0.1,
                 .frequency = 5000,
                 .volume = 0.4,
                 .decay = 0.03,
                 .sustain = 0,
                 .lowpass = 2000});
}

// One effect. The drawing function is a plain pointer, so a lambda used here must capture nothing.
struct Recipe
{
    // Both the lookup key and, in td_sfxgen, the file name, so its spelling and case matter.
    const char* name;
    // Length of the Wave in seconds, fixed before drawing starts.
    double seconds;
    // Passed to normalize() after drawing, whatever volumes the layers used.
    float peak;
    void (*draw)(Wave&);
};

const Recipe kRecipes[] = {
    {"Building", 0.72, 0.85f, building},
    {"Clearing", 0.6, 0.8f, clearing},
    {"Click_2", 0.08, 0.7f, uiClick2},
    {"Click", 0.06, 0.7f, uiClick},
    {"Shop_Open", 0.5, 0.75f, shopOpen},
    {"Shop_Close", 0.45, 0.75f, shopClose},
    {"Buying", 0.6, 0.8f, buying},
    {"Upgrade_01", 0.9, 0.8f, upgrade},
    {"rouletteTick", 0.05, 0.6f, rouletteTick},
    {"Tada", 1.2, 0.85f, tada},
    {"game_pause_on", 0.25, 0.7f, [](Wave& w) { pause(w, true); }},
    {"game_pause_off", 0.25, 0.7f, [](Wave& w) { pause(w, false); }},
    {"game_tower_selling", 0.6, 0.8f, towerSelling},
    {"game_tower_upgrade_cancel", 0.32, 0.75f, upgradeCancel},
    {"game_money_add", 0.3, 0.75f, moneyAdd},
    {"game_crystal_add", 0.6, 0.75f, crystalAdd},
    {"game_win", 1.5, 0.85f, win},
    {"game_fail", 1.5, 0.85f, fail},
    {"statistic_appearance", 0.4, 0.7f, statisticAppearance},
    {"appearance_text", 0.08, 0.6f, appearanceText},
    {"appearance_image", 0.18, 0.7f, appearanceImage},
    {"game_start", 1.2, 0.85f, gameStart},
    {"ackack_shoot", 0.17, 0.8f, ackackShoot},
    {"ackack_bullet_hit", 0.1, 0.7f, ackackHit},
    {"flaregun_shoot", 0.42, 0.8f, flaregunShoot},
    {"flaregun_racket_hit", 0.6, 0.85f, rocketHit},
    {"flaregun_cocking", 0.16, 0.7f, flaregunCocking},
    {"flaregun_relax", 0.12, 0.6f, flaregunRelax},
    {"firegun_shoot", 0.66, 0.8f, firegunShoot},
    {"tesla_shoot", 0.36, 0.8f, teslaShoot},
    {"tesla_relax", 0.42, 0.7f, teslaRelax},
    {"laser_shoot", 0.26, 0.75f, laserShoot},
    {"laser_charge", 0.8, 0.7f, laserCharge},
    {"laser_cocking", 0.16, 0.7f, laserCocking},
    {"laser_relax", 0.28, 0.65f, laserRelax},
    {"nitrogen_shoot", 0.5, 0.75f, nitrogenShoot},
    {"howitzer_shoot", 0.95, 0.9f, howitzerShoot},
    {"game_fastmode_on", 0.2, 0.7f, [](Wave& w) { fastMode(w, true); }},
    {"game_fastmode_off", 0.2, 0.7f, [](Wave& w) { fastMode(w, false); }},
    {"game_select_tower", 0.11, 0.7f, selectTower},
    {"garage_upgrade_yes", 0.6, 0.75f, garageYes},
    {"garage_upgrade_cancel", 0.34, 0.7f, garageCancel},
    {"game_player_damage", 0.4, 0.85f, playerDamage},
};

}  // namespace

std::vector<std::string> SoundEffects::names()
{
    std::vector<std::string> result;
    for (const Recipe& r : kRecipes)
        result.push_back(r.name);
    return result;
}

std::optional<Wave> SoundEffects::make(const std::string& name)
{
    // A plain search, exact and case-sensitive. td_sfxgen uses the result without checking it,
    // which holds because its names come from the same table.
    for (const Recipe& r : kRecipes)
        if (name == r.name)
        {
            Wave wave(r.seconds);
            r.draw(wave);
            // Must follow the drawing, as the level is known only once all layers are mixed.
            wave.normalize(r.peak);
            return wave;
        }
    return std::nullopt;
}

}  // namespace art
