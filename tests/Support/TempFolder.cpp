/*
 * Makes a uniquely named folder for one object's lifetime and reads and writes whole files in
 * binary, so that bytes come back unchanged.
 */
#include "Support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern itself. If it fails, _path stays
    // empty, and the destructor and Empty then do nothing.
    if (::mkdtemp(pattern.data())) _path = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, removal reports failure without throwing, as a destructor must.
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
}

void TempFolder::Empty() const {
    std::error_code ignored;
    if (_path.empty()) return;
    for (const auto& entry : std::filesystem::directory_iterator(_path, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

std::string AssetsFolder() { return VELK_SOURCE_DIR "/assets"; }

std::string ReadAsset(const std::string& name) { return ReadWholeFile(AssetsFolder() + "/" + name); }

} // namespace Support
