/*
 * Pins down three helpers that need no fixture: composite formatting with {index,alignment:format}
 * placeholders, the path and shuffle functions of ZFrameUtils, and readable type names. Formatting
 * and path rules are tables of input and expected text, so a new rule is best added as another
 * row.
 */
#include "ZFramework/Core/CompositeFormat.h"
#include "ZFramework/Core/TypeName.h"
#include "ZFramework/Implement/ZFrameUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

using ZFramework::Format;
using ZFramework::ZFrameUtils;

namespace ZFrameworkTestTypes {
// Lives in a named namespace because its qualified name is compared literally; the local types
// below are compared only with each other.
struct Named {};
} // namespace ZFrameworkTestTypes

namespace {
struct LocalA {};
struct LocalB {};
} // namespace

TEST(CompositeFormat, PlaceholdersAlignmentAndNumberFormats) {
    struct Case {
        std::string got, want;
    };
    // Some rows fix rounding: -0.004 with two decimals becomes 0.00 without a minus sign, and 2.5
    // with F0 becomes 3, not the even 2. A null argument prints as nothing, which leaves the
    // trailing space in "0.1 1e+21 ".
    const std::vector<Case> cases = {
        {Format("{0} / {1}", 3, "x"), "3 / x"},
        {Format("{0:00} / {1:00}  {2} - {3}", 3, 1, "Timing", "Hard"), "03 / 01  Timing - Hard"},
        {Format("{0:00}/{1:000}", 5, 40), "05/040"},
        {Format("{0:0.0} ms ({1:0.} fps)", 16.6667f, 59.5), "16.7 ms (60 fps)"},
        {Format("{0:0.00}", -0.004), "0.00"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:D3}|{1:X}|{2:x4}", 7, 255, 255), "007|FF|00ff"},
        {Format("{0:F2}|{1:N1}|{2:F0}", 2.5, 1234.56, 2.5), "2.50|1,234.6|3"},
        {Format("[{0,5}][{1,-4}]", 42, "ab"), "[   42][ab  ]"},
        {Format("{{literal}} {0}", true), "{literal} True"},
        {Format("{0} {1} {2}", 0.1f, 1e21, nullptr), "0.1 1e+21 "},
        {Format("{0}{0}", -1), "-1-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CompositeFormat, MalformedFormatsFail) {
    // One argument is passed, so "{1}" fails for its index although its syntax is fine.
    for (const char* bad : {"{", "}", "{0", "{x}", "{1}", "a {0,} b", "{0:{}"})
        EXPECT_THROW(Format(bad, 1), std::runtime_error) << bad;
}

TEST(CompositeFormat, PrecisionIsAtMost99) {
    // Huge precisions are a format error, for every kind of argument, never a giant string or an
    // overflow.
    for (const char* bad : {"{0:F2147483647}", "{0:D2147483647}", "{0:N2147483647}", "{0:X2147483647}",
                            "{0:F99999999999999999999}", "{0:D100}", "{0:F0100}"}) {
        for (const ZFramework::FormatArg& arg : {ZFramework::FormatArg(7), ZFramework::FormatArg(7u),
                                                 ZFramework::FormatArg(2.5), ZFramework::FormatArg(2.5f)}) {
            SCOPED_TRACE(bad);
            // The order of the catch clauses matters: runtime_error is the expected outcome, and
            // another standard exception, such as out_of_range from number parsing, is reported as
            // a failure.
            try {
                ZFramework::FormatComposite(bad, {arg});
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << "not a format error: " << e.what();
            }
        }
    }
    EXPECT_EQ(Format("{0:D99}", 7), std::string(98, '0') + "7");
    EXPECT_EQ(Format("{0:F99}", 0.5), "0.5" + std::string(98, '0'));
    // Leading zeros in the precision do not count: 099 is 99 and accepted, whereas F0100 above
    // means 100 and is rejected.
    EXPECT_EQ(Format("{0:N099}", 1), "1." + std::string(99, '0'));
}

TEST(ZFrameUtils, GetNameTakesTheFileNameWithoutItsExtension) {
    // The name runs from the last slash to the last dot, so "a/b.c.d" gives "b.c". With no dot
    // after the last slash the path comes back whole, folder included, as "dir.old/file" and
    // "folder/" show.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sounds/Music/theme.ogg", "theme"},
        {"theme", "theme"},
        {"dir.old/file", "dir.old/file"},
        {".ogg", ""},
        {"a/b.c.d", "b.c"},
        {"file.wav", "file"},
        {"folder/", "folder/"},
        {"x/.hidden", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(ZFrameUtils::GetName(path), name) << path;
}

TEST(ZFrameUtils, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    std::vector<int> empty;
    ZFrameUtils::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    int one[1] = {7};
    ZFrameUtils::Shuffle(one);
    EXPECT_EQ(one[0], 7);

    std::set<std::vector<int>> seen;
    // Three elements have 3! = 6 orders. With an even shuffle, 600 rounds miss one of them with a
    // chance of about 6 * (5/6)^600, far below one in 10^40, so the random test is stable in
    // practice.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v{1, 2, 3};
        ZFrameUtils::Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(TypeName, NamesAreQualifiedStableAndUnique) {
    // The C++ scope separator comes out as a dot.
    EXPECT_EQ(ZFramework::TypeName<ZFrameworkTestTypes::Named>(), "ZFrameworkTestTypes.Named");
    EXPECT_EQ(ZFramework::TypeName<double>(), "double");
    EXPECT_EQ(ZFramework::TypeName<LocalA>(), ZFramework::TypeName<LocalA>());
    EXPECT_NE(ZFramework::TypeName<LocalA>(), ZFramework::TypeName<LocalB>());
}
