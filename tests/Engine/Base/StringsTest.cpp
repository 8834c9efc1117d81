// UTF-8 walking and digit grouping, each a table of texts and what they hold.
#include "Engine/Base/Strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Engine;

TEST(Utf8, DecodesOneCharacterOrRejectsItsFirstByte) {
    struct Case {
        std::string text;
        std::uint32_t codePoint; // 0: not valid
        std::size_t size;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},             // é
        {"\xE2\x82\xAC", 0x20AC, 3},       // €
        {"\xF0\x9F\x8D\x8E", 0x1F34E, 4},  // an emoji
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4}, // the last code point
        {"\x80", 0, 1},                    // a stray continuation byte
        {"\xC3", 0, 1},                    // cut short at the end
        {"\xE2\x82"
         "A",
         0, 1},                         // cut short by a letter
        {"\xC0\xAF", 0, 1},             // overlong '/'
        {"\xE0\x80\xAF", 0, 1},         // overlong, three bytes
        {"\xED\xA0\x80", 0, 1},         // a surrogate
        {"\xF4\x90\x80\x80", 0, 1},     // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0, 1}, // a five-byte form
    };
    for (const Case& c : cases) {
        const Utf8Char got = DecodeUtf8(c.text, 0);
        if (got.valid) {
            EXPECT_EQ(Utf8Length(c.text[0]), c.size) << c.text;
        }
        EXPECT_EQ(got.valid, c.codePoint != 0) << c.text;
        EXPECT_EQ(got.codePoint, c.codePoint) << c.text;
        EXPECT_EQ(got.size, c.size) << c.text;
    }
}

TEST(Utf8, CountsCharactersAndCutsBetweenThem) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x8E"; // a é € and an emoji: bytes 0, 1, 3, 6
    EXPECT_EQ(CountUtf8(text), 4u);
    EXPECT_EQ(Utf8Length('\x80'), 0u); // a continuation byte starts nothing
    EXPECT_EQ(Utf8Length('\xF8'), 0u);
    EXPECT_EQ(CountUtf8(""), 0u);
    EXPECT_EQ(CountUtf8("\x80\x80"), 0u); // continuation bytes alone start nothing
    struct Case {
        std::size_t at, boundary;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {99, 10}};
    for (const Case& c : cases) EXPECT_EQ(Utf8Boundary(text, c.at), c.boundary) << c.at;
    EXPECT_EQ(Utf8Boundary("\x80\x80", 1), 0u);
}

TEST(GroupDigits, PutsACommaBeforeEveryThreeDigitsFromTheRight) {
    struct Case {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},          {999, "999"},
        {1000, "1,000"},   {1234567, "1,234,567"},
        {-1234, "-1,234"}, {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupDigits(c.value), c.text) << c.value;
    EXPECT_EQ(GroupDigits(std::string_view("")), "");
    EXPECT_EQ(GroupDigits(std::string_view("123456")), "123,456");
}
