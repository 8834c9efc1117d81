// The command line: the input is split into words at NUL bytes.
#include "App/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const auto result = App::ParseCommandLine(args);
    if (result.ok == !result.error.empty()) __builtin_trap(); // an error always says why, success never does
    if (result.ok) {
        const auto& o = result.options;
        if (o.frames < 1 || !(o.fixedDt > 0.0) || o.fixedDt > 1.0 || o.width < 1 || o.height < 1) __builtin_trap();
        // A folder option that is given never means "the default".
        for (const auto& a : args) {
            if ((a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) && o.dataDir.empty()) __builtin_trap();
            if ((a == "--assets" || a.rfind("--assets=", 0) == 0) && o.assetsDir.empty()) __builtin_trap();
        }
    }
    return 0;
}
