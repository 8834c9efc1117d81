#pragma once
// The app's resources: files found by relative name under the assets folder (assets/ next to the
// executable in a build folder, ../share/velk from an installed bin/, or the folder given with
// --assets) and then under the generated folder (generated-assets/ beside the assets: what the
// build synthesises). Names are relative paths with "/" ("levels/a.json");
// names that are absolute or climb out with ".." are refused with a logged error.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Resources {
public:
    // The folder holding the running executable.
    static std::string executableFolder();

    // Replaces the assets root (--assets); empty goes back to the default below.
    static void SetAssetsFolder(const std::string& folder);
    static std::string assetsFolder();
    // Replaces the generated root; empty goes back to the default below.
    static void SetGeneratedFolder(const std::string& folder);
    static std::string generatedFolder();
    // The defaults for an executable in exeFolder: <exe>/assets when it exists (a build folder),
    // else <exe>/../share/velk when that exists (an installation), else <exe>/assets.
    static std::string DefaultAssetsFolder(const std::string& exeFolder);
    // <exe>/generated-assets when it exists, else generated-assets inside the installed data.
    static std::string DefaultGeneratedFolder(const std::string& exeFolder);

    static bool IsValidName(const std::string& name);

    // Whether a file of that name exists in one of the roots (no log when it does not).
    static bool Exists(const std::string& name);
    // The file's full path in the first root holding it; "" (and a logged error) when none does.
    static std::string FullPath(const std::string& name);
    // The file's contents; nothing (and a logged error) when missing or unreadable.
    static std::optional<std::string> ReadText(const std::string& name);
    static std::optional<std::vector<unsigned char>> ReadBytes(const std::string& name);
    // Names of the regular files directly in a folder of the roots ("" = the roots themselves),
    // merged over both roots, sorted, each as a full resource name ("levels/a.json").
    static std::vector<std::string> List(const std::string& folder);
};

// The most a file of the data folder (a settings file, a key) may hold.
constexpr std::size_t DataFileLimit = 1u << 20;

// What kept a file from being read.
enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable, NotJson };

struct FileReadError {
    FileProblem problem = FileProblem::None;
    std::string reason; // for a log line: "missing", "not a regular file", "too large (...)", ...
};

// A file by its path (not a resource name), whole: a regular file (a link is followed to one) of
// at most maxBytes; a directory, a device, a pipe or a larger file is refused without reading it
// through. Nothing when it cannot be read, with the reason in error. No log line: the caller
// says what the file was for.
std::optional<std::string> ReadTextFile(const std::string& path, FileReadError* error = nullptr,
                                        std::size_t maxBytes = DataFileLimit);

// A JSON document from such a file; nothing, with the reason ("not valid JSON", "nested more
// than 64 levels deep", or why the file could not be read), when there is none.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, FileReadError* error = nullptr,
                                           std::size_t maxBytes = DataFileLimit);

} // namespace Engine
