#pragma once
#include "Dsp.h"

#include <string>

namespace synth {

// Writes the bus as 16-bit PCM at kRate: one channel when `mono` (the left side), else two.
// Samples are rounded and clamped; returns false when the file cannot be written.
bool WriteWav(const std::string& path, const Bus& bus, bool mono);

} // namespace synth
