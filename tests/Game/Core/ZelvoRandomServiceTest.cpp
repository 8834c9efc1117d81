/*
 * Checks which bounds the integer and float draws can return, that a seed fixes the sequence, and
 * that functions given at construction replace the built-in draws. The integer ranges run as
 * parameters of one suite. The drawing tests use fixed seeds, so their outcome does not vary from
 * run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "Game/Core/Common/ZelvoRandomService.h"

using ZGame::Velk::Core::ZelvoRandomService;

namespace {

struct IntRangeCase {
    int from, to;
};

class ZelvoRandomInt : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(ZelvoRandomInt, CoversTheRangeWithoutTheUpperBound) {
    const IntRangeCase c = GetParam();
    ZelvoRandomService random(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        const int v = random.Range(c.from, c.to);
        ASSERT_GE(v, c.from);
        ASSERT_LT(v, c.to);
        seen.insert(v);
    }
    // With nothing outside the range, the set's size shows that each value turned up: {-5, 3} must
    // give 8, the upper bound 3 left out.
    EXPECT_EQ(static_cast<int>(seen.size()), c.to - c.from);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ZelvoRandomInt,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{0, 36},
                                           IntRangeCase{-5, 3}, IntRangeCase{100, 144}));

TEST(ZelvoRandom, EqualBoundsGiveTheLowerAndReversedBoundsStayInside) {
    ZelvoRandomService random(1);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(-3, -3), -3);
    for (int i = 0; i < 200; ++i) {
        // The first bound stays the included one when reversed: 5, 4 and 3 may come, 2 may not.
        const int v = random.Range(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    EXPECT_GE(random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::min());
}

TEST(ZelvoRandom, FloatsStayWithinBothBounds) {
    ZelvoRandomService random(3);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(ZelvoRandom, SameSeedRepeatsTheSequence) {
    ZelvoRandomService a(42);
    ZelvoRandomService b(99);
    b.Seed(42);
    for (int i = 0; i < 50; ++i) {
        // Integer and float draws alternate, so both kinds must advance the two services alike.
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    }
}

TEST(ZelvoRandom, PluggedSourcesAnswerInstead) {
    std::vector<std::pair<int, int>> asked;
    ZelvoRandomService random(
        [&asked](int from, int to) {
            asked.emplace_back(from, to);
            return to - 1;
        },
        [](float, float to) { return to; });
    EXPECT_EQ(random.Range(0, 10), 9);
    EXPECT_EQ(random.Range(0.0f, 1.0f), 1.0f);
    // One entry shows that the bounds arrive unchanged and that the float draw went to its own
    // source.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 10}}));
}

} // namespace
