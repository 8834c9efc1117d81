/*
 * Turns note names into frequencies, renders single notes as mono float buffers, and mixes and
 * finishes them on a stereo bus. Sound flows one way: an instrument returns a buffer, Bus::Add
 * places it by time, gain and pan, then echo, reverb, fades and peak scaling rewrite the bus in
 * place. Times are in seconds and become frames through kRate. Pad and Pluck draw from an Rng the
 * caller passes by reference, so the order of those calls changes the samples they produce.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace synth {

// The shifts never turn a nonzero state into zero, and the constructor replaces a zero seed, so
// the generator cannot stick at zero. The multiplication scrambles the returned value and is not
// fed back into the state.
std::uint64_t Rng::Next() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the largest result
// is still below 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Bipolar() { return Uniform() * 2.0 - 1.0; }

// Expects a capital letter, an optional # or b, then octave digits; a minus sign is refused. "A4"
// gives (4 + 1) * 12 + 9 = 69 and "Bb3" gives 48 + 10 = 58. An accidental may cross the octave:
// "Cb4" is 59, the same as "B3".
int NoteNumber(const std::string& name) {
    if (name.size() < 2) throw std::runtime_error("bad note name: " + name);
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note name: " + name);
    int semitone = kSemitone[letter - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // "C#" passes the length check at the top but has no octave digit left, so it is caught here.
    if (pos >= name.size()) throw std::runtime_error("bad note name: " + name);
    int octave = 0;
    for (; pos < name.size(); ++pos) {
        if (name[pos] < '0' || name[pos] > '9') throw std::runtime_error("bad note name: " + name);
        octave = octave * 10 + (name[pos] - '0');
    }
    return (octave + 1) * 12 + semitone;
}

// Note 69 is A4 and 12 steps double the frequency, so 57 gives 220 Hz. Fractional notes fall
// between the semitones.
double MidiFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double NoteFrequency(const std::string& name) { return MidiFrequency(NoteNumber(name)); }

// Both t and held are seconds from the note's start. The release starts from the level reached at
// held, even in mid-attack: with Pad's 0.9 s attack, a note held for 0.45 s is released from 0.5,
// not from the sustain level.
double Adsr::Level(double t, double held) const {
    auto sustained = [this](double u) {
        if (u <= 0.0) return 0.0;
        // The strict comparison means a zero attack never reaches the division; the decay test
        // below works the same way.
        if (u < attack) return 0.5 - 0.5 * std::cos(kPi * u / attack);
        double v = u - attack;
        if (v < decay) {
            double k = 1.0 - v / decay;
            return sustain + (1.0 - sustain) * k * k;
        }
        return sustain;
    };
    if (t < held) return sustained(t);
    double from = sustained(held);
    double r = (t - held) / release;
    if (r >= 1.0) return 0.0;
    double k = 1.0 - r;
    return from * k * k;
}

namespace {

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::ceil(seconds * kRate)); }

} // namespace

// Sums up to 18 sine partials at full level first, then applies envelope and breathing in one last
// pass. The buffer lasts held plus the 1.6 s release.
Mono Pad(double freq, double held, Rng& rng) {
    Adsr env{0.9, 0.6, 0.8, 1.6};
    Mono out(Frames(env.Length(held)), 0.0f);
    // Three slightly detuned voices of soft partials; the slow beating between them is the warmth.
    const std::array<double, 3> detuneCents{-6.0, 0.0, 5.0};
    for (double cents : detuneCents) {
        double f = freq * std::pow(2.0, cents / 1200.0);
        for (int n = 1; n <= 6; ++n) {
            double pf = f * n;
            // Partials rise with n, so the first one too high ends the voice. Skipped partials
            // draw no phase, so the number of values taken from rng depends on freq.
            if (pf > 8000.0) break;
            double amp = 1.0 / std::pow(n, 1.8);
            double phase = rng.Uniform() * 2.0 * kPi;
            double w = 2.0 * kPi * pf / kRate;
            // A rotating phasor instead of a sine per sample: the pads are most of the music.
            double c = std::cos(phase), s = std::sin(phase);
            const double cw = std::cos(w), sw = std::sin(w);
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] += static_cast<float>(amp * s);
                // Rotates the point (c, s) by one sample's angle. The new cosine waits in nc
                // because the line for s still needs the old c.
                double nc = c * cw - s * sw;
                s = s * cw + c * sw;
                c = nc;
            }
        }
    }
    // Between 0.17 and 0.25 Hz, so one swell takes about 4 to 6 seconds; its depth is 12 percent
    // either way.
    double breathRate = 0.17 + rng.Uniform() * 0.08;
    double breathPhase = rng.Uniform() * 2.0 * kPi;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double breath = 1.0 + 0.12 * std::sin(breathPhase + 2.0 * kPi * breathRate * t);
        out[i] = static_cast<float>(out[i] * env.Level(t, held) * breath / 3.0);
    }
    return out;
}

Mono ElectricPiano(double freq, double held, double velocity) {
    double release = 0.35;
    double length = std::min(held, 3.0) + release;
    Mono out(Frames(length), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A sine modulated by a sine of the same frequency; the index falls as the note rings,
        // so the tone starts bright and mellows.
        double index = (1.4 * std::exp(-t * 2.8) + 0.25) * (0.6 + 0.4 * velocity);
        double mod = std::sin(2.0 * kPi * freq * t);
        double body = std::sin(2.0 * kPi * freq * t + index * mod);
        double tine = 0.10 * std::exp(-t * 14.0) * std::sin(2.0 * kPi * freq * 4.0 * t);
        double attack = std::min(1.0, t / 0.004);
        double decay = std::exp(-t * 1.1);
        double gate = 1.0;
        if (t > held) gate = std::max(0.0, 1.0 - (t - held) / release);
        out[i] = static_cast<float>(velocity * attack * decay * gate * gate * (body + tine));
    }
    return out;
}

Mono MusicBox(double freq, double velocity) {
    double length = 2.6;
    Mono out(Frames(length), 0.0f);
    struct Partial {
        double ratio, amp, decay;
    };
    const std::array<Partial, 4> partials{{{1.0, 1.0, 1.9}, {2.0, 0.22, 3.8}, {3.0, 0.07, 6.0}, {5.4, 0.035, 11.0}}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (const Partial& p : partials) {
            double pf = freq * p.ratio;
            // Keeps high partials away from half the sample rate, above which they would fold back
            // as false tones. At 4000 Hz the 5.4 partial would be 21600 Hz and is left out.
            if (pf > 16000.0) continue;
            s += p.amp * std::exp(-t * p.decay) * std::sin(2.0 * kPi * pf * t);
        }
        double attack = std::min(1.0, t / 0.002);
        // Stays at 1 until the last 0.3 s, then falls in a straight line, so the fixed length does
        // not cut off a ringing note.
        double tail = std::min(1.0, (length - t) / 0.3);
        out[i] = static_cast<float>(velocity * attack * tail * s);
    }
    return out;
}

Mono Pluck(double freq, double velocity, Rng& rng) {
    // A plucked string: a burst of soft noise circulating through a delay line with a gentle
    // averaging filter (Karplus-Strong), tuned with a fractional read.
    double length = 2.4;
    Mono out(Frames(length), 0.0f);
    // The loop length in samples sets the pitch. For 440 Hz it is 100.23, so the burst fills 101
    // samples and the read goes back 99.73; rounding to whole samples would put high notes out of
    // tune.
    double delay = static_cast<double>(kRate) / freq;
    double read = delay - 0.5; // the two-point average adds half a sample
    std::size_t burst = static_cast<std::size_t>(std::ceil(delay));
    double last = 0.0;
    for (std::size_t i = 0; i < burst && i < out.size(); ++i) {
        last = last * 0.55 + rng.Bipolar() * 0.45; // a darker burst gives a softer pluck
        out[i] = static_cast<float>(last);
    }
    double t60 = 1.6;
    // Gain for one trip round the loop, chosen so that the trips made in t60 seconds multiply to
    // 0.001, or -60 dB. At 440 Hz that is about 704 trips at 0.990 each. The averaging makes high
    // partials die sooner.
    double g = std::pow(0.001, delay / (t60 * kRate));
    auto at = [&out](double pos) {
        // Positions before the first sample count as silence. At 441 Hz the first looped sample
        // reads at 0.5 and -0.5, and a negative value must not be converted to an unsigned index.
        if (pos < 0.0) return 0.0;
        std::size_t k = static_cast<std::size_t>(pos);
        double frac = pos - static_cast<double>(k);
        double a = out[k];
        double b = k + 1 < out.size() ? out[k + 1] : 0.0;
        return a + (b - a) * frac;
    };
    for (std::size_t i = burst; i < out.size(); ++i) {
        double pos = static_cast<double>(i) - read;
        // Samples past the burst are still zero, so this sets them. The loop must run forwards,
        // because later samples read the ones written here.
        out[i] += static_cast<float>(g * 0.5 * (at(pos) + at(pos - 1.0)));
    }
    // Remove the burst's offset and fade the end.
    double mean = 0.0;
    for (std::size_t i = 0; i < burst; ++i) mean += out[i];
    mean /= static_cast<double>(burst);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double tail = std::min(1.0, (length - t) / 0.4);
        double attack = std::min(1.0, t / 0.0015);
        double dc = mean * std::exp(-t * 40.0);
        out[i] = static_cast<float>(velocity * attack * tail * (out[i] - dc));
    }
    OnePoleLowpass(out, 5000.0);
    return out;
}

Mono Bass(double freq, double held, double velocity) {
    Adsr env{0.012, 0.35, 0.55, 0.3};
    Mono out(Frames(env.Length(held)), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double w = 2.0 * kPi * freq * t;
        double s = std::sin(w) + 0.28 * std::sin(2.0 * w) + 0.08 * std::sin(3.0 * w);
        out[i] = static_cast<float>(velocity * env.Level(t, held) * s);
    }
    return out;
}

// Mixes on top of what the bus already holds. A centred note gets cos 45° = 0.707 of the gain on
// each side, which keeps its power steady as pan moves. startSeconds must not be negative, since
// it becomes an unsigned frame index.
void Bus::Add(const Mono& note, double startSeconds, double gain, double pan) {
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    float gl = static_cast<float>(gain * std::cos(angle));
    float gr = static_cast<float>(gain * std::sin(angle));
    std::size_t frames = Frames();
    std::size_t start = static_cast<std::size_t>(std::llround(startSeconds * kRate));
    for (std::size_t i = 0; i < note.size(); ++i) {
        std::size_t at = start + i;
        if (at >= frames) {
            // A one-shot bus drops the rest of the note. A wrapping one of 100 frames puts frame
            // 105 at 5, and a note longer than the bus laps over itself.
            if (!_wrap) break;
            at %= frames;
        }
        left[at] += note[i] * gl;
        right[at] += note[i] * gr;
    }
}

// Lines both buses up at frame 0 and stops at the shorter one; nothing wraps here, whatever the
// flag.
void Bus::AddBus(const Bus& other, double gain) {
    std::size_t n = std::min(Frames(), other.Frames());
    for (std::size_t i = 0; i < n; ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

namespace {

// Runs `step(inL, inR, outL, outR)` over the bus; on a wrapping bus the first pass only warms
// the effect's state up with the loop's own end.
template <typename Step> void RunEffect(Bus& bus, bool wrap, Step step) {
    std::size_t n = bus.Frames();
    if (wrap) {
        float l = 0.0f, r = 0.0f;
        // The outputs are thrown away and the bus stays dry, so the second pass hears the same
        // input while the effect's delay lines are already full.
        for (std::size_t i = 0; i < n; ++i) step(bus.left[i], bus.right[i], l, r);
    }
    for (std::size_t i = 0; i < n; ++i) {
        float l = 0.0f, r = 0.0f;
        step(bus.left[i], bus.right[i], l, r);
        bus.left[i] = l;
        bus.right[i] = r;
    }
}

// A delay with a lowpass in its feedback path. The slot is read before it is overwritten, so the
// delay is exactly the buffer size, which must be at least 1. Higher damping dulls each trip more,
// and feedback must stay below 1 for the sound to die away.
class Comb {
public:
    explicit Comb(std::size_t size) : _buffer(size, 0.0f) {}
    float Process(float input, float feedback, float damping) {
        float output = _buffer[_index];
        _store = output * (1.0f - damping) + _store * damping;
        _buffer[_index] = input + _store * feedback;
        if (++_index >= _buffer.size()) _index = 0;
        return output;
    }

private:
    std::vector<float> _buffer;
    std::size_t _index = 0;
    float _store = 0.0f;
};

// Thickens the echoes into a denser tail. A single 1 comes out as -1 at once, 1 after one buffer
// length, then 0.5, 0.25 and so on. The size must be at least 1.
class Allpass {
public:
    explicit Allpass(std::size_t size) : _buffer(size, 0.0f) {}
    float Process(float input) {
        float buffered = _buffer[_index];
        float output = buffered - input;
        _buffer[_index] = input + buffered * 0.5f;
        if (++_index >= _buffer.size()) _index = 0;
        return output;
    }

private:
    std::vector<float> _buffer;
    std::size_t _index = 0;
};

} // namespace

// The delay must round to at least one frame, as the lines are read before the index is checked.
// The wrap argument is separate from the bus's own private flag, so callers must keep the two in
// step.
void PingPongEcho(Bus& bus, double delaySeconds, double feedback, double wet, bool wrap) {
    std::size_t d = static_cast<std::size_t>(std::llround(delaySeconds * kRate));
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    std::size_t index = 0;
    float lowL = 0.0f, lowR = 0.0f;
    const float fb = static_cast<float>(feedback);
    const float w = static_cast<float>(wet);
    RunEffect(bus, wrap, [&](float inL, float inR, float& outL, float& outR) {
        float dl = lineL[index];
        float dr = lineR[index];
        // The repeats lose their top, as echoes do.
        lowL += 0.35f * (dl - lowL);
        lowR += 0.35f * (dr - lowR);
        // Cross the channels so the repeats bounce from side to side.
        lineL[index] = 0.5f * (inL + inR) + lowR * fb;
        // The right line is fed by the left one alone, so repeats start on the left after one
        // delay and reach the right after two.
        lineR[index] = lowL * fb;
        if (++index >= d) index = 0;
        outL = inL + w * dl;
        outR = inR + w * dr;
    });
}

void Reverb(Bus& bus, double roomSize, double damping, double wet, bool wrap) {
    // The classic eight parallel combs and four allpasses per side; the right side's lines are a
    // little longer, which keeps the two sides from sounding alike.
    const std::array<std::size_t, 8> combs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const std::array<std::size_t, 4> allpasses{556, 441, 341, 225};
    const std::size_t spread = 23;
    std::vector<Comb> combL, combR;
    std::vector<Allpass> allL, allR;
    for (std::size_t c : combs) {
        combL.emplace_back(c);
        combR.emplace_back(c + spread);
    }
    for (std::size_t a : allpasses) {
        allL.emplace_back(a);
        allR.emplace_back(a + spread);
    }
    // A roomSize from 0 to 1 maps to a feedback of 0.7 to 0.98, which stays under 1 so that the
    // tail decays.
    const float feedback = static_cast<float>(0.7 + 0.28 * roomSize);
    const float damp = static_cast<float>(damping * 0.4);
    const float w = static_cast<float>(wet);
    RunEffect(bus, wrap, [&](float inL, float inR, float& outL, float& outR) {
        // The combs build up level: at feedback 0.8 each raises a steady input fivefold, and eight
        // are summed. With 1 on both sides, 0.03 * 5 * 8 gives 1.2.
        float input = (inL + inR) * 0.015f;
        float l = 0.0f, r = 0.0f;
        for (std::size_t i = 0; i < combL.size(); ++i) {
            l += combL[i].Process(input, feedback, damp);
            r += combR[i].Process(input, feedback, damp);
        }
        for (std::size_t i = 0; i < allL.size(); ++i) {
            l = allL[i].Process(l);
            r = allR[i].Process(r);
        }
        outL = inL + w * l;
        outR = inR + w * r;
    });
}

void OnePoleLowpass(Mono& signal, double cutoff) {
    // The share of the gap to the input closed per sample; 5000 Hz gives about 0.51. Lower cutoffs
    // give smaller steps and a duller sound.
    double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
    double y = 0.0;
    for (float& s : signal) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

double Peak(const Bus& bus) {
    double peak = 0.0;
    for (float s : bus.left) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    for (float s : bus.right) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

// Raises quiet sounds as well as lowering loud ones. One gain serves both channels, so the stereo
// balance holds; a silent bus is left alone, as there is no peak to divide by.
void Normalise(Bus& bus, double peakDbfs) {
    double peak = Peak(bus);
    if (peak <= 0.0) return;
    double gain = std::pow(10.0, peakDbfs / 20.0) / peak;
    for (float& s : bus.left) s = static_cast<float>(s * gain);
    for (float& s : bus.right) s = static_cast<float>(s * gain);
}

// The very first and last samples are multiplied by 0. A length of 0 skips its loop and so its
// division, and one longer than the bus is cut to fit. Where the fades overlap, both gains apply.
void FadeEnds(Bus& bus, double inSeconds, double outSeconds) {
    std::size_t n = bus.Frames();
    std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * kRate));
    std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * kRate));
    for (std::size_t i = 0; i < in; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(in);
        bus.left[i] *= g;
        bus.right[i] *= g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(out);
        bus.left[n - 1 - i] *= g;
        bus.right[n - 1 - i] *= g;
    }
}

} // namespace synth
