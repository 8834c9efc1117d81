/*
 * Finds files by relative name under two root folders, assets first and generated second, and also
 * reads files by plain path. A lookup by name goes through CheckName, Locate and ReadPath, and a
 * failed read is logged here. ReadTextFile and ReadJsonFile skip the roots, report through
 * FileReadError and leave logging to the caller. The roots are worked out again at each lookup
 * from the overrides or the executable's folder, so a changed override takes effect at the next
 * call.
 */
#include "Engine/Services/Resources.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace Engine {
namespace {

struct Roots {
    std::string assets;
    std::string generated;
};

// The overrides live in a function-local static, so they exist as soon as anything asks for them,
// whatever the order in which static objects are initialised.
Roots& Overrides() {
    static Roots r;
    return r;
}

// The order here is the priority: Locate stops at the first root that has the file.
std::vector<std::string> SearchRoots() { return {Resources::assetsFolder(), Resources::generatedFolder()}; }

// The file for a valid name in the first root that has it, or "".
std::string Locate(const std::string& name) {
    std::error_code ec;
    // If "levels/a.json" is in both roots, the assets copy hides the generated one. The error_code
    // overload does not throw, so a path that cannot be examined counts as not found and the next
    // root is tried.
    for (const std::string& root : SearchRoots()) {
        const std::string path = root + "/" + name;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return {};
}

bool CheckName(const std::string& name) {
    if (Resources::IsValidName(name)) return true;
    Log::Error("Resources: refused the name \"" + name + "\" (names are relative paths inside the assets)");
    return false;
}

std::string Missing(const std::string& name) {
    return "Resources: no asset \"" + name + "\" in " + Resources::assetsFolder() + " or " +
           Resources::generatedFolder();
}

// The whole file; why says what went wrong when nothing comes back.
template <class Container> std::optional<Container> ReadPath(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eofbit, which is normal here; only badbit means that the
    // data may be cut short.
    if (in.bad()) {
        why = "read error in " + path;
        return std::nullopt;
    }
    return data;
}

template <class Container> std::optional<Container> ReadFile(const std::string& name) {
    if (!CheckName(name)) return std::nullopt;
    const std::string path = Locate(name);
    if (path.empty()) {
        Log::Error(Missing(name));
        return std::nullopt;
    }
    std::string why;
    auto data = ReadPath<Container>(path, why);
    if (!data) Log::Error("Resources: " + why);
    return data;
}

} // namespace

std::string Resources::executableFolder() {
#ifdef __EMSCRIPTEN__
    // A page has no executable file: its data package is mounted here.
    return "/velk";
#else
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the current directory stands in for the executable's folder, and
    // the default roots are then looked for under it.
    if (ec || exe.empty()) return fs::current_path(ec).string();
    return exe.parent_path().string();
#endif
}

namespace {
// Where an installed bin/velk finds its data (FHS: <prefix>/share/velk).
std::string InstalledDataFolder(const std::string& exeFolder) {
    // "/usr/bin" gives the parent "/usr" and so "/usr/share/velk".
    return (fs::path(exeFolder).parent_path() / "share" / "velk").string();
}
} // namespace

std::string Resources::DefaultAssetsFolder(const std::string& exeFolder) {
    std::error_code ec;
    const std::string local = exeFolder + "/assets";
    if (fs::is_directory(local, ec)) return local;
    const std::string installed = InstalledDataFolder(exeFolder);
    if (fs::is_directory(installed, ec)) return installed;
    // With neither folder present the local path is still returned, so callers get a path that may
    // not exist, and it is the one that Missing puts in the log.
    return local;
}

// Chosen separately from the assets folder, so one of the two may be local while the other comes
// from the installed data.
std::string Resources::DefaultGeneratedFolder(const std::string& exeFolder) {
    std::error_code ec;
    const std::string local = exeFolder + "/generated-assets";
    if (fs::is_directory(local, ec)) return local;
    const std::string installed = InstalledDataFolder(exeFolder) + "/generated-assets";
    if (fs::is_directory(installed, ec)) return installed;
    return local;
}

void Resources::SetAssetsFolder(const std::string& folder) { Overrides().assets = folder; }
std::string Resources::assetsFolder() {
    return Overrides().assets.empty() ? DefaultAssetsFolder(executableFolder()) : Overrides().assets;
}
void Resources::SetGeneratedFolder(const std::string& folder) { Overrides().generated = folder; }
std::string Resources::generatedFolder() {
    return Overrides().generated.empty() ? DefaultGeneratedFolder(executableFolder()) : Overrides().generated;
}

// Splits the name at "/" and compares whole parts: "a/../b" is refused for its middle part, while
// "a..b/c" passes because no part is exactly "..".
bool Resources::IsValidName(const std::string& name) {
    // A NUL is refused because C path functions would stop at it and open a shorter name than the
    // one checked here.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound is inclusive, so a trailing slash gives one last empty part. For "a/" start goes
    // 0, 2, 3, and the loop ends as 3 exceeds the size of 2.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::Exists(const std::string& name) { return IsValidName(name) && !Locate(name).empty(); }

std::string Resources::FullPath(const std::string& name) {
    if (!CheckName(name)) return {};
    std::string path = Locate(name);
    if (path.empty()) Log::Error(Missing(name));
    return path;
}

std::optional<std::string> Resources::ReadText(const std::string& name) { return ReadFile<std::string>(name); }

std::optional<std::string> ReadTextFile(const std::string& path, FileReadError* error, std::size_t maxBytes) {
    FileReadError local;
    FileReadError& e = error ? *error : local;
    // Clears whatever an earlier call left, so a caller may reuse one error object and finds None
    // after a success.
    e = {};
    auto fail = [&](FileProblem problem, std::string reason) -> std::optional<std::string> {
        e.problem = problem;
        e.reason = std::move(reason);
        return std::nullopt;
    };
    // Not blocking on a pipe; the kind is asked of what was opened, so a link cannot be swapped
    // between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later library calls may overwrite errno.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return fail(FileProblem::Missing, "missing");
        return fail(FileProblem::Unreadable, std::string("unreadable (") + std::strerror(err) + ")");
    }
    // Closes the descriptor on each return below, failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(FileProblem::Unreadable, std::string("unreadable (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode))
        return fail(FileProblem::NotRegular,
                    S_ISDIR(st.st_mode) ? "not a regular file (a folder)" : "not a regular file");
    auto tooLarge = [&](const std::string& size) {
        return fail(FileProblem::TooLarge, "too large (" + size + " bytes; at most " + std::to_string(maxBytes) + ")");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge(std::to_string(st.st_size));
    std::string text;
    char buffer[65536];
    // The size from fstat is only a snapshot, and some regular files, such as those in /proc,
    // report 0. The limit is therefore checked again before each block is added.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(FileProblem::Unreadable, std::string("unreadable (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes)
            return tooLarge("more than " + std::to_string(maxBytes)); // grew
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, FileReadError* error, std::size_t maxBytes) {
    FileReadError local;
    FileReadError& e = error ? *error : local;
    std::optional<std::string> text = ReadTextFile(path, &e, maxBytes);
    if (!text) return std::nullopt;
    std::string why;
    nlohmann::json document = ParseJson(*text, why);
    // ParseJson signals failure by a discarded value rather than an exception. A failure to read
    // has already put its own problem and reason in e and returned above.
    if (document.is_discarded()) {
        e.problem = FileProblem::NotJson;
        e.reason = why;
        return std::nullopt;
    }
    return document;
}

std::optional<std::vector<unsigned char>> Resources::ReadBytes(const std::string& name) {
    return ReadFile<std::vector<unsigned char>>(name);
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    // An empty prefix means the roots themselves and must skip the check, because IsValidName
    // refuses empty names.
    if (!prefix.empty() && !CheckName(prefix)) return {};
    // The set both sorts the names and drops the second copy of a file that both roots hold.
    std::set<std::string> names;
    for (const std::string& root : SearchRoots()) {
        std::error_code ec;
        const std::string dir = prefix.empty() ? root : root + "/" + prefix;
        // A root without this folder sets ec and adds nothing. An error midway ends the walk of
        // this root but keeps the names already found.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code, so one entry that cannot be examined is skipped without
            // ending the loop, which tests ec.
            std::error_code fec;
            if (!it->is_regular_file(fec)) continue;
            const std::string file = it->path().filename().string();
            names.insert(prefix.empty() ? file : prefix + "/" + file);
        }
    }
    return {names.begin(), names.end()};
}

} // namespace Engine

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Engine::Resources",
    [] {
        Engine::Resources::SetAssetsFolder("");
        Engine::Resources::SetGeneratedFolder("");
    },
    Engine::ProcessState::Layer::Services);
} // namespace
