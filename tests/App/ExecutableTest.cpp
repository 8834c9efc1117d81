// The velk program itself, started as a user would: what the terminal shows and how it ends.
#include "Engine/Services/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string output; // standard output and error together
};

// Runs velk with the given environment changes and arguments; the shell's timeout ends a run
// that would not stop on its own (exit code 124).
Outcome RunVelk(const std::string& env, const std::string& args) {
    std::string command = "env " + env + " timeout 20 '" VELK_EXECUTABLE "' " + args + " 2>&1";
    Outcome out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.output.append(buf, n);
    int status = ::pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(Executable, WithoutADisplayOrHeadlessItStopsAtOnceAndSaysWhatToDo) {
    EngineTests::TempFolder data;
    Outcome o = RunVelk("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 3) << o.output;
    EXPECT_NE(o.output.find("--headless"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("xvfb-run"), std::string::npos) << o.output;
    EXPECT_TRUE(fs::is_empty(data.Path())) << "it stopped before touching the data folder";
}

TEST(Executable, ANoWindowVideoDriverIsNoDisplayEither) {
    EngineTests::TempFolder data;
    Outcome o = RunVelk("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy", "--data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 3) << o.output;
    EXPECT_NE(o.output.find("'dummy'"), std::string::npos) << o.output;
}

TEST(Executable, OnlyOurOwnLineReportsAMissingSoundCard) {
    EngineTests::TempFolder data;
    // The default audio driver: on a machine without a sound card ALSA is tried and fails.
    Outcome o = RunVelk("-u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen",
                        "--headless --frames 3 --data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("ALSA lib"), std::string::npos) << o.output;
}

TEST(Executable, AMissingAssetsFolderIsRefusedLikeAnyBadOption) {
    EngineTests::TempFolder data;
    Outcome o = RunVelk("SDL_VIDEODRIVER=offscreen",
                        "--headless --frames 3 --assets '" + data.File("no-such-folder") + "' --data-dir '" + data.Path() + "'");
    EXPECT_EQ(o.code, 2) << o.output;
    EXPECT_NE(o.output.find("is not a folder"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("velk --help"), std::string::npos) << o.output;
}

} // namespace
