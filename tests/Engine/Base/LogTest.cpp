/*
 * Checks that lines logged while a LogCapture is in scope reach both the capture, which is
 * searched by type and text fragment, and the log file. The file is read back after the capture
 * has ended, and its folder, named after the process id, is removed last.
 */
#include "Engine/Base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(Log, CaptureSeesLinesByTypeAndFileGetsThem) {
    fs::path dir = fs::temp_directory_path() / ("velk-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "velk.log";
    ASSERT_TRUE(Engine::Log::SetFile(file.string()));
    {
        Engine::LogCapture capture;
        Engine::Log::Info("hello");
        Engine::Log::Error("broken thing");
        EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "broken"));
        // The text was logged, but as an error: type and text must match together.
        EXPECT_FALSE(capture.Contains(Engine::LogType::Info, "broken"));
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    Engine::Log::SetFile("");
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("[info] hello"), std::string::npos);
    EXPECT_NE(all.str().find("[error] broken thing"), std::string::npos);
    fs::remove_all(dir);
}
