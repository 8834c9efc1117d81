#pragma once
// The app's resources: files found by relative name under the assets folder (assets/ next to the
// executable, or the folder given with --assets) and then under generated-assets/ next to the
// executable (what the build synthesises). Names are relative paths with "/" ("levels/a.json");
// names that are absolute or climb out with ".." are refused with a logged error.
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Resources {
public:
    // The folder holding the running executable.
    static std::string ExecutableFolder();

    // Replaces the assets root (--assets); empty goes back to <executable folder>/assets.
    static void SetAssetsFolder(const std::string& folder);
    static std::string AssetsFolder();
    // Replaces the generated root; empty goes back to <executable folder>/generated-assets.
    static void SetGeneratedFolder(const std::string& folder);
    static std::string GeneratedFolder();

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

} // namespace Engine
