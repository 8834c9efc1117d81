/*
 * Stores the board as a grid of picture indexes with a border ring of empty cells, and converts it
 * to and from comma-separated text. Init sets the size and has to come first: Fill,
 * FillFromEncodedData and FillRandomIndex write into the size they find. Coordinates are those of
 * the padded matrix, so playable cells start at (1, 1).
 */
#include "Game/Core/Implements/BoardMatrixData.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "Game/Core/Common/BoardConfig.h"

namespace ZGame::Velk::Core {

using Config::BoardConfig;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal integer with an optional sign and surrounding blanks, as stored boards are written.
bool ParseItem(std::string_view item, int& value) {
    while (!item.empty() && IsBlank(item.front())) {
        item.remove_prefix(1);
    }
    while (!item.empty() && IsBlank(item.back())) {
        item.remove_suffix(1);
    }
    // std::from_chars takes a minus but no plus, so the plus is removed by hand. The test after it
    // stops "+-5" from being read as -5.
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        if (!item.empty() && item.front() == '-') {
            return false;
        }
    }
    if (item.empty()) {
        return false;
    }
    const char* end = item.data() + item.size();
    const auto [ptr, ec] = std::from_chars(item.data(), end, value);
    // The whole item must be used up, so "12x" fails; a number too large for int fails through ec.
    return ec == std::errc() && ptr == end;
}

} // namespace

BoardMatrixData::BoardMatrixData(std::shared_ptr<IRandomService> randomService)
    : _randomService(std::move(randomService)) {}

// Cells outside the matrix count as having no tile, so callers may probe beyond the edge.
bool BoardMatrixData::HaveValue(int x, int y) const {
    return _data.Contains(x, y) && _data(x, y) > BoardConfig::NotIsIndexValue;
}

void BoardMatrixData::ClearValue(int x, int y) {
    // A cell outside is ignored here, whereas SwapIndex throws.
    if (_data.Contains(x, y)) {
        _data(x, y) = BoardConfig::NotIsIndexValue;
    }
}

bool BoardMatrixData::IsEmpty() const {
    // Only playable cells are looked at. A matrix not yet sized has none and therefore counts as
    // empty.
    for (int x = 1; x < _data.Width() - 1; ++x) {
        for (int y = 1; y < _data.Height() - 1; ++y) {
            if (_data(x, y) > BoardConfig::NotIsIndexValue) {
                return false;
            }
        }
    }
    return true;
}

void BoardMatrixData::SwapIndex(int x1, int y1, int x2, int y2) {
    if (!_data.Contains(x1, y1) || !_data.Contains(x2, y2)) {
        throw std::out_of_range("SwapIndex: cell outside the board matrix");
    }
    std::swap(_data(x1, y1), _data(x2, y2));
}

void BoardMatrixData::Init(int boardColumns, int boardRows) {
    // Two extra columns and rows make the ring: an 8 x 6 board becomes 10 x 8, with each cell
    // empty.
    _data = Array2D<int>(boardColumns + 2, boardRows + 2, BoardConfig::NotIsIndexValue);
}

void BoardMatrixData::Fill(const Array2D<int>& data) {
    // Keeps the present size: surplus source cells are dropped, and cells the source does not
    // cover become empty. The source is read in padded coordinates, border included.
    Array2D<int> fresh(_data.Width(), _data.Height(), BoardConfig::NotIsIndexValue);
    for (int x = 0; x < fresh.Width() && x < data.Width(); ++x) {
        for (int y = 0; y < fresh.Height() && y < data.Height(); ++y) {
            fresh(x, y) = data(x, y);
        }
    }
    _data = std::move(fresh);
}

bool BoardMatrixData::IsValid() const {
    const int columns = _data.Width() - 2;
    const int rows = _data.Height() - 2;
    // An odd number of cells would leave a tile without a partner: 3 x 4 passes, 3 x 3 does not.
    // Before Init the width is 0, which gives -2 columns and fails.
    return columns >= 2 && rows >= 2 && (columns * rows) % 2 == 0;
}

std::string BoardMatrixData::EncodedData() const {
    std::string text;
    // An estimate of three characters per cell, enough for "-1,"; the string grows if indexes are
    // longer.
    text.reserve(_data.Size() * 3);
    char buffer[16];
    // Row by row with the border included, the order in which FillFromEncodedData reads it back.
    for (int y = 0; y < _data.Height(); ++y) {
        for (int x = 0; x < _data.Width(); ++x) {
            // Each item writes at least one digit, so the text is empty only before the first.
            if (!text.empty()) {
                text.push_back(',');
            }
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, _data(x, y));
            text.append(buffer, result.ptr);
        }
    }
    return text;
}

void BoardMatrixData::FillFromEncodedData(std::string_view encodedData) {
    // Text without a comma is ignored and the board stays as it was.
    if (encodedData.empty() || encodedData.find(',') == std::string_view::npos) {
        return;
    }
    const int width = _data.Width();
    const int height = _data.Height();
    // Parsed into a separate grid, so a bad item throws with the board unchanged. Cells the text
    // does not reach hold 0, a picture index, unlike the empty cells Fill leaves.
    Array2D<int> fresh(width, height, 0);
    std::size_t start = 0;
    for (int k = 0; width > 0 && k / width < height; ++k) {
        // After the last item start is one past the size, which ends the loop. A trailing comma
        // leaves start equal to the size, so if cells remain an empty item is read and throws.
        if (start > encodedData.size()) {
            break;
        }
        const std::size_t comma = encodedData.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? encodedData.size() : comma;
        const std::string_view item = encodedData.substr(start, end - start);
        int value = 0;
        if (!ParseItem(item, value)) {
            throw std::invalid_argument("Board data item " + std::to_string(k) + " is not a decimal integer: \"" +
                                        std::string(item.substr(0, 32)) + "\"");
        }
        fresh(k % width, k / width) = value;
        start = end + 1;
    }
    _data = std::move(fresh);
}

void BoardMatrixData::FillRandomIndex(std::vector<int>& listIndexValue) {
    const int columns = _data.Width() - 2;
    const int rows = _data.Height() - 2;
    if (columns <= 0 || rows <= 0) {
        return;
    }
    // Checked before the first write, so a short list leaves the board unchanged.
    if (listIndexValue.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        throw std::invalid_argument("FillRandomIndex needs one value for every cell of the board");
    }
    for (int x = 1; x <= columns; ++x) {
        for (int y = 1; y <= rows; ++y) {
            // The upper bound is excluded, so k is a valid index, and the range shrinks with the
            // list.
            const int k = _randomService->Range(0, static_cast<int>(listIndexValue.size()));
            _data(x, y) = listIndexValue[static_cast<std::size_t>(k)];
            // Removing the value ensures it is placed once only. The caller's list is used up in
            // the process; surplus values stay in it.
            listIndexValue.erase(listIndexValue.begin() + k);
        }
    }
}

} // namespace ZGame::Velk::Core
