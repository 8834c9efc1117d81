#pragma once
// The user's data folder: stored games, the log file, screenshots, the instance lock.
// $XDG_DATA_HOME/velk, else ~/.local/share/velk; the command line (--data-dir) can point it
// elsewhere, and tests always do.
#include <string>

namespace Engine {

class DataFolder {
public:
    // Where the folder is when nothing overrides it (not created).
    static std::string defaultPath();

    // Overrides the folder for the rest of the run; empty goes back to the default.
    static void SetPath(const std::string& path);

    // The folder in use (override or default); not created by this call.
    static std::string path();

    // Creates the folder (and its parents) when missing. Logs and returns false on failure.
    static bool Ensure();

    // Path of a file inside the folder ("velk.log" -> "<folder>/velk.log").
    static std::string FilePath(const std::string& name);

    // Creates the folder and sends the engine log to <folder>/<name> as well as standard error.
    static bool StartLogFile(const std::string& name = "velk.log");
};

} // namespace Engine
