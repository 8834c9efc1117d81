/*
 * Turns JSON text into a list of checked levels and collects messages for whatever it refuses or
 * ignores. Load fetches the text and hands it to Parse, which walks the "levels" array, gives each
 * entry a fresh Level and lets ReadLevel fill and check it; ReadLevel uses ReadInt for its four
 * numbers. Messages travel up in the vectors of the Result, and Load is the one that logs them. A
 * refused entry costs only itself, because the loop goes on with the next one.
 */
#include "Game/Level/LevelFile.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"

namespace {

using nlohmann::json;

// Reads an optional integer field; false (with an error) when it is there but not an integer.
bool ReadInt(const json& object, const char* field, int& value, const std::string& where,
             std::vector<std::string>& errors) {
    // An absent field leaves value untouched and counts as success, so the caller's default
    // survives.
    const auto it = object.find(field);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) {
        errors.push_back(where + ": \"" + field + "\" must be an integer, not " + Engine::DescribeJson(*it));
        return false;
    }
    // Read wide first: 3000000000 fits a long long but not an int, and is reported here rather
    // than narrowed by the cast below.
    const auto number = it->get<long long>();
    if (number < INT32_MIN || number > INT32_MAX) {
        errors.push_back(where + ": \"" + field + "\" is out of range: " + Engine::DescribeJson(*it));
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// Fills level in place and stops at the first failed stage, which can leave it half filled; Parse
// drops it then. The name is not read here, because Parse needs it earlier for the messages.
bool ReadLevel(const json& object, Level& level, const std::string& where, std::vector<std::string>& errors,
               std::vector<std::string>& warnings) {
    if (!object.is_object()) {
        errors.push_back(where + ": must be an object, not " + Engine::DescribeJson(object));
        return false;
    }
    // An unknown name, such as a misspelt "colums", only warns: the level keeps its default for
    // the field that was meant.
    for (const auto& item : object.items()) {
        static const char* const known[] = {"name",       "columns",          "rows",
                                            "timeToPlay", "playInTimingMode", "movingDirection"};
        bool isKnown = false;
        for (const char* name : known) isKnown = isKnown || item.key() == name;
        if (!isKnown) warnings.push_back(where + ": unknown field \"" + item.key() + "\" ignored");
    }

    // The results of the four reads are ignored and the error count is compared instead, so one
    // pass reports several bad numbers: wrong "columns" and "rows" give two lines. The vector may
    // already hold lines of earlier levels, hence a comparison and not a test for empty.
    const std::size_t errorsBefore = errors.size();
    ReadInt(object, "columns", level.columns, where, errors);
    ReadInt(object, "rows", level.rows, where, errors);
    ReadInt(object, "timeToPlay", level.timeToPlay, where, errors);
    ReadInt(object, "playInTimingMode", level.playInTimingMode, where, errors);
    if (errors.size() != errorsBefore) return false;

    // Past this check both sides are at least 2, which the division by columns further down relies
    // on.
    if (level.columns < 2 || level.rows < 2) {
        errors.push_back(where + ": a board needs at least 2 columns and 2 rows, not " + std::to_string(level.columns) +
                         " x " + std::to_string(level.rows));
        return false;
    }
    // Widened before multiplying: 50000 x 50000 is 2500000000 and would overflow an int.
    const long long tiles = static_cast<long long>(level.columns) * level.rows;
    if (tiles % 2 != 0) {
        errors.push_back(where + ": " + std::to_string(tiles) + " tiles (" + std::to_string(level.columns) + " x " +
                         std::to_string(level.rows) + ") is an odd count; tiles come in pairs");
        return false;
    }
    // 12 x 12 makes exactly 144 and passes; 12 x 13 makes 156 and is refused.
    if (tiles > LevelFile::MaxTiles) {
        errors.push_back(where + ": " + std::to_string(tiles) + " tiles (" + std::to_string(level.columns) + " x " +
                         std::to_string(level.rows) + ") is more than the " + std::to_string(LevelFile::MaxTiles) +
                         " a board holds");
        return false;
    }
    if (level.timeToPlay <= 0 || level.playInTimingMode <= 0) {
        errors.push_back(where + ": the times to play must be positive, not " + std::to_string(level.timeToPlay) +
                         " and " + std::to_string(level.playInTimingMode));
        return false;
    }

    // A null counts like a missing field. A list shorter than the board is accepted, since
    // LevelUtil::GetMovingDirection pads its last row with None; a longer one would have entries
    // without a tile.
    const auto directions = object.find("movingDirection");
    if (directions != object.end() && !directions->is_null()) {
        if (!directions->is_array()) {
            errors.push_back(where + ": \"movingDirection\" must be an array, not " +
                             Engine::DescribeJson(*directions));
            return false;
        }
        if (static_cast<long long>(directions->size()) > tiles) {
            errors.push_back(where + ": \"movingDirection\" has " + std::to_string(directions->size()) +
                             " entries for a board of " + std::to_string(tiles) + " tiles");
            return false;
        }
        level.movingDirection.clear();
        level.movingDirection.reserve(directions->size());
        for (std::size_t i = 0; i < directions->size(); ++i) {
            const json& value = (*directions)[i];
            // The type test must come first, because get<long long>() throws on a value such as a
            // string.
            const bool inRange =
                value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= 15;
            if (!inRange) {
                // Entries run row by row: with 4 columns, entry 6 is reported as x 2, y 1.
                errors.push_back(where + ": \"movingDirection\" entry " + std::to_string(i) + " (x " +
                                 std::to_string(static_cast<int>(i) % level.columns) + ", y " +
                                 std::to_string(static_cast<int>(i) / level.columns) + ") is " +
                                 Engine::DescribeJson(value) + "; a direction is a whole number from 0 to 15");
                return false;
            }
            level.movingDirection.push_back(static_cast<MovingDirection>(value.get<int>()));
        }
    }
    return true;
}

} // namespace

// A text that does not parse or lacks the array ends with one error and no levels; an empty array
// ends with neither.
LevelFile::Result LevelFile::Parse(const std::string& text, const std::string& source) {
    Result result;
    std::string why;
    json document = Engine::ParseJson(text, why);
    if (document.is_discarded()) {
        result.errors.push_back(source + ": " + why);
        return result;
    }
    const auto list = document.is_object() ? document.find("levels") : document.end();
    // The order matters: list is dereferenced only once it is known not to be the end.
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        result.errors.push_back(source + ": expected an object with a \"levels\" array");
        return result;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& object = (*list)[i];
        Level level;
        if (object.is_object()) {
            // Taken before the checks so that their messages can carry the name. A name that is
            // not a string leaves the default one.
            const auto name = object.find("name");
            if (name != object.end() && name->is_string()) level.name = name->get<std::string>();
        }
        std::string where = source + ": level " + std::to_string(i + 1);
        if (!level.name.empty()) where += " \"" + level.name + "\"";
        if (ReadLevel(object, level, where, result.errors, result.warnings))
            result.levels.push_back(std::make_shared<const Level>(std::move(level)));
    }
    return result;
}

std::vector<std::shared_ptr<const Level>> LevelFile::Load(const std::string& resourceName) {
    const auto text = Engine::Resources::ReadText(resourceName);
    if (!text) return {};
    Result result = Parse(*text, resourceName);
    for (const auto& line : result.warnings) Engine::Log::Warning(line);
    for (const auto& line : result.errors) Engine::Log::Error(line + "; level skipped");
    // A member of a local is not moved on return by itself; without std::move the vector would be
    // copied.
    return std::move(result.levels);
}
