#pragma once
// Start-up of the engine services in the order the application needs them: data folder, log
// file, instance lock, assets folder, random seed, default store.
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

struct ServicesOptions {
    std::string dataDir;               // --data-dir; empty = the default data folder
    std::string assetsDir;             // --assets; empty = assets/ next to the executable
    std::optional<std::uint32_t> seed; // --seed; none = from the clock
    bool lockDataFolder = true;
    bool logToFile = true;
};

// Returns false, with the reason in *error and in the log, when the game must not run (another
// game holds the data folder, or the folder cannot be created). The lock is held until
// StopServices() or the end of the process.
bool StartServices(const ServicesOptions& options, std::string* error = nullptr);
// Checkpoints and closes the default store, releases the lock, closes the log file.
void StopServices();

} // namespace Engine
