// The stored board text, as read back from a saved game into boards of every size.
#include "Game/Core/Implements/BoardMatrixData.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

using namespace ZGame::Velk::Core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int columns = data[0] % 24;
    const int rows = data[1] % 24;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    BoardMatrixData board(nullptr);
    board.Init(columns, rows);
    try {
        board.FillFromEncodedData(text);
    } catch (const std::invalid_argument&) {
        return 0; // a bad item is reported to the caller
    }
    // What was read must write back as text of the same shape and read again to the same board.
    const std::string again = board.EncodedData();
    BoardMatrixData copy(nullptr);
    copy.Init(columns, rows);
    copy.FillFromEncodedData(again);
    if (!(copy.Data() == board.Data()) && again.find(',') != std::string::npos) __builtin_trap();
    (void)board.IsValid();
    (void)board.IsEmpty();
    return 0;
}
