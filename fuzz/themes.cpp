// The tile theme loader.
#include "FuzzSupport.h"
#include "Game/Grid/Entities/CellTheme.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Parse must cope with any bytes, valid JSON or not; a crash or sanitizer report during the
    // call is the failure signal.
    const auto result = CellThemeStyle::Parse(FuzzSupport::Text(data, size), "themes.json");
    (void)result.styles.size();
    return 0;
}
