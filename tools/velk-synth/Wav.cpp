/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples, and writes it
 * out in one go. The Put helpers emit the low byte first by shifting, so the result does not
 * depend on the machine's byte order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {

namespace {

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t Sample(float s) {
    // 1.0 becomes 32767 and 0.5 becomes 16384; the clamp stops louder samples from wrapping round
    // to the opposite sign.
    long v = std::lround(static_cast<double>(s) * 32767.0);
    v = std::clamp(v, -32768L, 32767L);
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
}

} // namespace

bool WriteWav(const std::string& path, const Bus& bus, bool mono) {
    const std::uint16_t channels = mono ? 1 : 2;
    const std::uint32_t frames = static_cast<std::uint32_t>(bus.Frames());
    const std::uint32_t dataBytes = frames * channels * 2u;
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, kRate);
    Put32(out, kRate * channels * 2u);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        Put16(out, Sample(bus.left[i]));
        if (!mono) Put16(out, Sample(bus.right[i]));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace synth
