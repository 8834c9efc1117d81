#pragma once
// Reading JSON that comes from outside (data files, bundles, downloads) without letting its shape
// decide how deep our own code recurses, and naming values in messages without copying them.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace Engine {

// Deeper than any of our data formats needs; copies, dumps and comparisons of a value recurse
// once per level, so a hostile file nested thousands deep would overflow the stack.
constexpr int MaxJsonDepth = 64;

// The document, or a discarded value with the reason in error ("not valid JSON", "nested more
// than 64 levels deep").
nlohmann::json ParseJson(const char* data, std::size_t size, std::string& error, int maxDepth = MaxJsonDepth);
inline nlohmann::json ParseJson(const std::string& text, std::string& error, int maxDepth = MaxJsonDepth) {
    return ParseJson(text.data(), text.size(), error, maxDepth);
}

// The deepest nesting of arrays and objects in the text (strings skipped); stops counting past
// limit and returns limit + 1 then.
int JsonNestingDepth(const char* data, std::size_t size, int limit);

// A value for a message: numbers, booleans and null as written, a string quoted (cut when long),
// an array or object by its kind and size only.
std::string DescribeJson(const nlohmann::json& value);

} // namespace Engine
