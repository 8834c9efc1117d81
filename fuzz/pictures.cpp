// The picture list loader.
#include "FuzzSupport.h"
#include "Game/Configs/PictureSet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = PictureSet::Parse(FuzzSupport::Text(data, size), "pictures.json");
    // This must hold for refused text too, since the set is checked whatever the outcome of the
    // parse.
    if (result.set.baseNumberSprites < 1) __builtin_trap();
    return 0;
}
