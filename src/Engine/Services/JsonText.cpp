/*
 * Guards the JSON parser and words values for messages. ParseJson first has JsonNestingDepth scan
 * the raw text, so input nested too deeply is turned away before a document is built from it.
 * Failures come back as a discarded value plus an error text, not as a parse exception.
 */
#include "Engine/Services/JsonText.h"

#include "Engine/Base/Strings.h"

namespace Engine {

// Counts brackets without checking that they match: [{"a":"]"}] gives 2, as the quoted bracket is
// skipped. Surplus closing brackets are ignored, so the depth never drops below zero.
int JsonNestingDepth(const char* data, std::size_t size, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return limit + 1;
        } else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

nlohmann::json ParseJson(const char* data, std::size_t size, std::string& error, int maxDepth) {
    error.clear();
    if (JsonNestingDepth(data, size, maxDepth) > maxDepth) {
        error = "nested more than " + std::to_string(maxDepth) + " levels deep";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) error = "not valid JSON";
    return document;
}

std::string DescribeJson(const nlohmann::json& value) {
    constexpr std::size_t longest = 40;
    if (value.is_array()) return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
    if (value.is_object())
        return value.empty() ? "an empty object" : "an object of " + std::to_string(value.size()) + " fields";
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() <= longest)
            return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Cuts at a character boundary, and the replace handler keeps dump from throwing on
        // invalid UTF-8.
        const std::size_t cut = Utf8Boundary(text, longest);
        return nlohmann::json(text.substr(0, cut)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               "...";
    }
    return value.dump();
}

} // namespace Engine
