/*
 * Finds the user's data folder and creates it on request. The one piece of shared state is the
 * override string: path() reads it, and otherwise the environment, afresh on each call, so a path
 * fetched earlier does not follow a later SetPath. FilePath only joins names, so call Ensure
 * before writing there; StartLogFile does so itself.
 */
#include "Engine/Services/DataFolder.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {

// Built on first call, so it is usable even while other static objects are still being
// initialised.
std::string& Override() {
    static std::string path;
    return path;
}

// An empty HOME counts as unset; the password entry comes next, then the working directory.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

} // namespace

std::string DataFolder::defaultPath() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/velk";
    return HomeFolder() + "/.local/share/velk";
}

void DataFolder::SetPath(const std::string& path) { Override() = path; }

std::string DataFolder::path() { return Override().empty() ? defaultPath() : Override(); }

bool DataFolder::Ensure() {
    const std::string path = DataFolder::path();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::Error("Data folder " + path + " cannot be created: " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

std::string DataFolder::FilePath(const std::string& name) { return path() + "/" + name; }

bool DataFolder::StartLogFile(const std::string& name) {
    if (!Ensure()) return false;
    return Log::SetFile(FilePath(name));
}

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Engine::DataFolder", [] { Engine::DataFolder::SetPath(""); }, Engine::ProcessState::Layer::Services);
} // namespace
