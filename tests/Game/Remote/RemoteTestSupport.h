#pragma once
// Shared pieces of the remote configuration tests: running the velk-config tool and the openssl
// command in a temp folder.
#include <cstdlib>
#include <string>

#include "Engine/Services/Resources.h"
#include "Support/TempFolder.h"

namespace RemoteTests {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command line with the given standard input; output is kept in files of folder.
inline CommandResult Run(const Support::TempFolder& folder, const std::string& commandLine,
                         const std::string& input = "") {
    const std::string in = folder.File("cmd.in"), out = folder.File("cmd.out"), err = folder.File("cmd.err");
    Support::WriteWholeFile(in, input);
    const int status =
        std::system(("(" + commandLine + ") <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
    CommandResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Support::ReadWholeFile(out);
    r.err = Support::ReadWholeFile(err);
    return r;
}

inline std::string VelkConfig() { return Quote(Engine::Resources::executableFolder() + "/velk-config"); }

} // namespace RemoteTests
