/*
 * Plays the part of a games-services SDK on the local machine, with sign-in, leaderboards,
 * achievements and their screens. The work is done on one State object reached through S(), whose
 * configuration is loaded and whose tables are created on first use. Replies to callbacks go
 * through Answer(), which delivers them from a real-time timer, and loads and achievement reports
 * are judged there, by the state at that moment; ReportScore() instead stores the score during the
 * call. Sign-in succeeds only after Activate(), and scores, achievements and screens need a
 * completed sign-in. Reset() cancels the timers before it replaces the State.
 */
#include "Platform/GamesServices/GamesPlatform.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Runtime/Timers.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"
#include "Platform/GamesServices/ServicesScreens.h"
#include "Platform/GamesServices/ServicesTables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

namespace Platform::GamesServices {

// The pointer leads into the catalogue's own vector, so it must not be kept across a change of the
// list, such as Configure(). With duplicate ids the first entry wins.
const LeaderboardInfo* Catalog::FindLeaderboard(const std::string& id) const {
    for (const LeaderboardInfo& l : leaderboards)
        if (l.id == id) return &l;
    return nullptr;
}

const AchievementInfo* Catalog::FindAchievement(const std::string& id) const {
    for (const AchievementInfo& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

namespace {

// Reads the members present in the text over c; false, with the reason, when the text is bad
// (c is then left as it was).
bool ApplyConfiguration(const std::string& text, Configuration& base, std::string& why) {
    std::string parseWhy;
    nlohmann::json j = Engine::ParseJson(text, parseWhy);
    if (j.is_discarded()) {
        why = parseWhy;
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Changes go into a copy that replaces base only at the end, so a bad member late in the text
    // leaves no half-applied settings behind.
    Configuration c = base;
    auto fail = [&](const std::string& reason) {
        why = reason;
        return false;
    };
    try {
        if (j.contains("signIn")) {
            std::string s = j.at("signIn").get<std::string>();
            if (s == "success")
                c.settings.signIn = SignInAnswer::Success;
            else if (s == "cancelled")
                c.settings.signIn = SignInAnswer::Cancelled;
            else if (s == "error")
                c.settings.signIn = SignInAnswer::Error;
            else if (s == "never")
                c.settings.signIn = SignInAnswer::Never;
            else
                return fail("signIn is \"" + s + "\", not success, cancelled, error or never");
        }
        if (j.contains("latencySeconds")) {
            double l = j.at("latencySeconds").get<double>();
            // The negated comparison also turns away NaN, for which l >= 0 is false; isfinite then
            // rejects infinity.
            if (!(l >= 0) || !std::isfinite(l)) return fail("latencySeconds must be a number of seconds, 0 or more");
            c.settings.latencySeconds = l;
        }
        if (j.contains("loginName")) c.settings.loginName = j.at("loginName").get<std::string>();
        if (j.contains("leaderboards")) {
            // A list that is present replaces the earlier one as a whole: a data-folder file
            // naming one leaderboard leaves just that one, while the achievements stay if it does
            // not mention them.
            c.catalog.leaderboards.clear();
            for (const auto& l : j.at("leaderboards")) {
                LeaderboardInfo info{l.at("id").get<std::string>(), l.value("title", std::string())};
                if (info.id.empty()) return fail("a leaderboard has an empty id");
                if (info.title.empty()) info.title = info.id;
                c.catalog.leaderboards.push_back(std::move(info));
            }
        }
        if (j.contains("achievements")) {
            c.catalog.achievements.clear();
            for (const auto& a : j.at("achievements")) {
                AchievementInfo info{a.at("id").get<std::string>(), a.value("name", std::string()), a.value("steps", 0),
                                     a.value("description", std::string())};
                if (info.id.empty()) return fail("an achievement has an empty id");
                if (info.totalSteps < 0) return fail("achievement " + info.id + " has negative steps");
                if (info.name.empty()) info.name = info.id;
                c.catalog.achievements.push_back(std::move(info));
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // Covers a missing id and values of the wrong type, such as a text for latencySeconds:
        // at() and get() throw, and the message becomes the reason.
        return fail(e.what());
    }
    base = std::move(c);
    return true;
}

} // namespace

std::optional<Configuration> ParseConfiguration(const std::string& text, std::string* error) {
    // Starts from the defaults in the structs, not from the shipped file, so members left out of
    // the text do not pick up the app's own values.
    Configuration c;
    std::string why;
    if (!ApplyConfiguration(text, c, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    return c;
}

Configuration LoadConfiguration(const std::string& resourceName) {
    Configuration c;
    std::string why;
    // The settings build up in layers in c: the defaults, then the resource, then the local file.
    // A layer that fails leaves c alone, so what the earlier layers gave remains.
    if (std::optional<std::string> text = Engine::Resources::ReadText(resourceName)) {
        if (!ApplyConfiguration(*text, c, why))
            Engine::Log::Error("Games services: " + resourceName + " cannot be read (" + why +
                               "); no leaderboards or achievements are known");
    } else {
        Engine::Log::Error("Games services: no " + resourceName + "; no leaderboards or achievements are known");
    }
    // A file of the same name in the data folder changes what it names (the sign-in answer,
    // the latency, the login name), so a player or a tester can drive each path.
    const std::string local = Engine::DataFolder::FilePath(resourceName);
    Engine::FileReadError error;
    std::optional<std::string> text = local.empty() ? std::nullopt : Engine::ReadTextFile(local, &error);
    if (text) {
        if (ApplyConfiguration(*text, c, why))
            Engine::Log::Info("Games services: settings from " + local);
        else
            Engine::Log::Error("Games services: " + local + " cannot be read (" + why + "); it is ignored");
    } else if (!local.empty() && error.problem != Engine::FileProblem::Missing) {
        // A missing local file is the normal case and stays silent; this reports the other read
        // problems.
        Engine::Log::Error("Games services: " + local + " cannot be read (" + error.reason + "); it is ignored");
    }
    return c;
}

namespace {

struct State {
    Configuration config;
    bool configured = false;
    bool activated = false;
    bool authenticated = false;
    UserProfile local;
    // Timer ids of answers not yet given, kept so that Reset() can cancel them.
    std::set<Engine::TimerId> pending;
    std::unique_ptr<ServicesTables> tables;
    std::string lastReportedBoard; // the screen opens on it
    Engine::Ref<Engine::SceneObject> screen;
    int screenClosedFrame = -1;

    ServicesTables& Tables() {
        // The tables are first created when a successful sign-in is being answered, since their
        // other users check authenticated beforehand.
        if (!tables) tables = std::make_unique<ServicesTables>();
        return *tables;
    }
};

State& S() {
    static State state;
    return state;
}

// The configuration set by the app, or the shipped file on first use when none was set.
Configuration& Config() {
    // The flag decides, not the contents: an app that passes an empty configuration to Configure()
    // keeps it, and the file is not read.
    if (!S().configured) {
        S().config = LoadConfiguration();
        S().configured = true;
    }
    return S().config;
}

std::string LoginName() {
    // The configured name wins, then the first variable that is set and not empty: with USER empty
    // and LOGNAME "player1" the result is "player1".
    if (!Config().settings.loginName.empty()) return Config().settings.loginName;
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "Player";
}

// Sends the answer on a later frame; the services' answers do not wait for game time.
void Answer(std::function<void()> fn) {
    double latency = std::max(0.0, Config().settings.latencySeconds);
    // The id is known only after After() returns, yet the timer's function needs it to remove
    // itself from pending. Both sides therefore share one heap value, which is filled in by the
    // assignment below.
    auto id = std::make_shared<Engine::TimerId>(0);
    *id = Engine::Timers::After(
        latency,
        [id, fn = std::move(fn)] {
            // Removed before fn runs, so a callback that asks for pendingAnswers() does not count
            // its own answer, and one that calls Reset() finds no stale id here.
            S().pending.erase(*id);
            fn();
        },
        Engine::TimerClock::Realtime);
    // An id of 0 means that no timer was made; it must not enter pending, because nothing would
    // ever remove it.
    if (*id == 0) {
        Engine::Log::Warning("Games services: no engine is running; an answer is dropped");
        return;
    }
    S().pending.insert(*id);
}

// Strips blanks, tabs and line ends from both ends: "  Ann B \n" becomes "Ann B". Text of nothing
// else gives "", which SetDisplayName() refuses.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

void GamesPlatform::Configure(Configuration configuration) {
    S().config = std::move(configuration);
    S().configured = true;
}
const Settings& GamesPlatform::settings() { return Config().settings; }
// Going through Config() loads the shipped file first if nothing was configured, so replacing the
// settings does not lose the catalogue.
void GamesPlatform::SetSettings(Settings settings) { Config().settings = std::move(settings); }
const Catalog& GamesPlatform::catalog() { return Config().catalog; }

void GamesPlatform::Activate() { S().activated = true; }
bool GamesPlatform::isActivated() { return S().activated; }

void GamesPlatform::Authenticate(std::function<void(SignInStatus)> callback) {
    // An empty callback becomes one that does nothing, so the answers below can call it without a
    // check and sign-in still takes effect.
    if (!callback) callback = [](SignInStatus) {};
    if (!S().activated) {
        Engine::Log::Warning("Games services: sign-in before the services were activated; answering an internal error");
        Answer([callback] { callback(SignInStatus::InternalError); });
        return;
    }
    // The sign-in setting is read now, at the call, but the login name is looked up when the
    // answer is due. Changing signIn in between does not affect a request already under way.
    switch (Config().settings.signIn) {
    case SignInAnswer::Never: Engine::Log::Info("Games services: sign-in left unanswered, as set"); return;
    case SignInAnswer::Cancelled: Answer([callback] { callback(SignInStatus::Canceled); }); return;
    case SignInAnswer::Error: Answer([callback] { callback(SignInStatus::InternalError); }); return;
    case SignInAnswer::Success: break;
    }
    Answer([callback] {
        std::optional<PlayerRecord> p = S().Tables().EnsurePlayer(LoginName(), Engine::Clock::UtcNow());
        if (!p) {
            callback(SignInStatus::InternalError);
            return;
        }
        // The signed-in state is complete before the callback runs, so the callback may load
        // scores or open a screen straight away.
        S().authenticated = true;
        S().local = {p->id, p->displayName};
        callback(SignInStatus::Success);
    });
}

bool GamesPlatform::isAuthenticated() { return S().authenticated; }
UserProfile GamesPlatform::localUser() { return S().authenticated ? S().local : UserProfile{}; }

bool GamesPlatform::SetDisplayName(const std::string& name) {
    std::string n = Trim(name);
    if (!S().authenticated || n.empty()) return false;
    // The tables are written first and the copy in memory follows only on success, so localUser()
    // does not show a name that was not stored.
    if (!S().Tables().SetDisplayName(S().local.id, n)) return false;
    S().local.userName = n;
    return true;
}

void GamesPlatform::LoadScores(const std::string& leaderboardId, LeaderboardStart, int rowCount, LeaderboardCollection,
                               LeaderboardTimeSpan, std::function<void(const LeaderboardScoreData&)> callback) {
    if (!callback) return;
    // The arguments are copied into the function because it runs after the caller has returned.
    // Being signed in is tested there too, so a request made just before sign-in completes can
    // still succeed.
    Answer([leaderboardId, rowCount, callback] {
        LeaderboardScoreData data;
        data.Id = leaderboardId;
        if (!S().authenticated) {
            data.Status = ResponseStatus::NotAuthorized;
        } else if (!Config().catalog.FindLeaderboard(leaderboardId)) {
            Engine::Log::Warning("Games services: no leaderboard \"" + leaderboardId + "\" to load");
            data.Status = ResponseStatus::InternalError;
        } else {
            data.Valid = true;
            data.Status = ResponseStatus::Success;
            for (const ScoreRecord& r : S().Tables().TopScores(leaderboardId, rowCount))
                data.Scores.push_back({r.rank, r.value, r.playerId});
        }
        callback(data);
    });
}

void GamesPlatform::LoadUsers(const std::vector<std::string>& userIds,
                              std::function<void(const std::vector<UserProfile>&)> callback) {
    if (!callback) return;
    Answer([userIds, callback] {
        std::vector<UserProfile> found;
        if (S().authenticated) {
            std::set<std::string> seen;
            for (const std::string& id : userIds) {
                // Repeated ids are skipped and unknown ones left out: asking for a, b, a with b
                // unknown gives one profile, a. The result can therefore be shorter than the
                // request and must be matched by id, not by position.
                if (!seen.insert(id).second) continue;
                if (std::optional<PlayerRecord> p = S().Tables().FindPlayer(id))
                    found.push_back({p->id, p->displayName});
            }
        }
        callback(found);
    });
}

void GamesPlatform::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                std::function<void(bool)> callback) {
    // Kept when it is accepted, so a game that closes before the answer comes loses nothing; only
    // the answer waits.
    bool accepted = false;
    // Differs from accepted: a valid score that is not a new best has kept true and accepted
    // false. The callback then gets false, but the board is still remembered and an open screen
    // refreshed.
    bool kept = false;
    if (!S().authenticated) {
        Engine::Log::Warning("Games services: a score report while signed out is refused");
    } else if (!Config().catalog.FindLeaderboard(leaderboardId)) {
        Engine::Log::Warning("Games services: no leaderboard \"" + leaderboardId + "\"; the score is refused");
    } else {
        accepted = S().Tables().ReportScore(leaderboardId, S().local.id, score, Engine::Clock::UtcNow()) ==
                   ScoreReport::NewBest;
        kept = true;
    }
    Answer([leaderboardId, callback, accepted, kept] {
        // These are the results from the call, not a fresh check, so signing in meanwhile does not
        // turn a refused score into a stored one.
        if (kept) {
            S().lastReportedBoard = leaderboardId;
            if (S().screen) detail::RefreshScreen(S().screen.get());
        }
        if (callback) callback(accepted);
    });
}

namespace {

// Reads, changes and writes one achievement of the signed-in player; false when it cannot be.
bool UpdateAchievement(const std::string& id,
                       const std::function<bool(const AchievementInfo&, AchievementRecord&)>& change) {
    if (!S().authenticated) {
        Engine::Log::Warning("Games services: an achievement report while signed out is refused");
        return false;
    }
    const AchievementInfo* info = Config().catalog.FindAchievement(id);
    if (!info) {
        Engine::Log::Warning("Games services: no achievement \"" + id + "\"");
        return false;
    }
    // A first report finds no record and starts from zero steps, zero percent and locked.
    AchievementRecord r = S().Tables().Achievement(S().local.id, id).value_or(AchievementRecord{id, 0, 0, false});
    // The change may refuse by returning false, as for steps on a standard achievement; nothing is
    // written then.
    if (!change(*info, r)) return false;
    if (info->totalSteps > 0) {
        // For incremental achievements the steps are the source and the percentage is derived: 3
        // of 8 steps give 37.5. Here and in the other branch unlocked is combined with its old
        // value, so it is never taken back.
        r.steps = std::clamp(r.steps, 0, info->totalSteps);
        r.percent = 100.0 * r.steps / info->totalSteps;
        r.unlocked = r.unlocked || r.steps >= info->totalSteps;
    } else {
        r.percent = std::clamp(r.percent, 0.0, 100.0);
        r.unlocked = r.unlocked || r.percent >= 100;
    }
    // Matters when the catalogue's total has grown since the unlock: 10 steps of a new total of 20
    // would give 50, but the achievement is still unlocked and is stored as 100.
    if (r.unlocked) r.percent = 100;
    bool ok = S().Tables().WriteAchievement(S().local.id, r, Engine::Clock::UtcNow());
    if (ok && S().screen) detail::RefreshScreen(S().screen.get());
    return ok;
}

} // namespace

void GamesPlatform::ReportProgress(const std::string& achievementId, double percent,
                                   std::function<void(bool)> callback) {
    Answer([achievementId, percent, callback] {
        // NaN and infinity are refused before the lambda, where they could not be turned into a
        // number of steps.
        bool ok = std::isfinite(percent) &&
                  UpdateAchievement(achievementId, [percent](const AchievementInfo& info, AchievementRecord& r) {
                      if (info.totalSteps > 0)
                          r.steps =
                              std::max(r.steps, static_cast<int>(std::floor(percent * info.totalSteps / 100.0 + 1e-9)));
                      else
                          r.percent = std::max(r.percent, percent);
                      return true;
                  });
        if (callback) callback(ok);
    });
}

void GamesPlatform::IncrementAchievement(const std::string& achievementId, int steps,
                                         std::function<void(bool)> callback) {
    Answer([achievementId, steps, callback] {
        bool ok =
            steps > 0 && UpdateAchievement(achievementId, [steps](const AchievementInfo& info, AchievementRecord& r) {
                if (info.totalSteps <= 0) {
                    Engine::Log::Warning("Games services: \"" + info.id + "\" is not an incremental achievement");
                    return false;
                }
                // Comparing with the room left avoids overflow in the sum. With a total of 10 and
                // 4 new steps the limit is 6: from 5 steps the result is 9, from 7 it is 10.
                r.steps = r.steps > info.totalSteps - steps ? info.totalSteps : r.steps + steps;
                return true;
            });
        if (callback) callback(ok);
    });
}

namespace {

void ShowScreen(detail::ScreenKind kind) {
    if (!S().authenticated) {
        Engine::Log::Warning("Games services: the services' screen needs a signed-in player; nothing is shown");
        return;
    }
    // One screen at a time: the reference to the old one must be dropped here, before the
    // assignment below overwrites it.
    GamesPlatform::CloseScreen();
    detail::ScreenSource source;
    // The source gets the addresses of the tables and catalogue inside the shared State, not
    // copies, so both must outlive their use by the screen.
    source.tables = &S().Tables();
    source.catalog = &Config().catalog;
    source.localPlayerId = S().local.id;
    source.openOn = S().lastReportedBoard;
    // Renaming goes through SetDisplayName(), which trims and stores the name, while localName
    // reads the State at each call and so returns the new name afterwards.
    source.rename = [](const std::string& name) { return GamesPlatform::SetDisplayName(name); };
    source.localName = [] { return S().local.userName; };
    S().screen = detail::BuildScreen(kind, std::move(source));
}

} // namespace

void GamesPlatform::ShowLeaderboardUI() { ShowScreen(detail::ScreenKind::Leaderboards); }
void GamesPlatform::ShowAchievementsUI() { ShowScreen(detail::ScreenKind::Achievements); }
// The second test covers a screen queued for destruction by something other than CloseScreen(),
// when the reference here is still set.
bool GamesPlatform::isScreenShown() { return S().screen && !S().screen->isDestroyQueued(); }

Engine::SceneObject* GamesPlatform::screen() { return isScreenShown() ? S().screen.get() : nullptr; }

bool GamesPlatform::hasBackKey() { return isScreenShown() || S().screenClosedFrame == Engine::Time::frameCount(); }

void GamesPlatform::CloseScreen() {
    // The frame is recorded only when there was a screen to close, so a needless CloseScreen()
    // does not make hasBackKey() claim the key.
    if (S().screen) {
        Engine::Destroy(S().screen.get());
        S().screenClosedFrame = Engine::Time::frameCount();
    }
    S().screen = {};
}

void GamesPlatform::Reset() {
    // The order matters: the ids and the screen reference live in the State that the last line
    // replaces. A timer left running would deliver its answer into the fresh State. Replacing it
    // also wipes the frame CloseScreen() has just recorded, so hasBackKey() does not carry over.
    for (Engine::TimerId id : S().pending) Engine::Timers::Cancel(id);
    CloseScreen();
    S() = State{};
}

int GamesPlatform::pendingAnswers() {
    int n = 0;
    // Asks Timers about each id instead of returning the size of the set, so an id whose timer no
    // longer exists is not counted as an answer to come.
    for (Engine::TimerId id : S().pending) n += Engine::Timers::IsPending(id);
    return n;
}

} // namespace Platform::GamesServices

namespace {
// The variable exists for its initialiser, which registers Reset() under this name when the
// program's static objects are set up.
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("GamesServices::GamesPlatform", &Platform::GamesServices::GamesPlatform::Reset,
                                   Engine::ProcessState::Layer::Platform);
} // namespace
