#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end, and the
// small file helpers the tests read and write with.
#include <string>

namespace Support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }
    // Everything in it removed; the folder stays.
    void Empty() const;

private:
    std::string _path;
};

// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& data);
// A file of the game's shipped data (assets/ of the source tree).
std::string ReadAsset(const std::string& name);
// The shipped data folder itself.
std::string AssetsFolder();

} // namespace Support
