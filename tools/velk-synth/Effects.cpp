/*
 * Builds four short one-shot sounds from synthesised tones and noise and returns them as a list.
 * Each is mixed at the centre of its own non-wrapping bus, faded at the end and then normalised;
 * all but the short click also pass through the reverb before the fade. Normalising comes last
 * because the earlier steps change the peak. The noise generators have fixed seeds, so every run
 * draws the same numbers.
 */
#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

std::size_t FramesOf(double seconds) { return static_cast<std::size_t>(std::ceil(seconds * kRate)); }

// A small struck bell: a few partials, the higher ones dying faster.
Mono Chime(double freq, double length) {
    struct Partial {
        double ratio, amp, decay;
    };
    // The 4.16 ratio lies off the harmonic series, which gives the strike its metallic edge.
    const std::array<Partial, 4> partials{{{1.0, 1.0, 4.5}, {2.0, 0.35, 7.0}, {3.0, 0.12, 10.0}, {4.16, 0.05, 14.0}}};
    Mono out(FramesOf(length), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (const Partial& p : partials)
            s += p.amp * std::exp(-t * p.decay) * std::sin(2.0 * kPi * freq * p.ratio * t);
        double attack = std::min(1.0, t / 0.002);
        out[i] = static_cast<float>(attack * s);
    }
    return out;
}

// A soft buzzing tone: a few harmonics falling off quickly, doubled slightly out of tune.
Mono Buzz(double freq, double held, double glide) {
    Adsr env{0.015, 0.08, 0.7, 0.12};
    Mono out(FramesOf(env.Length(held)), 0.0f);
    double phaseA = 0.0, phaseB = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Glide is the fraction of pitch lost by the end of the release: 0.03 takes E3 from 164.8
        // Hz down to about 159.9.
        double f = freq * (1.0 - glide * std::min(1.0, t / env.Length(held)));
        // The phase is summed step by step because f changes; computing it as f times t would bend
        // the pitch wrongly.
        phaseA += 2.0 * kPi * f / kRate;
        phaseB += 2.0 * kPi * f * 1.006 / kRate;
        double s = 0.0;
        for (int n = 1; n <= 10; ++n) {
            double amp = 1.0 / std::pow(n, 1.6);
            s += amp * (std::sin(n * phaseA) + std::sin(n * phaseB));
        }
        out[i] = static_cast<float>(0.5 * env.Level(t, held) * s);
    }
    // Two gentle filters in series cut the upper harmonics more steeply than either alone.
    OnePoleLowpass(out, 1200.0);
    OnePoleLowpass(out, 2400.0);
    return out;
}

Sound SuccessCouple() {
    Bus bus(FramesOf(1.1), false);
    bus.Add(Chime(NoteFrequency("C6"), 0.9), 0.0, 0.8, 0.0);
    bus.Add(Chime(NoteFrequency("G6"), 0.9), 0.09, 0.9, 0.0);
    Reverb(bus, 0.45, 0.5, 0.6, false);
    // The fade starts at 0.85 s, so the points where the chimes' buffers stop, 0.9 and 0.99 s,
    // both lie inside it.
    FadeEnds(bus, 0.0, 0.25);
    Normalise(bus, -3.0);
    return {"SuccessCouple", std::move(bus), true};
}

Sound FailCouple() {
    Bus bus(FramesOf(0.75), false);
    bus.Add(Buzz(NoteFrequency("A3"), 0.13, 0.0), 0.0, 0.8, 0.0);
    // Starts at 0.17 s while the first buzz is still in its release, which ends at 0.25 s, so the
    // two notes join without a gap.
    bus.Add(Buzz(NoteFrequency("E3"), 0.2, 0.03), 0.17, 0.9, 0.0);
    Reverb(bus, 0.3, 0.6, 0.35, false);
    FadeEnds(bus, 0.0, 0.15);
    Normalise(bus, -4.0);
    return {"FailCouple", std::move(bus), true};
}

Sound Choose() {
    Bus bus(FramesOf(0.09), false);
    Mono tick(FramesOf(0.09), 0.0f);
    Rng rng(0xC1C);
    double phase = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < tick.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A quick downward blip with a breath of noise on its front edge.
        double f = 1300.0 + 600.0 * std::exp(-t / 0.006);
        // The pitch starts at 1900 Hz and settles towards 1300, passing about 1521 after 6 ms.
        phase += 2.0 * kPi * f / kRate;
        double attack = std::min(1.0, t / 0.0007);
        double blip = attack * std::exp(-t * 95.0) * std::sin(phase);
        noise += 0.35 * (rng.Bipolar() - noise);
        double breath = 0.25 * attack * std::exp(-t * 600.0) * noise;
        tick[i] = static_cast<float>(blip + breath);
    }
    bus.Add(tick, 0.0, 1.0, 0.0);
    FadeEnds(bus, 0.0, 0.02);
    Normalise(bus, -6.0);
    return {"Choose", std::move(bus), true};
}

Sound Swap() {
    const double length = 0.55;
    const double sweep = 0.36;
    Bus bus(FramesOf(length), false);
    Mono whoosh(FramesOf(sweep), 0.0f);
    Rng rng(0x5A9);
    // White noise through a band-pass whose centre climbs: air moving past.
    double low = 0.0, band = 0.0;
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / sweep;
        // Climbs from 500 to 3500 Hz by equal ratios, so halfway through it is at about 1323 Hz
        // rather than 2000.
        double centre = 500.0 * std::pow(7.0, u);
        double f = 2.0 * std::sin(kPi * centre / kRate);
        double q = 0.7;
        double in = rng.Bipolar();
        // The order matters: low uses the previous band, high uses the new low, and band then uses
        // the new high. Both carry over between samples.
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        double env = std::sin(kPi * u);
        // The squared sine is zero at the start and nearly zero at the end, so the whoosh swells
        // and dies without a click.
        whoosh[i] = static_cast<float>(0.35 * env * env * band);
    }
    bus.Add(whoosh, 0.0, 1.0, 0.0);
    const std::array<const char*, 3> arpeggio{"E6", "G6", "C7"};
    for (std::size_t k = 0; k < arpeggio.size(); ++k) {
        Mono note = MusicBox(NoteFrequency(arpeggio[k]), 0.3);
        note.resize(std::min(note.size(), FramesOf(length)));
        bus.Add(note, 0.04 + 0.06 * static_cast<double>(k), 1.0, 0.0);
    }
    Reverb(bus, 0.35, 0.5, 0.4, false);
    // The music box notes are still ringing when the bus ends, the first at over a third of its
    // level, so this fade is what closes them.
    FadeEnds(bus, 0.0, 0.2);
    Normalise(bus, -3.0);
    return {"Swap", std::move(bus), true};
}

} // namespace

std::vector<Sound> MakeEffects() {
    std::vector<Sound> sounds;
    sounds.push_back(SuccessCouple());
    sounds.push_back(FailCouple());
    sounds.push_back(Choose());
    sounds.push_back(Swap());
    return sounds;
}

} // namespace synth
