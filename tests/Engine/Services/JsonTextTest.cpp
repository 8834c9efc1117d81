/*
 * Checks the guarded JSON parser and the short descriptions used for values. ParseJson reports
 * failure by returning a discarded value and filling in the error text. It refuses input nested
 * too deeply, using a bracket count that must agree with the parser about what lies inside a
 * string. That count is also tested by itself, because a wrong one would either refuse good input
 * or let deep input through.
 */
#include "Engine/Services/JsonText.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Puts all the openers before all the closers: depth 3 gives "[[[]]]", and depth 0 an empty
// string.
std::string Nested(int depth, const char* open = "[", const char* close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The limit itself is allowed: 64 levels parse and leave the error empty, and 65 are refused.
TEST(JsonText, NestingBeyondTheLimitIsRefusedWithoutParsing) {
    std::string error;
    EXPECT_FALSE(ParseJson(Nested(MaxJsonDepth), error).is_discarded()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(ParseJson(Nested(MaxJsonDepth + 1), error).is_discarded());
    EXPECT_EQ(error, "nested more than 64 levels deep");
    // Deep enough that copying or printing the value would overflow the stack.
    EXPECT_TRUE(ParseJson(Nested(200000), error).is_discarded());
    EXPECT_EQ(error, "nested more than 64 levels deep");
    std::string objects;
    // Objects count towards the limit just as arrays do: this builds 100 of them, each the value
    // of the one before.
    for (int i = 0; i < 100; ++i) objects += "{\"a\":";
    objects += "1" + std::string(100, '}');
    EXPECT_TRUE(ParseJson(objects, error).is_discarded());
    EXPECT_FALSE(ParseJson("{oops", error).is_discarded() && error != "not valid JSON");
    // The error still held the nesting message from the call before, so this also shows that a new
    // failure replaces it.
    EXPECT_EQ(error, "not valid JSON");
}

// The result is the deepest level reached, not the level at the end. In the second case, ending
// the string at the escaped quote would count the three brackets after it and give 4. In the
// third, taking the quote as escaped would hide the inner array and give 1. In the fourth, going
// below zero would leave the two openers at -1.
TEST(JsonText, BracketsInsideStringsAreNotNesting) {
    struct Case {
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"[\"" + std::string(500, '[') + "\"]", 1},
        {R"(["\"[[[", ["x"]])", 2},
        {R"(["\\", ["x"]])", 2}, // an escaped backslash ends before the quote
        {"]]][[", 2},            // stray closers never go below zero
        {"", 0},
    };
    for (const Case& c : cases) {
        // The first text is over 500 bytes long, so the trace shows just its start.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(JsonNestingDepth(c.text.data(), c.text.size(), 64), c.depth);
    }
    std::string error;
    // The same text goes through the whole parser: 500 brackets would be far over the limit if
    // they were counted.
    EXPECT_FALSE(ParseJson("[\"" + std::string(500, '[') + "\"]", error).is_discarded()) << error;
}

// Strings are cut after 40 bytes, with the dots outside the closing quote. Arrays and objects are
// described by their size alone, so large values do not flood a message.
TEST(JsonText, DescriptionsStayShort) {
    struct Case {
        nlohmann::json value;
        std::string text;
    };
    const Case cases[] = {
        {nlohmann::json(7), "7"},
        {nlohmann::json(-2.5), "-2.5"},
        {nlohmann::json(true), "true"},
        {nlohmann::json(nullptr), "null"},
        {nlohmann::json("abc"), "\"abc\""},
        {nlohmann::json(std::string(1000, 'x')), "\"" + std::string(40, 'x') + "\"..."},
        {nlohmann::json::array(), "an empty array"},
        {nlohmann::json::array({1, 2, 3}), "an array of 3"},
        {nlohmann::json::object(), "an empty object"},
        {nlohmann::json{{"a", 1}, {"b", 2}}, "an object of 2 fields"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeJson(c.value), c.text);
    // A cut never splits a UTF-8 character.
    std::string accents;
    // Each of these characters takes two bytes, so 30 of them make 60 bytes. The cut at 40 keeps
    // 20 whole characters, which shows that the limit counts bytes.
    for (int i = 0; i < 30; ++i) accents += "\xc3\xa9";
    const std::string cut = DescribeJson(nlohmann::json(accents));
    EXPECT_EQ(cut, "\"" + accents.substr(0, 40) + "\"...");
}

} // namespace
