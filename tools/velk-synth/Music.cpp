/*
 * Composes three looping songs from note text and renders them to stereo buses. MakeSong parses
 * chord and melody strings into a Song and checks that both cover the same number of beats. Each
 * Bg function then fills pad, melody and rhythm buses of the song's exact length, and Finish adds
 * echo and reverb, mixes and levels them. One seeded Rng runs through pads, melody and rhythm in
 * that order, so moving or adding a draw changes the draws that follow it.
 */
#include "Sounds.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

// Notes are numbers in semitones, so adding 12 raises one by an octave, as the songs do for bass
// and plucks.
struct Chord {
    int bass = 0;
    std::vector<int> tones;
};

// "C2|C4 E4 G4": the bass note, then the chord's voicing.
Chord ParseChord(const std::string& text) {
    Chord chord;
    std::size_t bar = text.find('|');
    if (bar == std::string::npos) throw std::runtime_error("chord without bass: " + text);
    chord.bass = NoteNumber(text.substr(0, bar));
    // A string ending in the bar, such as "C2|", gives an empty remainder here and fails the tones
    // check below.
    std::istringstream in(text.substr(bar + 1));
    std::string name;
    while (in >> name) chord.tones.push_back(NoteNumber(name));
    if (chord.tones.empty()) throw std::runtime_error("chord without tones: " + text);
    return chord;
}

struct Step {
    int note = -1; // -1: rest
    double beats = 0.0;
};

// "E5:1.5 D5:0.5 r:1": notes (or rests) with their length in beats.
std::vector<Step> ParseMelody(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        std::size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("melody step without length: " + token);
        Step step;
        std::string name = token.substr(0, colon);
        // A rest keeps the default -1, which AddMelody tests before it plays anything.
        if (name != "r") step.note = NoteNumber(name);
        // A length that doesn't begin with a number makes stod throw, while characters after a
        // valid number are ignored.
        step.beats = std::stod(token.substr(colon + 1));
        steps.push_back(step);
    }
    return steps;
}

// MakeSong fills this as an aggregate in field order, so reordering the fields means changing that
// initialiser too.
struct Song {
    double bpm;
    int beatsPerBar;
    std::vector<Chord> bars;
    std::vector<Step> melody;

    // Seconds per beat: 80 bpm gives 0.75 s, hence a 3 s bar in four-four.
    double Beat() const { return 60.0 / bpm; }
    double BarSeconds() const { return Beat() * beatsPerBar; }
    std::size_t Frames() const {
        // Rounded once over the whole song, so fractions of a frame don't add up bar by bar; 16
        // bars of 3 s give 48 * kRate frames.
        return static_cast<std::size_t>(std::llround(BarSeconds() * static_cast<double>(bars.size()) * kRate));
    }
};

Song MakeSong(double bpm, int beatsPerBar, const std::vector<std::string>& progression, int repeats,
              const std::string& melody) {
    Song song{bpm, beatsPerBar, {}, ParseMelody(melody)};
    for (int r = 0; r < repeats; ++r) {
        for (const std::string& chord : progression) song.bars.push_back(ParseChord(chord));
    }
    // Rests count too. Bg1 has 4 chords repeated 4 times, 16 bars of 4 beats, so its melody must
    // total 64. A mistyped length throws here instead of leaving the tune out of step with the
    // chords; the tolerance allows for fractions that binary can't hold exactly.
    double total = 0.0;
    for (const Step& step : song.melody) total += step.beats;
    double expected = static_cast<double>(song.bars.size() * static_cast<std::size_t>(beatsPerBar));
    if (std::fabs(total - expected) > 1e-9) {
        throw std::runtime_error("melody is " + std::to_string(total) + " beats, the song " + std::to_string(expected));
    }
    return song;
}

// A slightly uneven touch, so that repeated notes do not sound stamped out.
double Touch(Rng& rng, double velocity) { return velocity * (0.92 + 0.08 * rng.Uniform()); }

void AddPads(Bus& bus, const Song& song, Rng& rng, double gain) {
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Chord& chord = song.bars[b];
        double start = song.BarSeconds() * static_cast<double>(b);
        for (std::size_t k = 0; k < chord.tones.size(); ++k) {
            // Spreads the voicing evenly from left to right: three tones land at -0.45, 0 and
            // 0.45. A single tone goes to the centre, which also avoids dividing by zero.
            double pan = chord.tones.size() > 1
                             ? -0.45 + 0.9 * static_cast<double>(k) / static_cast<double>(chord.tones.size() - 1)
                             : 0.0;
            // The pad is asked for 0.3 s less than the bar, 2.7 s of 3 s in Bg1, so a bar must
            // last longer than that.
            bus.Add(Pad(MidiFrequency(chord.tones[k]), song.BarSeconds() - 0.3, rng), start, gain, pan);
        }
    }
}

// The voice gets a frequency and the held time in seconds and returns the sound to place; it isn't
// called for rests.
template <typename Voice> void AddMelody(Bus& bus, const Song& song, double gain, Voice voice) {
    double beat = 0.0;
    for (const Step& step : song.melody) {
        if (step.note >= 0)
            bus.Add(voice(MidiFrequency(step.note), step.beats * song.Beat()), beat * song.Beat(), gain, 0.1);
        // Advances for rests as well, since they hold the place of the next note. In Bg1 the
        // second note starts at beat 1.5, which is 1.125 s.
        beat += step.beats;
    }
}

Sound Finish(const std::string& name, Bus pads, Bus melody, Bus rhythm, const Song& song, double echoBeats,
             double reverbWet) {
    // Carries the echo and reverb tails past the end round to the start, so the loop repeats
    // without a seam.
    const bool wrap = true;
    // Echo goes on the melody alone, so it has to come before the mix. Its delay follows the
    // tempo: 0.75 beats in Bg1 is 0.5625 s.
    PingPongEcho(melody, echoBeats * song.Beat(), 0.32, 0.35, wrap);
    Bus mix(song.Frames(), wrap);
    mix.AddBus(pads, 1.0);
    mix.AddBus(melody, 1.0);
    mix.AddBus(rhythm, 1.0);
    Reverb(mix, 0.8, 0.5, reverbWet, wrap);
    // Comes last because summing the buses and adding reverb both change the level.
    Normalise(mix, -3.0);
    return {name, std::move(mix), false};
}

// C major, 80 beats a minute: a warm pad, an electric piano tune, a round bass and soft plucks.
Sound Bg1() {
    // Double spaces and line ends only mark bars for the reader. The space closing each literal
    // matters, though: without it "r:1" and "E5:1.5" would join, and stod would read "1E5" as
    // 100000 beats.
    Song song = MakeSong(80.0, 4, {"C2|C4 E4 G4", "A1|A3 C4 E4", "F1|F3 A3 C4", "G1|G3 B3 D4"}, 4,
                         "E5:1.5 D5:0.5 C5:1 G4:1  A4:1.5 C5:0.5 E5:2  F5:1 E5:1 C5:1 A4:1  D5:3 r:1 "
                         "E5:1.5 G5:0.5 E5:1 C5:1  C5:1 E5:1 A5:2  A5:1 G5:1 F5:1 A4:1  B4:2 D5:2 "
                         "G5:2 E5:1 G5:1  A5:1.5 G5:0.5 E5:2  F5:1 A5:1 C6:1 A5:1  G5:3 r:1 "
                         "E5:1 D5:1 C5:1 E5:1  A4:2 C5:2  F5:1.5 E5:0.5 D5:1 C5:1  D5:2 B4:1 G4:1");
    Rng rng(101);
    const std::size_t frames = song.Frames();
    Bus pads(frames, true), melody(frames, true), rhythm(frames, true);
    AddPads(pads, song, rng, 0.09);
    // Notes are held for 92% of their written length: 1.5 beats, 1.125 s, become 1.035 s.
    AddMelody(melody, song, 0.30,
              [&rng](double f, double held) { return ElectricPiano(f, held * 0.92, Touch(rng, 0.85)); });
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Chord& chord = song.bars[b];
        double bar = song.BarSeconds() * static_cast<double>(b);
        double bass = MidiFrequency(chord.bass + 12);
        rhythm.Add(Bass(bass, 1.7 * song.Beat(), Touch(rng, 0.9)), bar, 0.26, 0.0);
        rhythm.Add(Bass(bass, 1.7 * song.Beat(), Touch(rng, 0.65)), bar + 2.0 * song.Beat(), 0.26, 0.0);
        if (b < 4) continue; // the plucks join after the first phrase
        const int pattern[4] = {0, 1, 2, 1};
        for (int q = 0; q < 4; ++q) {
            // The pattern rocks up and back through the first three tones; the modulo keeps the
            // index valid for a shorter chord.
            int tone = chord.tones[static_cast<std::size_t>(pattern[q]) % chord.tones.size()] + 12;
            // Plucks fall halfway between beats, alternating left and right.
            rhythm.Add(Pluck(MidiFrequency(tone), Touch(rng, 0.5), rng), bar + (q + 0.5) * song.Beat(), 0.16,
                       q % 2 ? 0.35 : -0.35);
        }
    }
    return Finish("bg1", std::move(pads), std::move(melody), std::move(rhythm), song, 0.75, 0.9);
}

// D major, 70 beats a minute: harp arpeggios under a sparse music-box tune, a deep bass.
Sound Bg2() {
    Song song = MakeSong(70.0, 4, {"D2|D3 A3 C#4 F#4", "B1|B2 F#3 A3 D4", "G1|G2 D3 F#3 B3", "A1|A2 E3 A3 C#4"}, 3,
                         "F#5:3 E5:1  D5:2 B4:2  D5:1.5 E5:0.5 F#5:2  E5:4 "
                         "A5:3 F#5:1  E5:2 D5:1 B4:1  B4:1 D5:1 G5:2  F#5:2 E5:2 "
                         "r:2 A4:1 D5:1  F#5:2 E5:1 D5:1  B4:2 D5:1 E5:1  C#5:2 E5:2");
    Rng rng(202);
    const std::size_t frames = song.Frames();
    Bus pads(frames, true), melody(frames, true), rhythm(frames, true);
    AddPads(pads, song, rng, 0.06);
    // The music box ignores the held time, so a written length only sets when the next note
    // begins.
    AddMelody(melody, song, 0.42, [&rng](double f, double) { return MusicBox(f, Touch(rng, 0.8)); });
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Chord& chord = song.bars[b];
        double bar = song.BarSeconds() * static_cast<double>(b);
        rhythm.Add(Bass(MidiFrequency(chord.bass + 12), 3.6 * song.Beat(), Touch(rng, 0.75)), bar, 0.24, 0.0);
        // Up through the chord and its octave, then back down, in eighths.
        std::vector<int> harp = chord.tones;
        // A fifth entry for index 4 of the order below. ParseChord rejects chords without tones,
        // so the first one exists.
        harp.push_back(chord.tones[0] + 12);
        const std::size_t order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int e = 0; e < 8; ++e) {
            int tone = harp[order[e] % harp.size()] + 12;
            // Pan follows the position in the pattern, from -0.5 at index 0 to 0.5 at index 4.
            double pan = -0.5 + static_cast<double>(order[e]) * 0.25;
            rhythm.Add(Pluck(MidiFrequency(tone), Touch(rng, e == 0 ? 0.6 : 0.45), rng), bar + e * 0.5 * song.Beat(),
                       0.17, pan);
        }
    }
    return Finish("bg2", std::move(pads), std::move(melody), std::move(rhythm), song, 1.5, 1.1);
}

// A minor waltz, 96 beats a minute: bass on the one, soft piano chords on two and three, a
// music-box tune over a quiet pad.
Sound Bg3() {
    // All 24 bars are written out, so the progression runs once and the melody must total 72
    // beats.
    Song song = MakeSong(
        96.0, 3, {"A1|A3 C4 E4",  "F1|F3 A3 C4",  "C2|G3 C4 E4", "G1|G3 B3 D4",  "A1|A3 C4 E4", "D2|F3 A3 D4",
                  "E1|G#3 B3 E4", "E1|G#3 B3 D4", "F1|F3 A3 C4", "G1|G3 B3 D4",  "E2|G3 B3 E4", "A1|A3 C4 E4",
                  "D2|F3 A3 D4",  "G1|G3 B3 D4",  "C2|G3 C4 E4", "E1|G#3 B3 E4", "A1|A3 C4 E4", "F1|F3 A3 C4",
                  "C2|G3 C4 E4",  "G1|G3 B3 D4",  "D2|F3 A3 D4", "E1|G#3 B3 E4", "A1|A3 C4 E4", "E1|G#3 B3 D4"},
        1,
        "E5:2 A5:1  C6:2 A5:1  G5:2 E5:1  D5:3  C5:1 E5:1 A5:1  F5:2 D5:1  B4:1 E5:1 G#5:1  B5:2 r:1 "
        "A5:2 G5:1  F5:1 D5:1 B4:1  G5:2 E5:1  E5:1 A5:2  F5:2 A5:1  G5:1 F5:1 D5:1  E5:2 C5:1  B4:2 G#4:1 "
        "A4:1 C5:1 E5:1  A5:2 F5:1  G5:1 E5:1 C5:1  D5:2 B4:1  D5:1 F5:1 A5:1  G#5:2 B5:1  A5:3  G#4:1 B4:1 D5:1");
    Rng rng(303);
    const std::size_t frames = song.Frames();
    Bus pads(frames, true), melody(frames, true), rhythm(frames, true);
    AddPads(pads, song, rng, 0.05);
    AddMelody(melody, song, 0.40, [&rng](double f, double) { return MusicBox(f, Touch(rng, 0.85)); });
    for (std::size_t b = 0; b < song.bars.size(); ++b) {
        const Chord& chord = song.bars[b];
        double bar = song.BarSeconds() * static_cast<double>(b);
        rhythm.Add(Bass(MidiFrequency(chord.bass + 12), 0.9 * song.Beat(), Touch(rng, 0.9)), bar, 0.28, 0.0);
        // Counted from zero, so 1 and 2 are the second and third beats; the bass has the first.
        for (int beat = 1; beat <= 2; ++beat) {
            for (std::size_t k = 0; k < chord.tones.size(); ++k) {
                double pan = -0.3 + 0.3 * static_cast<double>(k);
                rhythm.Add(ElectricPiano(MidiFrequency(chord.tones[k]), 0.45 * song.Beat(), Touch(rng, 0.35)),
                           bar + beat * song.Beat(), 0.07, pan);
            }
        }
    }
    return Finish("bg3", std::move(pads), std::move(melody), std::move(rhythm), song, 0.75, 1.0);
}

} // namespace

// An exception from any song leaves through here, and main builds the full list before writing, so
// a bad score stops the run with no WAV written.
std::vector<Sound> MakeMusic() {
    std::vector<Sound> music;
    music.push_back(Bg1());
    music.push_back(Bg2());
    music.push_back(Bg3());
    return music;
}

} // namespace synth
