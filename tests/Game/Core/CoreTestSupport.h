#pragma once
// Small helpers for the board core's tests: a scripted random service and boards drawn as text.
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game/Core/Implements/BoardMatrixData.h"
#include "Game/Core/Implements/BoardPathFinder.h"
#include "Game/Core/Interfaces/IRandomService.h"

namespace CoreTest {

using namespace ZGame::Velk::Core;

// Hands out queued draws; an empty queue answers with the lower bound. Records the int ranges asked.
class ScriptedRandom : public IRandomService {
public:
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::pair<int, int>> intCalls;

    int Range(int from, int to) override {
        intCalls.emplace_back(from, to);
        if (ints.empty()) {
            return from;
        }
        const int v = ints.front();
        ints.pop_front();
        return v;
    }
    float Range(float from, float) override {
        if (floats.empty()) {
            return from;
        }
        const float v = floats.front();
        floats.pop_front();
        return v;
    }
};

struct Board {
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<BoardMatrixData> data = std::make_shared<BoardMatrixData>(random);
    std::shared_ptr<BoardPathFinder> finder = std::make_shared<BoardPathFinder>(data, random);

    int Columns() const { return data->Data().Width() - 2; }
    int Rows() const { return data->Data().Height() - 2; }
    int At(Coord c) const { return data->Data()(c.X + 1, c.Y + 1); }
};

// Rows are drawn as seen on screen: the first string is the top row (highest Y). '.' is empty,
// 'A'.. are pictures 0.., '#' is a blocker with a picture of its own (it never pairs).
inline Board MakeBoard(const std::vector<std::string>& picture) {
    Board board;
    const int rows = static_cast<int>(picture.size());
    const int columns = rows > 0 ? static_cast<int>(picture[0].size()) : 0;
    board.data->Init(columns, rows);
    int blocker = 1000;
    for (int r = 0; r < rows; ++r) {
        if (static_cast<int>(picture[static_cast<std::size_t>(r)].size()) != columns) {
            throw std::invalid_argument("ragged board picture");
        }
        const int y = rows - r;
        for (int x = 1; x <= columns; ++x) {
            const char c = picture[static_cast<std::size_t>(r)][static_cast<std::size_t>(x - 1)];
            int& cell = board.data->Data()(x, y);
            if (c == '#') {
                cell = blocker++;
            } else if (c != '.') {
                cell = c - 'A';
            }
        }
    }
    return board;
}

} // namespace CoreTest
