// The ad layer's settings file and its command-line options.
#include "FuzzSupport.h"
#include "Platform/Ads/AdsSettings.h"

#include <vector>

using Platform::Ads::AdsOverrides;
using Platform::Ads::AdsSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        AdsSettings settings;
        (void)settings.ReadJson(FuzzSupport::Text(data + 1, size - 1));
        return 0;
    }
    // Words split at NUL bytes, as the command line gives them.
    std::vector<std::string> args(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const std::size_t before = args.size();
    AdsOverrides overrides;
    std::string error;
    if (AdsSettings::TakeCommandLine(args, overrides, &error)) {
        if (args.size() > before) __builtin_trap(); // options are only ever taken out
        AdsSettings settings;
        settings.Apply(overrides);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
