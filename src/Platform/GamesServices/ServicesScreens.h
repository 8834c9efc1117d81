#pragma once
// The games services' own screens, drawn as an overlay over the game on a canvas of their own
// above everything: the leaderboards (one tab per leaderboard, rank, name and score, the
// signed-in player's row marked, their own rank below when they are not among the best) and
// the achievements with their state. Names are shown as plain text, whatever they hold.
#include <functional>
#include <string>

#include "Engine/Runtime/SceneObject.h"
#include "Platform/GamesServices/ServicesText.h"

namespace Platform::GamesServices {

struct Catalog;
class ServicesTables;

namespace detail {

enum class ScreenKind { Leaderboards, Achievements };

struct ScreenSource {
    ServicesTables* tables = nullptr;
    const Catalog* catalog = nullptr;
    std::string localPlayerId;
    std::string openOn; // the leaderboard shown first ("" = the first one)
    std::function<std::string()> localName;
    std::function<bool(const std::string&)> rename;
};

// The sort order of the services' canvas: over the game's dialogs.
constexpr int kScreenSortingOrder = 1000;

// Builds the screen at the top level (kept across scene loads) and returns its root.
Engine::SceneObject* BuildScreen(ScreenKind kind, ScreenSource source);
// Reads the records again (a score or an achievement changed while it is shown).
void RefreshScreen(Engine::SceneObject* screen);

// What a screen shows, for tests: the tab shown and the rows' texts.
struct ScreenRow {
    std::string rank, name, value;
    bool own = false;
    std::string detail; // an achievement's line on what it asks for
};
struct ScreenContents {
    std::string title;
    std::string tab; // the leaderboard's title (leaderboards screen)
    std::vector<ScreenRow> rows;
    bool editing = false; // the name editor is up
    std::string draft, hint;
};
ScreenContents ReadScreen(Engine::SceneObject* screen);
// Shows another leaderboard tab (index in the catalog).

} // namespace detail
} // namespace Platform::GamesServices
