/*
 * Pins down BoardMatrixData, a grid of ints with a border one cell wide around the playable cells:
 * its size rules, cell access, text form and filling. Init sets the size and has to come before
 * cells are written or text is decoded, because the text carries no size of its own. Malformed
 * text and too short a value list must raise and leave the board as it was. ScriptedRandom stands
 * in for chance: it returns prepared draws and records the ranges it was asked for.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CoreTestSupport.h"
#include "Game/Core/Common/BoardConfig.h"

using namespace CoreTest;
using ZGame::Velk::Core::Config::BoardConfig;

namespace {

// The text of Example(): four rows of four with the border included, so the playable cells are
// items 5, 6, 9 and 10, counted from 0.
const char* const kExampleText = "-1,-1,-1,-1,-1,0,1,-1,-1,1,0,-1,-1,-1,-1,-1";

// A 2 x 2 board with two pairs placed crosswise. Playable cells start at (1, 1), since row and
// column 0 belong to the border.
BoardMatrixData Example() {
    BoardMatrixData m(std::make_shared<ScriptedRandom>());
    m.Init(2, 2);
    m.Data()(1, 1) = 0;
    m.Data()(2, 1) = 1;
    m.Data()(1, 2) = 1;
    m.Data()(2, 2) = 0;
    return m;
}

struct SizeCase {
    int columns, rows;
    bool valid;
};

class BoardMatrixDataSize : public ::testing::TestWithParam<SizeCase> {};

// A size of 3 x 3 fails for its odd number of cells, and 1 x 4 and 4 x 1 fail although theirs is
// even, so both sides must exceed 1. Init still builds the padded array for them; only IsValid
// tells them apart.
TEST_P(BoardMatrixDataSize, InitGivesEmptyPaddedArray) {
    const SizeCase c = GetParam();
    BoardMatrixData m(std::make_shared<ScriptedRandom>());
    m.Init(c.columns, c.rows);
    EXPECT_EQ(m.Data().Width(), c.columns + 2);
    EXPECT_EQ(m.Data().Height(), c.rows + 2);
    EXPECT_EQ(m.Data(), Array2D<int>(c.columns + 2, c.rows + 2, BoardConfig::NotIsIndexValue));
    EXPECT_EQ(m.IsValid(), c.valid);
    EXPECT_TRUE(m.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardMatrixDataSize,
                         ::testing::Values(SizeCase{2, 2, true}, SizeCase{3, 3, false}, SizeCase{1, 4, false},
                                           SizeCase{3, 4, true}, SizeCase{16, 9, true}, SizeCase{4, 1, false}));

TEST(BoardMatrixData, WithoutInitItIsEmptyAndNotValid) {
    BoardMatrixData m(std::make_shared<ScriptedRandom>());
    EXPECT_FALSE(m.IsValid());
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.EncodedData(), "");
    EXPECT_FALSE(m.HaveValue(0, 0));
}

TEST(BoardMatrixData, ValueMeansZeroOrAbove) {
    BoardMatrixData m(std::make_shared<ScriptedRandom>());
    m.Init(2, 2);
    // The cell written here is the sole one that can hold a value, so IsEmpty must flip together
    // with HaveValue. The first element spells out std::pair so that the type of the list can be
    // deduced.
    for (const auto& [value, has] : {std::pair{0, true}, {7, true}, {-1, false}, {-2, false}}) {
        m.Data()(1, 1) = value;
        EXPECT_EQ(m.HaveValue(1, 1), has) << value;
        EXPECT_EQ(m.IsEmpty(), !has) << value;
    }
    m.Data()(2, 2) = 3;
    m.ClearValue(2, 2);
    EXPECT_EQ(m.Data()(2, 2), BoardConfig::NotIsIndexValue);
    // The padded board has columns 0 to 3, so -1 and 4 lie outside; asking about them gives false,
    // whereas SwapIndex raises for such a cell.
    EXPECT_FALSE(m.HaveValue(-1, 2));
    EXPECT_FALSE(m.HaveValue(4, 2));
}

TEST(BoardMatrixData, SwapIndexExchangesCellsAndRefusesCellsOutside) {
    BoardMatrixData m = Example();
    m.SwapIndex(1, 1, 2, 1);
    EXPECT_EQ(m.Data()(1, 1), 1);
    EXPECT_EQ(m.Data()(2, 1), 0);
    EXPECT_THROW(m.SwapIndex(1, 1, 4, 1), std::out_of_range);
}

TEST(BoardMatrixData, EncodesWholePaddedMatrixRowByRowAndDecodesBack) {
    EXPECT_EQ(Example().EncodedData(), kExampleText);
    // The example reads the same column by column; a wide board does not.
    BoardMatrixData wide(std::make_shared<ScriptedRandom>());
    // Different sides make a mix-up of rows and columns visible: each text row has 4 + 2 = 6
    // items, and the 12 at (4, 1) is item 1 * 6 + 4 = 10.
    wide.Init(4, 2);
    wide.Data()(1, 1) = 3;
    wide.Data()(4, 1) = 12;
    wide.Data()(2, 2) = 7;
    EXPECT_EQ(wide.EncodedData(), "-1,-1,-1,-1,-1,-1,"
                                  "-1,3,-1,-1,12,-1,"
                                  "-1,-1,7,-1,-1,-1,"
                                  "-1,-1,-1,-1,-1,-1");
    BoardMatrixData back(std::make_shared<ScriptedRandom>());
    // The receiving board is given the same size first; with other sides the items would land in
    // other cells.
    back.Init(4, 2);
    back.FillFromEncodedData(wide.EncodedData());
    EXPECT_EQ(back.Data(), wide.Data());
}

TEST(BoardMatrixData, DecodingTheExampleRestoresTheCells) {
    BoardMatrixData m(std::make_shared<ScriptedRandom>());
    m.Init(2, 2);
    m.FillFromEncodedData(kExampleText);
    EXPECT_EQ(m.Data(), Example().Data());
    EXPECT_EQ(m.EncodedData(), kExampleText);
}

// Builds "1,2,...,count", so an item's value is its position plus one and a misplaced item shows
// at once.
std::string Numbers(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? "," : "") + std::to_string(i);
    }
    return text;
}

struct DecodeCase {
    const char* name;
    std::string text;
    // A value of -1 means the text is ignored and the board keeps its cells.
    int filled; // items 1..filled land in scan order; the rest of the cells hold 0
};

class BoardMatrixDataDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BoardMatrixDataDecode, FillsInScanOrder) {
    const DecodeCase c = GetParam();
    // Starts from a filled board whose border holds -1, so the zeros expected past the end of a
    // short text prove that those cells were written.
    BoardMatrixData m = Example();
    const Array2D<int> before = m.Data();
    m.FillFromEncodedData(c.text);
    if (c.filled < 0) {
        EXPECT_EQ(m.Data(), before);
        return;
    }
    for (int k = 0; k < 16; ++k) {
        // Item k goes to column k % 4 and row k / 4: item 5, with the value 6, lands at (1, 1).
        EXPECT_EQ(m.Data()(k % 4, k / 4), k < c.filled ? k + 1 : 0) << "item " << k;
    }
}

// An empty text or a lone item changes nothing, and surplus items are dropped. Blanks around a
// number and a leading plus sign are accepted.
INSTANTIATE_TEST_SUITE_P(Texts, BoardMatrixDataDecode,
                         ::testing::Values(DecodeCase{"Empty", "", -1}, DecodeCase{"OneItem", "5", -1},
                                           DecodeCase{"Short", Numbers(10), 10}, DecodeCase{"Exact", Numbers(16), 16},
                                           DecodeCase{"Long", Numbers(20), 16}, DecodeCase{"Blanks", " 1, 2 ,+3", 3}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Empty items count: a trailing comma is one more, empty, item.
TEST(BoardMatrixData, ATrailingCommaIsAnEmptyItem) {
    BoardMatrixData m = Example();
    // The empty item after the last comma is number 3, within the 16 cells, so it is parsed and
    // refused.
    EXPECT_THROW(m.FillFromEncodedData("1,2,3,"), std::invalid_argument);
    EXPECT_THROW(m.FillFromEncodedData(",1"), std::invalid_argument);
    BoardMatrixData whole = Example();
    whole.FillFromEncodedData(Numbers(16) + ","); // the empty item lies past the last cell
    for (int k = 0; k < 16; ++k) EXPECT_EQ(whole.Data()(k % 4, k / 4), k + 1) << "item " << k;
}

TEST(BoardMatrixData, NonNumericItemRaisesAndKeepsTheBoard) {
    // Covers letters, an empty item, a fraction, a number beyond int, a double sign and a lone
    // sign.
    for (const char* text : {"1,x,3", "1,,3", "1,2.5", "1,99999999999", "1,+-2", "1,-"}) {
        BoardMatrixData m = Example();
        EXPECT_THROW(m.FillFromEncodedData(text), std::invalid_argument) << text;
        // The leading 1 is valid in each text, so decoding straight into the cells would already
        // have changed (0, 0); the whole text has to be parsed before the board is touched.
        EXPECT_EQ(m.Data(), Example().Data()) << text;
    }
}

TEST(BoardMatrixData, FillCopiesOverCurrentSizeAndEmptiesTheRest) {
    BoardMatrixData m(std::make_shared<ScriptedRandom>());
    m.Init(2, 2);
    Array2D<int> bigger(6, 6, 7);
    m.Fill(bigger);
    EXPECT_EQ(m.Data(), Array2D<int>(4, 4, 7));
    // The 2 x 2 source covers columns and rows 0 and 1, border included. Cell (2, 2) held 7 from
    // the fill before and must be emptied, not kept.
    m.Fill(Array2D<int>(2, 2, 5));
    EXPECT_EQ(m.Data()(1, 1), 5);
    EXPECT_EQ(m.Data()(2, 2), BoardConfig::NotIsIndexValue);
}

// Each draw removes its value and keeps the order of the rest: after 13 and 10 are gone, index 1
// of {11, 12} is 12, whereas moving the last value into the gap would give 11. The second draw
// lands at (1, 2), so this scan runs down a column first, unlike the text form, which runs along
// rows.
TEST(BoardMatrixData, RandomFillDrawsEachCellInScanOrderAndConsumesTheList) {
    auto random = std::make_shared<ScriptedRandom>();
    BoardMatrixData m(random);
    m.Init(2, 2);
    std::vector<int> values{10, 11, 12, 13};
    random->ints = {3, 0, 1, 0}; // picks 13, then 10, then 12, then 11
    m.FillRandomIndex(values);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(m.Data()(1, 1), 13);
    EXPECT_EQ(m.Data()(1, 2), 10);
    EXPECT_EQ(m.Data()(2, 1), 12);
    EXPECT_EQ(m.Data()(2, 2), 11);
    // The upper bound shrinks with the list and is exclusive: four values are drawn from 0 to 3,
    // the last one from 0 alone.
    const std::vector<std::pair<int, int>> ranges{{0, 4}, {0, 3}, {0, 2}, {0, 1}};
    EXPECT_EQ(random->intCalls, ranges);
    EXPECT_EQ(m.Data()(0, 0), BoardConfig::NotIsIndexValue);
}

TEST(BoardMatrixData, RandomFillRefusesTooShortAList) {
    BoardMatrixData m = Example();
    // Three values for four cells: the length must be checked before the first cell is written, or
    // the board would end up partly replaced.
    std::vector<int> values{1, 2, 3};
    EXPECT_THROW(m.FillRandomIndex(values), std::invalid_argument);
    EXPECT_EQ(m.Data(), Example().Data());
}

} // namespace
