#pragma once
#include "Dsp.h"

#include <string>
#include <vector>

namespace synth {

struct Sound {
    std::string name; // file name without extension
    Bus bus;
    bool mono;
};

// The game's short effects: "SuccessCouple", "FailCouple", "Choose", "Swap".
std::vector<Sound> MakeEffects();
// The background music, three calm loops "bg1", "bg2", "bg3" that repeat without a seam.
std::vector<Sound> MakeMusic();

} // namespace synth
