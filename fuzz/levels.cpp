// The level list loader and the slide grids of the levels it accepts.
#include "FuzzSupport.h"
#include "Game/Level/LevelFile.h"
#include "Game/Level/LevelUtil.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = LevelFile::Parse(FuzzSupport::Text(data, size), "levels.json");
    for (const auto& level : result.levels) {
        const auto grid = LevelUtil::GetMovingDirection(*level);
        if (grid && grid->Width() != level->columns) __builtin_trap();
    }
    return 0;
}
