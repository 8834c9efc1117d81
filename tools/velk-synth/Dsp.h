#pragma once
// Small, deterministic building blocks for the game's synthesised sounds: a seeded generator,
// envelopes, a handful of instruments, a stereo bus that can wrap around (for seamless loops),
// an echo and a reverb.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

// xorshift64*: same numbers on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next();
    double Uniform(); // [0, 1)
    double Bipolar(); // [-1, 1)

private:
    std::uint64_t _state;
};

// Note names such as "A4", "C#5", "Bb3" to frequency (A4 = 440 Hz); throws on a bad name.
double NoteFrequency(const std::string& name);
int NoteNumber(const std::string& name);
double MidiFrequency(double note);

// Attack rises along a half cosine, decay falls to the sustain level, release falls to zero
// from wherever the note was when it was let go.
struct Adsr {
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.2;
    double Level(double t, double held) const;
    double Length(double held) const { return held + release; }
};

// Instruments: each renders one mono note, held for `held` seconds, tail included.
Mono Pad(double freq, double held, Rng& rng);
Mono ElectricPiano(double freq, double held, double velocity);
Mono MusicBox(double freq, double velocity);
Mono Pluck(double freq, double velocity, Rng& rng);
Mono Bass(double freq, double held, double velocity);

// A stereo bus of a fixed length. When `wrap` is on, anything written past the end comes round
// to the start, so that a looped file has no seam.
class Bus {
public:
    Bus(std::size_t frames, bool wrap) : left(frames, 0.0f), right(frames, 0.0f), _wrap(wrap) {}
    std::size_t Frames() const { return left.size(); }
    // Equal-power pan, -1 left .. 1 right.
    void Add(const Mono& note, double startSeconds, double gain, double pan);
    void AddBus(const Bus& other, double gain);

    std::vector<float> left;
    std::vector<float> right;

private:
    bool _wrap;
};

// Effects process the bus in place. On a wrapping bus they run over the loop twice and keep the
// second pass, so that the tail of the end sounds over the start exactly as it would in a loop.
void PingPongEcho(Bus& bus, double delaySeconds, double feedback, double wet, bool wrap);
void Reverb(Bus& bus, double roomSize, double damping, double wet, bool wrap);

// Lowpass one-pole over a mono signal (cutoff in Hz).
void OnePoleLowpass(Mono& signal, double cutoff);

double Peak(const Bus& bus);
// Scales the bus so that its peak is at `peakDbfs` (below zero: headroom).
void Normalise(Bus& bus, double peakDbfs);
// Short fades at both ends of a one-shot sound, so it never starts or stops with a click.
void FadeEnds(Bus& bus, double inSeconds, double outSeconds);

} // namespace synth
