#pragma once

// Whether a stored game is one the game really had between two steps of play, read from the
// store as it is. For the styles whose score comes from pairs and level bonuses alone (not
// Timing, whose combos add points of their own): the backup is at the start of the current
// level, the stored board has the size of that level, and the score is the level's starting
// score plus the points of the pairs gone from the board.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Services/KeyValueStore.h"

namespace StoredGameCheck {

struct BoardSize {
    int columns = 0, rows = 0;
};

// One stored game.
struct Slot {
    bool started = false; // a game was ever begun in it
    int level = 0, turn = 0, score = 0, swap = 0, remind = 0, best = 0;
    float time = 0;
    std::string board;
};

// The slot words of the keys: "" for the default slot, else style-mode-slot.
inline std::string CurrentKey(const std::string& style, const std::string& mode) {
    return style == "PCClassic" && mode == "Easy" ? "" : style + "-" + mode + "-Level";
}
inline std::string BackupKey(const std::string& style, const std::string& mode) {
    return style + "-" + mode + "-BackupLevelData";
}

inline Slot ReadSlot(const Engine::KeyValueStore& store, const std::string& savedKey) {
    const std::string s = savedKey.empty() ? "" : "_" + savedKey;
    Slot slot;
    slot.started = store.HasKey("__levelIndexSavedData" + s);
    slot.level = store.GetInt("__levelIndexSavedData" + s, 0);
    slot.turn = store.GetInt("__turnSavedData" + s, 0);
    slot.score = store.GetInt("__scoreSavedData" + s, 0);
    slot.swap = store.GetInt("__maxSwap" + savedKey, 0);
    slot.remind = store.GetInt("__numberOfRemind" + s, 0);
    slot.best = store.GetInt("__bestScoreSavedData" + s, 0);
    slot.time = store.GetFloat("__timeRemaining" + s, 0);
    slot.board = store.GetString("__matrixSavedData" + s, "");
    return slot;
}

// Tiles on a stored board, or -1 when its cell count is not that of the size.
inline int Tiles(const std::string& board, BoardSize size) {
    int cells = 0, tiles = 0;
    std::stringstream in(board);
    for (std::string item; std::getline(in, item, ',');) {
        ++cells;
        tiles += std::atoi(item.c_str()) >= 0;
    }
    return cells == (size.columns + 2) * (size.rows + 2) ? tiles : -1;
}

// Empty when the stored game is one the game had between two steps; else what is wrong with it.
inline std::string Check(const std::vector<BoardSize>& levels, int scoreSize, const Slot& c, const Slot& b) {
    if (!c.started && !b.started) return ""; // no game begun yet
    if (!b.started) return "a game without its backup";
    std::ostringstream why;
    if (c.level < 0 || c.level >= static_cast<int>(levels.size())) {
        why << "level index " << c.level << " outside the level list";
        return why.str();
    }
    if (b.level != c.level || b.turn != c.turn)
        why << "backup at level " << b.level << " turn " << b.turn << ", game at level " << c.level << " turn "
            << c.turn << "; ";
    if (!b.board.empty() || b.time != 0) why << "backup not at a level's start (a board or time used in it); ";
    if (c.swap > b.swap + 1 || c.remind > b.remind + 1)
        why << "shuffles " << c.swap << " and hints " << c.remind << " beyond the backup's " << b.swap << " and "
            << b.remind << " with a refill; ";
    if (c.best < c.score) why << "best score " << c.best << " below the score " << c.score << "; ";
    const BoardSize size = levels[static_cast<std::size_t>(c.level)];
    const int full = size.columns * size.rows;
    const int tiles = c.board.empty() ? full : Tiles(c.board, size); // nothing stored yet: the whole deal
    if (tiles < 0) {
        why << "a board of another size than level " << c.level << "'s " << size.columns << "x" << size.rows;
        return why.str();
    }
    if (tiles % 2 != 0 || tiles > full) why << tiles << " tiles on the board; ";
    const int expected = b.score + scoreSize * (full - tiles) / 2;
    if (c.score != expected)
        why << "score " << c.score << " with " << tiles << " of " << full << " tiles left (the level began at "
            << b.score << ", so " << expected << ")";
    return why.str();
}

} // namespace StoredGameCheck
