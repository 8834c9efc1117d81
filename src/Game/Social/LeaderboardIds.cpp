/*
 * Maps a play style to its leaderboard id, taking the style from the stored game when the caller
 * gives none.
 */
#include "Game/Social/LeaderboardIds.h"

#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"

std::string SocialIds::GetLeaderboardID() {
    ::GameSetting* setting = GameData::GameSetting();
    if (!setting || !setting->LevelData()) return GetLeaderboardID(GameStyle::PCClassic);
    return GetLeaderboardID(setting->LevelData()->Style());
}

std::string SocialIds::GetLeaderboardID(GameStyle style) {
    // Has no default case, so a compiler can warn when a new style is missing here.
    switch (style) {
    case GameStyle::PCClassic: return LeaderboardIds::leaderboard_classic;
    case GameStyle::Timing: return LeaderboardIds::leaderboard_timing;
    case GameStyle::Quest: return LeaderboardIds::leaderboard_quest;
    }
    return LeaderboardIds::leaderboard_total;
}
