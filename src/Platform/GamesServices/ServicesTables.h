#pragma once
// The games services' own records, in their own database file beside the key-value store's
// (games-services.db), so damage to either never costs the other:
//   gs_players       one row per profile on this machine (id, login name, display name)
//   gs_scores        the best score of each player on each leaderboard
//   gs_achievements  each player's progress on each achievement
// The tables are created when missing, given the columns a newer layer added, and rebuilt
// (logged, valid rows kept) when one is damaged or not STRICT with NOT NULL columns. Tables an
// older game kept inside the store's file move over on first use. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Database;
}

namespace Platform::GamesServices {

struct PlayerRecord {
    std::string id;
    std::string login;
    std::string displayName;
};

struct ScoreRecord {
    int rank = 0; // 1 = best; ties go to whoever reached the score first
    std::int64_t value = 0;
    std::string playerId;
};

struct AchievementRecord {
    std::string id;
    double percent = 0;
    int steps = 0;
    bool unlocked = false;
};

enum class ScoreReport { NewBest, NotBetter, Failed };

class ServicesTables {
public:
    ServicesTables();
    ~ServicesTables();
    ServicesTables(const ServicesTables&) = delete;
    ServicesTables& operator=(const ServicesTables&) = delete;

    // ---- Players ----
    // The profile of this login name, made (display name = login name) when there is none.
    std::optional<PlayerRecord> EnsurePlayer(const std::string& login, double utcNow);
    std::optional<PlayerRecord> FindPlayer(const std::string& id);
    std::vector<PlayerRecord> AllPlayers();
    bool SetDisplayName(const std::string& playerId, const std::string& name);

    // ---- Scores ----
    // Keeps the player's best: a value not above the stored one changes nothing.
    ScoreReport ReportScore(const std::string& leaderboardId, const std::string& playerId, std::int64_t value,
                            double utcNow);
    // The best `count` entries, rank 1 first.
    std::vector<ScoreRecord> TopScores(const std::string& leaderboardId, int count);
    std::optional<ScoreRecord> PlayerScore(const std::string& leaderboardId, const std::string& playerId);

    // ---- Achievements ----
    std::optional<AchievementRecord> Achievement(const std::string& playerId, const std::string& achievementId);
    bool WriteAchievement(const std::string& playerId, const AchievementRecord& record, double utcNow);

    static constexpr const char* FileName = "games-services.db";

    // The database in use (the file beside the store's, or one in memory when the store keeps no
    // file); the tables are checked on it first. nullptr when nothing could be opened.
    Engine::Database* Database();
    // True while the records live in a database file.
    bool isPersistent();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform::GamesServices
