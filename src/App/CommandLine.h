#pragma once
// The velk command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct CommandLineOptions {
    bool headless = false;
    int frames = 600;
    double fixedDt = 1.0 / 60.0;
    std::optional<std::uint32_t> seed;
    std::string dataDir;   // empty: the default data folder
    std::string assetsDir; // empty: assets/ next to the executable
    int width = 1280;
    int height = 720;
    bool help = false;
    bool framesGiven = false;   // --frames was given (autoplay otherwise runs until it is done)
    bool fps = false;           // draw the frame-time display
    bool screenshotKey = false; // Space saves a screenshot (instead of picking like Enter)
    bool sizeGiven = false;     // --size was given: it wins over the remembered window for this run
    bool autoplay = false;      // the game plays itself through the real input path
    int levels = 0;             // autoplay: stop after this many cleared levels; 0 = until closed
    std::string style;          // autoplay: "PCClassic", "Timing" or "Quest"; empty = the last played
    std::string mode;           // autoplay: "Easy", "Normal", "Hard" or "Hardcore"; empty = the last played
    bool continueGame = false;  // autoplay: Continue the stored game where the main dialog offers it
    bool acceptOffers = true;   // autoplay: watch the rewarded ad an offer proposes (false: decline it)
};

struct CommandLineResult {
    bool ok = true;
    std::string error; // one line, without the program name
    CommandLineOptions options;
};

// args excludes the program name. Options take "--name value" or "--name=value". --assets must
// name an existing folder.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// The --help text; moreOptions (lines of other layers' options) come before --help itself.
std::string CommandLineUsage(const std::string& program, const std::string& moreOptions = "");

// The most frames a headless run may be asked for (and what headless autoplay runs at most).
constexpr int kMaxFrames = 100000000;

// The exit code for a command-line error.
constexpr int kCommandLineErrorExit = 2;

} // namespace App
