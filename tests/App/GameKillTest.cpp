// A killed game leaves a stored game it really had at the end of a step of play. The game itself
// plays headless on a temporary data folder and is killed with SIGKILL at random moments; after
// every kill a copy of the store is checked: the board's tiles match the score, the level index
// matches the board's size, the backup is at the start of the current level. Now and then the game
// is started again on the folder, continues the stored game and must play on. The number of kills
// is VELK_GAME_KILLS (30 unless set; `make soak` sets many more).
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/Level/StoredGameCheck.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Support::TempFolder;
using namespace StoredGameCheck;

namespace {

struct Rules {
    std::vector<BoardSize> levels;
    int scoreSize = 0;
};

Rules ReadRules() {
    Rules rules;
    const auto levels = nlohmann::json::parse(Support::ReadAsset("levels.json"));
    for (const auto& l : levels.at("levels"))
        rules.levels.push_back({l.at("columns").get<int>(), l.at("rows").get<int>()});
    const auto tuning = nlohmann::json::parse(Support::ReadAsset("tuning.json"));
    rules.scoreSize = tuning.at("scoreSize").get<int>();
    return rules;
}

struct Game {
    const char* style; // as the command line and the keys spell it
    const char* mode;
};

// The games played: the styles whose score comes from pairs and level bonuses alone, every mode.
const Game kGames[] = {{"PCClassic", "Easy"}, {"Quest", "Normal"}, {"PCClassic", "Hard"}, {"Quest", "Hardcore"}};

struct Stored {
    Slot current, backup;
};

// What the store of a folder holds, read from a copy (the game's own files stay as they were).
bool ReadStored(const std::string& folder, const Game& game, Stored& out, std::string& problem) {
    TempFolder copy;
    std::error_code ec;
    for (const char* name : {"store.db", "store.db-wal"}) {
        const fs::path from = fs::path(folder) / name;
        if (fs::exists(from, ec)) fs::copy_file(from, fs::path(copy.Path()) / name, ec);
        if (ec) {
            problem = "cannot copy " + from.string() + ": " + ec.message();
            return false;
        }
    }
    Engine::LogCapture quiet;
    Engine::SqliteStore store(copy.Path());
    if (!store.isPersistent() || !store.movedAsidePath().empty()) {
        problem = "the store did not open as it was";
        return false;
    }
    out.current = ReadSlot(store, CurrentKey(game.style, game.mode));
    out.backup = ReadSlot(store, BackupKey(game.style, game.mode));
    return true;
}

std::string Check(const Rules& rules, const Stored& s) {
    return StoredGameCheck::Check(rules.levels, rules.scoreSize, s.current, s.backup);
}

// Starts the game on the folder, continuing its stored game; output goes to out.txt there.
pid_t StartGame(const std::string& folder, const Game& game, const std::vector<std::string>& more) {
    std::vector<std::string> args = {VELK_EXECUTABLE, "--headless", "--autoplay", "--continue", "--style",
                                     game.style,      "--mode",     game.mode,    "--data-dir", folder};
    args.insert(args.end(), more.begin(), more.end());
    const std::string out = folder + "/out.txt";
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

int Kills() {
    const char* text = std::getenv("VELK_GAME_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 30;
}

// Seconds a game takes from its start to the end of its first cleared level: the kills fall
// anywhere from the start-up to a few levels into play.
double TimeOfFirstLevel(const std::string& folder, const Game& game) {
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = StartGame(folder, game, {"--levels", "1"});
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the first level did not finish: " << Support::ReadWholeFile(folder + "/out.txt");
    return seconds;
}

TEST(GameKill, AKilledGameLeavesAStoredGameItHadBetweenTwoSteps) {
    const Rules rules = ReadRules();
    ASSERT_FALSE(rules.levels.empty());
    const int kills = Kills();
    const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    std::vector<std::unique_ptr<TempFolder>> folders;
    for (size_t i = 0; i < std::size(kGames); ++i) folders.push_back(std::make_unique<TempFolder>());
    const double level = TimeOfFirstLevel(folders[0]->Path(), kGames[0]);
    std::uniform_real_distribution<double> delay(0.0, 2.5 * level);

    int halfWritten = 0, restarts = 0;
    std::map<std::string, int> seen; // each kind of fault (its first clause without figures), with its count
    std::vector<std::string> examples;
    for (int round = 0; round < kills; ++round) {
        const size_t g = static_cast<size_t>(round) % std::size(kGames);
        const Game& game = kGames[g];
        const std::string& folder = folders[g]->Path();
        const pid_t pid = StartGame(folder, game, {});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before its kill (status " << status
                                         << "): " << Support::ReadWholeFile(folder + "/out.txt");

        Stored stored;
        std::string problem;
        ASSERT_TRUE(ReadStored(folder, game, stored, problem)) << problem;
        problem = Check(rules, stored);
        if (!problem.empty()) {
            ++halfWritten;
            std::string kind;
            for (char ch : problem.substr(0, problem.find_first_of(";(")))
                if (!std::isdigit(static_cast<unsigned char>(ch))) kind += ch;
            ++seen[kind];
            if (examples.size() < 8) examples.push_back(std::string(game.style) + " " + game.mode + ": " + problem);
            // Played on, such a game keeps its fault (a pair counted twice stays counted): the
            // next kills on this folder start from no stored game, so each kill counts alone.
            folders[g] = std::make_unique<TempFolder>();
            continue;
        }

        // Now and then the game must take the stored game up again and play on from it.
        if (round % 5 != 4 && round != kills - 1) continue;
        ++restarts;
        // A game killed at an offer comes back to it: a short ad lets the 400 frames reach a move.
        const pid_t again = StartGame(folder, game, {"--frames", "400", "--ads-countdown", "0.5"});
        ASSERT_EQ(::waitpid(again, &status, 0), again);
        const std::string output = Support::ReadWholeFile(folder + "/out.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << output;
        Stored after;
        ASSERT_TRUE(ReadStored(folder, game, after, problem)) << problem;
        EXPECT_EQ(Check(rules, after), "") << "after the game continued";
        EXPECT_TRUE(after.current.score != stored.current.score || after.current.board != stored.current.board)
            << "the continued game played no move: " << output;
        // Continued, not started over: the score never falls below the stored level's start,
        // and without a loss not below the stored score either.
        const bool lost = output.find("level lost") != std::string::npos;
        if (!(lost && std::string(game.mode) == "Hardcore") && stored.backup.started) {
            EXPECT_GE(after.current.score, lost ? stored.backup.score : stored.current.score) << output;
            // A cleared last level of the last turn starts that turn over at its first level.
            const bool wrapped = after.current.turn == stored.current.turn &&
                                 after.current.level < stored.current.level &&
                                 output.find("cleared") != std::string::npos;
            if (!wrapped) {
                EXPECT_GE(after.current.turn * 100 + after.current.level,
                          stored.current.turn * 100 + stored.current.level)
                    << output;
            }
        }
    }
    std::cout << "[ game kill ] " << kills << " kills up to " << 2.5 * level << " s after a start, " << halfWritten
              << " half-written stored games, " << restarts << " restarts that continued the stored game\n";
    for (const auto& [kind, count] : seen) std::cout << "[ game kill ]   " << count << " x " << kind << "\n";
    std::string list;
    for (const std::string& e : examples) list += "\n  " + e;
    EXPECT_EQ(halfWritten, 0) << "stored games the game never had between two steps:" << list;
}

} // namespace
