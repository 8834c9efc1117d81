// The games-services configuration (leaderboards, achievements, sign-in behaviour).
#include "FuzzSupport.h"
#include "Platform/GamesServices/GamesPlatform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto configuration = Platform::GamesServices::ParseConfiguration(FuzzSupport::Text(data, size), &error);
    if (!configuration && error.empty()) __builtin_trap(); // a refusal always says why
    return 0;
}
