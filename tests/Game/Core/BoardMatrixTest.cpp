#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Game/Core/Common/CoreLog.h"
#include "Game/Core/Common/ZelvoRandomService.h"
#include "Game/Core/Implements/BoardMatrix.h"
#include "PathReference.h"

using namespace CoreTest;

namespace {

// One random service, matrix, path finder and dealer sharing them, as the game builds them.
struct Dealer {
    explicit Dealer(std::shared_ptr<IRandomService> r) : random(std::move(r)) {}
    std::shared_ptr<IRandomService> random;
    std::shared_ptr<BoardMatrixData> data = std::make_shared<BoardMatrixData>(random);
    std::shared_ptr<BoardPathFinder> finder = std::make_shared<BoardPathFinder>(data, random);
    BoardMatrix matrix{random, finder, data};
};

std::map<int, int> Counts(const Array2D<int>& m) {
    std::map<int, int> counts;
    for (int x = 1; x < m.Width() - 1; ++x) {
        for (int y = 1; y < m.Height() - 1; ++y) {
            ++counts[m(x, y)];
        }
    }
    return counts;
}

struct DealCase {
    int columns, rows, numberCard;
};

class BoardMatrixDeal : public ::testing::TestWithParam<DealCase> {};

TEST_P(BoardMatrixDeal, FillsEveryCellWithPairsAndLeavesAMove) {
    const DealCase c = GetParam();
    CoreReference::PathReference reference;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Dealer dealer(std::make_shared<ZelvoRandomService>(seed));
        dealer.data->Init(c.columns, c.rows);
        dealer.matrix.FillRandomIndexToMatrix(c.numberCard);
        const Array2D<int>& m = dealer.data->Data();

        const std::map<int, int> counts = Counts(m);
        ASSERT_EQ(counts.count(-1), 0u) << "an inner cell was left empty";
        for (const auto& [kind, count] : counts) {
            ASSERT_GE(kind, 0);
            ASSERT_LT(kind, c.numberCard);
            ASSERT_EQ(count % 2, 0) << "picture " << kind << " occurs " << count << " times";
        }
        const int pairs = c.columns * c.rows / 2;
        if (c.numberCard < pairs) {
            ASSERT_EQ(static_cast<int>(counts.size()), c.numberCard) << "some picture is missing";
        }
        for (int x = 0; x < m.Width(); ++x) {
            ASSERT_EQ(m(x, 0), -1);
            ASSERT_EQ(m(x, m.Height() - 1), -1);
        }
        for (int y = 0; y < m.Height(); ++y) {
            ASSERT_EQ(m(0, y), -1);
            ASSERT_EQ(m(m.Width() - 1, y), -1);
        }
        ASSERT_TRUE(reference.HaveAnyPath(m));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardMatrixDeal,
                         ::testing::Values(DealCase{2, 2, 1}, DealCase{4, 4, 3}, DealCase{4, 4, 20}, DealCase{6, 5, 4},
                                           DealCase{16, 9, 36}, DealCase{16, 9, 72}, DealCase{4, 4, 1000000000}));

TEST(BoardMatrix, DealingIntoAnUnsizedMatrixRaises) {
    for (const auto& [columns, rows] : {std::pair{3, 3}, {1, 4}, {-1, -1}}) {
        Dealer dealer(std::make_shared<ZelvoRandomService>(5));
        if (columns >= 0) {
            dealer.data->Init(columns, rows);
        }
        const Array2D<int> before = dealer.data->Data();
        try {
            dealer.matrix.FillRandomIndexToMatrix(3);
            FAIL() << "no error raised for " << columns << "x" << rows;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Set Column and Rows for matrix data first.");
        }
        EXPECT_EQ(dealer.data->Data(), before);
    }
}

// The first deal lays the two pictures out diagonally on a 2 x 2 board, where they cannot be
// joined; the dealer draws again.
TEST(BoardMatrix, DealsAgainUntilThereIsAMove) {
    auto random = std::make_shared<ScriptedRandom>();
    random->ints = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Dealer dealer(random);
    dealer.data->Init(2, 2);
    dealer.matrix.FillRandomIndexToMatrix(2);
    EXPECT_EQ(std::count(random->intCalls.begin(), random->intCalls.end(), std::pair{0, 4}), 2) << "one fill per deal";
    EXPECT_TRUE(random->ints.empty());
    EXPECT_EQ(Counts(dealer.data->Data()), (std::map<int, int>{{0, 4}}));
}

// A seeded game repeats only if every draw comes in the same order: the free entries of the pair
// list (those past one of each picture), then one draw per cell in scan order, then the search.
TEST(BoardMatrix, DealDrawsTheFreeEntriesThenPlacesCellsInScanOrder) {
    auto random = std::make_shared<ScriptedRandom>();
    random->ints = {1, 1}; // entries 2 and 3 of the pair list; every later draw takes the first left
    Dealer dealer(random);
    dealer.data->Init(4, 2);
    dealer.matrix.FillRandomIndexToMatrix(2);
    const std::vector<std::pair<int, int>> ranges{{0, 2}, {0, 2}, {0, 8}, {0, 7}, {0, 6}, {0, 5},
                                                  {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 1}};
    EXPECT_EQ(random->intCalls, ranges);
    // Pair list 0, 1, 1, 1 twice over, placed column by column, bottom row first.
    EXPECT_EQ(dealer.data->Data(), MakeBoard({"BBBB", "ABAB"}).data->Data());
}

TEST(BoardMatrix, NoPicturesDealsPictureZero) {
    Dealer dealer(std::make_shared<ZelvoRandomService>(9));
    dealer.data->Init(4, 2);
    std::vector<std::string> lines;
    ZGame::Velk::Core::CoreLog::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    dealer.matrix.FillRandomIndexToMatrix(0);
    ZGame::Velk::Core::CoreLog::SetSink({});
    EXPECT_EQ(Counts(dealer.data->Data()), (std::map<int, int>{{0, 8}}));
    EXPECT_EQ(lines.size(), 1u);
}

std::vector<std::pair<int, int>> Occupied(const Array2D<int>& m) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 1; x < m.Width() - 1; ++x) {
        for (int y = 1; y < m.Height() - 1; ++y) {
            if (m(x, y) > -1) {
                cells.emplace_back(x, y);
            }
        }
    }
    return cells;
}

TEST(BoardMatrix, SwapKeepsPicturesAndCellsAndLeavesAMove) {
    const std::vector<std::vector<std::string>> stuck = {
        {"....", ".BA.", ".AB.", "...."},
        {"................", "................", "......BA........", "......AB.....DC.", ".........HG..CD.",
         "...FE....GH.....", "...EF...........", "................", "................"},
    };
    CoreReference::PathReference reference;
    for (const auto& picture : stuck) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            Board drawn = MakeBoard(picture);
            Dealer dealer(std::make_shared<ZelvoRandomService>(seed));
            dealer.data->Init(drawn.Columns(), drawn.Rows());
            dealer.data->Fill(drawn.data->Data());
            ASSERT_FALSE(dealer.finder->HaveAnyPath());

            dealer.matrix.Swap();
            const Array2D<int>& m = dealer.data->Data();
            EXPECT_EQ(Occupied(m), Occupied(drawn.data->Data()));
            EXPECT_EQ(Counts(m), Counts(drawn.data->Data()));
            EXPECT_TRUE(dealer.finder->HaveAnyPath());
            EXPECT_TRUE(reference.HaveAnyPath(m));
        }
    }
}

// Each attempt shuffles the arrangement the previous one left, not the board as it was.
TEST(BoardMatrix, SwapShufflesOnFromTheLastAttempt) {
    Board drawn = MakeBoard({"BA", "AB"});
    auto random = std::make_shared<ScriptedRandom>();
    // Scan order A B B A. Attempt one swaps 0-1 and 2-3: B A A B, still diagonal. Attempt two
    // swaps 0-1 again: A B A B. Started over from A B B A it would give B A B A.
    random->floats = {0.25f, 0.0f, 0.5f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f};
    Dealer dealer(random);
    dealer.data->Init(2, 2);
    dealer.data->Fill(drawn.data->Data());
    dealer.matrix.Swap();
    EXPECT_TRUE(random->floats.empty());
    EXPECT_EQ(dealer.data->Data(), MakeBoard({"BB", "AA"}).data->Data());
}

TEST(BoardMatrix, SwapLeavesBoardsWithoutAPossibleMoveAlone) {
    for (const auto& picture :
         std::vector<std::vector<std::string>>{{"....", "...."}, {"A...", "...B"}, {"....", ".A.."}}) {
        Board drawn = MakeBoard(picture);
        auto random = std::make_shared<ScriptedRandom>();
        Dealer dealer(random);
        dealer.data->Init(drawn.Columns(), drawn.Rows());
        dealer.data->Fill(drawn.data->Data());
        ZGame::Velk::Core::CoreLog::SetSink([](std::string_view) {});
        dealer.matrix.Swap();
        ZGame::Velk::Core::CoreLog::SetSink({});
        EXPECT_EQ(dealer.data->Data(), drawn.data->Data());
        EXPECT_TRUE(random->intCalls.empty());
    }
}

} // namespace
