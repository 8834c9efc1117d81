#pragma once

#include <string>

#include "Game/Level/GameStyle.h"

// The games-services ids of the app's leaderboards and achievements, as configured for the app in
// the games-services console (our games services read the same ids from games-services.json).
class LeaderboardIds {
public:
    static constexpr const char* leaderboard_classic = "leaderboard_classic";
    static constexpr const char* leaderboard_timing = "leaderboard_timing";
    static constexpr const char* leaderboard_quest = "leaderboard_quest";
    static constexpr const char* leaderboard_total = "leaderboard_total";
    static constexpr const char* achievement_good_job = "achievement_good_job";
    static constexpr const char* achievement_hurry_up_time_is_running_out = "achievement_hurry_up_time_is_running_out";
    static constexpr const char* achievement_champion = "achievement_champion";
    static constexpr const char* achievement_to_begin_legend = "achievement_to_begin_legend";
    static constexpr const char* achievement_signs_to_become_a_legend = "achievement_signs_to_become_a_legend";
};

// The leaderboard of a play style.
class SocialIds {
public:
    // The leaderboard of the current stored game's style (PCClassic's while no settings exist,
    // as the default stored game is a PCClassic one).
    static std::string GetLeaderboardID();
    // leaderboard_classic, _timing, _quest for the three styles; leaderboard_total for any other value.
    static std::string GetLeaderboardID(GameStyle style);
};
