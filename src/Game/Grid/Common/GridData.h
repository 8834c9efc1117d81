#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Runtime/Math.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Screen/Texture.h"
#include "Game/Core/Common/Array2D.h"
#include "Game/Core/Common/Coord.h"
#include "Game/Core/Interfaces/IBoardMatrix.h"
#include "Game/Core/Interfaces/IBoardMatrixData.h"
#include "Game/Core/Interfaces/IBoardPathFinder.h"

class CellObject;

// The state the board behaviours share: the board matrix with its path finder and dealer (one
// object graph over one random service), the tiles, the tile size, the pair under test and the
// lock and pause flags. One instance for the whole process.
class GridData {
public:
    static GridData& Instance();

    GridData(const GridData&) = delete;
    GridData& operator=(const GridData&) = delete;

    // The tiles of the current board, [x, y] in board coordinates.
    ZGame::Velk::Core::Array2D<Engine::Ref<CellObject>> Cells;
    // One tile's size in the board container (square).
    Engine::Vector2 cellSize;
    // Markers just outside the bottom-left and top-right corners of the board.
    Engine::Ref<Engine::SceneObject> minimumClamp;
    Engine::Ref<Engine::SceneObject> maximumClamp;
    // The pair under test; empty before the first selection and after a removal.
    std::vector<Coord> SelectedCoords;

    bool IsLocked() const { return _isLocked; }
    bool IsPaused() const { return _isPaused; }
    void LockGrid() { _isLocked = true; }
    void UnLockGrid() { _isLocked = false; }
    void Pause() { _isPaused = true; }
    void Resume() { _isPaused = false; }

    const std::shared_ptr<ZGame::Velk::Core::IBoardMatrix>& BoardMatrix() const { return _boardMatrix; }
    const std::shared_ptr<ZGame::Velk::Core::IBoardMatrixData>& MatrixData() const { return _matrixData; }
    const std::shared_ptr<ZGame::Velk::Core::IBoardPathFinder>& Path() const { return _path; }

    // The picture index at a board position; empty (-1) outside the matrix.
    int GetIndex(Coord coord) const;
    // That index's picture from the sprite assets; none for an empty cell or an index past the list.
    Engine::SpritePtr GetSprite(Coord coord) const;
    // A connectable pair of the board, or nothing.
    std::optional<std::array<Coord, 2>> FindPathInMatrix() const;
    bool IsCleanGrid() const;
    // Stores the board's text form as the current stored game's board.
    void SaveIndexMatrix() const;

    // Forgets the board (an empty matrix, no tiles, no pair, unlocked, not paused) and keeps the
    // object graph. For a fresh start in tests; the running game never needs it.
    void Clear();

private:
    GridData();

    std::shared_ptr<ZGame::Velk::Core::IBoardMatrixData> _matrixData;
    std::shared_ptr<ZGame::Velk::Core::IBoardPathFinder> _path;
    std::shared_ptr<ZGame::Velk::Core::IBoardMatrix> _boardMatrix;
    bool _isLocked = false;
    bool _isPaused = false;
};
