/*
 * Checks the seeded generator and its process-wide counterpart: equal seeds give equal sequences,
 * integer ranges leave out the upper bound, and float ranges may touch both ends. Wherever a test
 * depends on how draws are spread, it uses a local generator with a fixed seed, so its result does
 * not vary from run to run.
 */
#include "Engine/Services/Random.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace Engine;

namespace {

TEST(Random, SameSeedSameSequenceAcrossGeneratorsAndTheGlobal) {
    RandomGenerator a(12345);
    RandomGenerator b(12345);
    RandomGenerator c(12346);
    Random::InitState(12345);
    EXPECT_EQ(Random::seed(), 12345u);
    int differs = 0;
    for (int i = 0; i < 200; ++i) {
        const int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        EXPECT_EQ(va, Random::Range(0, 1000));
        // Two even draws from 1000 values agree about once in a thousand, so nearly all 200 pairs
        // should differ; 150 leaves ample room.
        differs += va != c.Range(0, 1000);
    }
    EXPECT_GT(differs, 150);
    // InitState starts the sequence over.
    RandomGenerator d(7);
    const float first = d.value();
    d.value();
    d.InitState(7);
    EXPECT_EQ(d.value(), first);
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    // The last two ranges hold a single value at either end of int, where careless arithmetic
    // would overflow.
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {10, 17}, {-2147483647 - 1, -2147483647}, {2147483646, 2147483647}};
    RandomGenerator g(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = g.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[v];
        }
        // {-3, 3} must show six values, -3 to 2; 2000 draws make missing one practically
        // impossible.
        EXPECT_EQ(static_cast<long>(seen.size()), static_cast<long>(c.max) - c.min);
    }
    // The full int span stays in range and reaches both signs.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span is 4,294,967,295 wide, more than an int can hold.
        const int v = g.Range(-2147483647 - 1, 2147483647);
        negative |= v < 0;
        positive |= v > 0;
        ASSERT_LT(v, 2147483647);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyIntegerRangeGivesTheMinimum) {
    RandomGenerator g(5);
    // Reversed bounds are not swapped: {3, 1} gives 3.
    for (auto [min, max] : std::vector<std::pair<int, int>>{{5, 5}, {3, 1}, {0, 0}, {-1, -4}})
        EXPECT_EQ(g.Range(min, max), min);
}

TEST(Random, IntegerRangeIsEven) {
    RandomGenerator g(2024);
    const int buckets = 6, draws = 60000;
    int counts[buckets] = {};
    for (int i = 0; i < draws; ++i) ++counts[g.Range(0, buckets)];
    // 10,000 draws are expected per bucket and 1,000 either way allowed, some ten times the usual
    // scatter of about 91.
    for (int b = 0; b < buckets; ++b) EXPECT_NEAR(counts[b], draws / buckets, draws / buckets / 10) << b;
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
    struct Case {
        float min, max;
    };
    // Unlike the integer form, {1, -1} covers the whole span between its bounds.
    const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {2.5f, 2.5f}, {1.0f, -1.0f}, {0.1f, 0.2f}, {-1e30f, 1e30f}};
    RandomGenerator g(3);
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Each starts at the opposite end, so the draws have to pull it over.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = g.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

} // namespace
