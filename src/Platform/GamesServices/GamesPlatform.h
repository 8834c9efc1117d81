#pragma once
// Our games services: what a phone's games-services SDK offers the game (sign-in, leaderboards,
// achievements, the services' own screens), served on this machine. Profiles, scores and
// achievements live in their own database beside the store (ServicesTables); several profiles share
// the leaderboards.
//
// Every answer comes through its callback on the main thread, on a later frame (never inside the
// call), settings().latencySeconds of real time after the call, with the state as it is then.
// Without a running Host no answer comes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Platform::GamesServices {

// ---- What the SDK answers ----
enum class SignInStatus { Success, Canceled, InternalError };
enum class ResponseStatus { Success, InternalError, NotAuthorized };
// Score loading reads the all-time public board from its top; the SDK's other views are not kept.
enum class LeaderboardStart { TopScores };
enum class LeaderboardCollection { Public };
enum class LeaderboardTimeSpan { AllTime };

struct Score {
    int rank = 0; // 1 = best
    std::int64_t value = 0;
    std::string userID;
};

struct LeaderboardScoreData {
    std::string Id;
    bool Valid = false;
    ResponseStatus Status = ResponseStatus::InternalError;
    std::vector<Score> Scores;
};

struct UserProfile {
    std::string id;
    std::string userName; // the display name
};

// ---- How the stand-in behaves (settings, so each path can be driven) ----
enum class SignInAnswer {
    Success,
    Cancelled,
    Error, // answers InternalError
    Never, // the callback never comes
};

struct Settings {
    SignInAnswer signIn = SignInAnswer::Success;
    double latencySeconds = 0.3; // real time from a call to its answer
    std::string loginName;       // "" = the user's login name on this machine
};

// ---- The app's console configuration: which leaderboards and achievements exist ----
struct LeaderboardInfo {
    std::string id;
    std::string title;
};

struct AchievementInfo {
    std::string id;
    std::string name;
    int totalSteps = 0;      // 0: a standard achievement, unlocked at 100 %; otherwise incremental
    std::string description; // what it asks of the player
};

struct Catalog {
    std::vector<LeaderboardInfo> leaderboards;
    std::vector<AchievementInfo> achievements;
    const LeaderboardInfo* FindLeaderboard(const std::string& id) const;
    const AchievementInfo* FindAchievement(const std::string& id) const;
};

struct Configuration {
    Settings settings;
    Catalog catalog;
};

// The JSON form (assets/games-services.json):
//   {"signIn": "success" | "cancelled" | "error" | "never", "latencySeconds": 0.3, "loginName": "",
//    "leaderboards": [{"id": "...", "title": "..."}], "achievements": [{"id": "...", "name": "...", "steps": 0, "description": "..."}]}
// Missing members keep their defaults. Nothing, with the reason in *error, when it cannot be read.
std::optional<Configuration> ParseConfiguration(const std::string& json, std::string* error = nullptr);
// Reads the resource, then a file of the same name in the data folder when there is one, whose
// members replace the resource's. A missing or bad file is logged: a bad resource gives the
// defaults (an empty catalog), a bad data-folder file is ignored.
Configuration LoadConfiguration(const std::string& resourceName = "games-services.json");

class GamesPlatform {
public:
    // ---- Set-up ----
    static void Configure(Configuration configuration);
    static const Settings& settings();
    static void SetSettings(Settings settings);
    static const Catalog& catalog();
    // Makes these services the active social platform; sign-in needs it.
    static void Activate();
    static bool isActivated();

    // ---- Sign-in ----
    // Answers once, as the sign-in setting says. Success signs in the profile of the login name,
    // made on first use with the login name as display name.
    static void Authenticate(std::function<void(SignInStatus)> callback);
    static bool isAuthenticated();
    // The signed-in player (empty id while signed out).
    static UserProfile localUser();
    // Changes the signed-in player's display name (trimmed; an empty name is refused). At once.
    static bool SetDisplayName(const std::string& name);

    // ---- Leaderboards ----
    // Not signed in: Valid false, NotAuthorized. A leaderboard not in the catalog: Valid false,
    // InternalError. Otherwise the best rowCount entries, rank 1 first.
    static void LoadScores(const std::string& leaderboardId, LeaderboardStart start, int rowCount,
                           LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                           std::function<void(const LeaderboardScoreData&)> callback);
    // The profiles found, each once, in the order asked; none while signed out.
    static void LoadUsers(const std::vector<std::string>& userIds,
                          std::function<void(const std::vector<UserProfile>&)> callback);
    // true when the score became the player's new best on that leaderboard; false when it is not
    // above the best kept, the leaderboard is unknown, or the player is not signed in. The score is
    // kept at the call (by the state then); only the answer comes later.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);

    // ---- Achievements ----
    // Progress never goes back; 100 % unlocks. false for an unknown achievement or while signed out.
    static void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback);
    // Incremental achievements only; unlocks when the steps reach the total.
    static void IncrementAchievement(const std::string& achievementId, int steps, std::function<void(bool)> callback);

    // ---- The services' own screens (overlays over the game) ----
    // Only while signed in; otherwise logged and nothing is shown.
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    static bool isScreenShown();
    static void CloseScreen();
    // True while a screen is up and in the frame it closed: the back key of that frame was the
    // screen's, not the game's.
    static bool hasBackKey();
    // The root of the screen shown (nullptr when none).
    static Engine::SceneObject* screen();

    // ---- Tests ----
    // Signed out, not activated, default configuration, pending answers dropped, screens closed.
    static void Reset();
    // Answers still to come.
    static int pendingAnswers();
};

} // namespace Platform::GamesServices
