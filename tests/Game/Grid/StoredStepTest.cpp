// Each step of play reaches the store whole. A second connection reads the stored game at every
// commit of the store while whole games are played on the real board: every commit must hold a
// game the player had between two steps (a move with its points and its slid board, a shuffle
// with its board, a cleared level with the next one, a loss with its roll-back). Quits and
// closes in the middle of a step leave a whole step too.
#include "Game/Grid/BoardFixture.h"
#include "Game/Level/StoredGameCheck.h"

#include <cstdlib>
#include <sstream>

namespace {

using StoredGameCheck::Slot;

// Reads the stored game of one style and mode after every commit of the default store.
class CommitWatch {
public:
    struct Commit {
        Slot current, backup;
        std::string fault; // empty: a stored game between two steps
    };

    CommitWatch(const LevelConfig& config, int scoreSize, GameStyle style, GameMode mode)
        : _scoreSize(scoreSize), _currentKey(StoredGameCheck::CurrentKey(ToString(style), ToString(mode))),
          _backupKey(StoredGameCheck::BackupKey(ToString(style), ToString(mode))) {
        for (const auto& level : config.levels) _levels.push_back({level->columns, level->rows});
        auto& store = dynamic_cast<Engine::SqliteStore&>(Engine::KeyValueStore::Default());
        _reader = Engine::SqliteStore::OpenFile(store.filePath());
        _store = &store;
        store.SetCommitListener([this] { OnCommit(); });
    }
    ~CommitWatch() { _store->SetCommitListener(nullptr); }

    std::vector<Commit> commits;

    std::vector<std::string> Faults() const {
        std::vector<std::string> out;
        for (const Commit& c : commits)
            if (!c.fault.empty()) out.push_back(c.fault);
        return out;
    }

private:
    void OnCommit() {
        CommitWatch* watch = this;
        Commit c;
        c.current = StoredGameCheck::ReadSlot(*watch->_reader, watch->_currentKey);
        c.backup = StoredGameCheck::ReadSlot(*watch->_reader, watch->_backupKey);
        c.fault = StoredGameCheck::Check(watch->_levels, watch->_scoreSize, c.current, c.backup);
        watch->commits.push_back(std::move(c));
    }

    std::vector<StoredGameCheck::BoardSize> _levels;
    int _scoreSize;
    std::string _currentKey, _backupKey;
    std::unique_ptr<Engine::SqliteStore> _reader;
    Engine::SqliteStore* _store = nullptr;
};

class StoredStepTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        WatchEvents({EventDefines::GameOverVictory, EventDefines::GameOverTimeOut, EventDefines::GameOverOutOfSwap});
    }
    std::unique_ptr<CommitWatch> Watch(GameStyle style, GameMode mode) {
        return std::make_unique<CommitWatch>(*levelConfig, setting->scoreSize, style, mode);
    }

    // Touches a connecting pair and runs until the move has ended.
    bool Match() {
        const auto pair = grid().FindPathInMatrix();
        EXPECT_TRUE(pair.has_value()) << "an unlocked board always has a move";
        if (!pair) return false;
        const int before = Ends();
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        const bool ended = host->RunUntil([&] { return Ends() > before && (!grid().IsLocked() || Over()); }, 600);
        EXPECT_TRUE(ended) << "the move never ended";
        host->Step();
        return ended;
    }
    // Touches a connecting pair and runs until its tiles start to slide.
    void MatchUntilSliding() {
        const auto pair = grid().FindPathInMatrix();
        ASSERT_TRUE(pair.has_value());
        const int removed = Count(EventDefines::DidRemovedCells);
        Touch((*pair)[0]);
        Touch((*pair)[1]);
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidRemovedCells) > removed; }, 120));
        host->Step(); // the first block has slid
        ASSERT_EQ(Count(EventDefines::DidMovedCells), 0) << "the slide is still under way";
    }
    int Ends() const {
        return Count(EventDefines::DidSwapGrid) + Count(EventDefines::DidCleanGrid) +
               Count(EventDefines::PreGameOverOutOfSwap);
    }
    bool Over() const {
        return Count(EventDefines::GameOverVictory) + Count(EventDefines::GameOverTimeOut) +
                   Count(EventDefines::GameOverOutOfSwap) >
               0;
    }
    int PlayOut() {
        int pairs = 0;
        while (!Over() && pairs < 200 && Match()) ++pairs;
        return pairs;
    }

    static std::shared_ptr<const Level> Timed(std::shared_ptr<const Level> level, int seconds) {
        auto copy = std::make_shared<Level>(*level);
        copy->timeToPlay = seconds;
        copy->playInTimingMode = seconds;
        return copy;
    }

    // Whether no tile of a stored board (rows from the bottom, with the ring) has an empty cell
    // under it, as after a slide down.
    static bool AtRestDownwards(const std::string& board, int columns) {
        std::vector<int> cells;
        std::stringstream in(board);
        for (std::string item; std::getline(in, item, ',');) cells.push_back(std::atoi(item.c_str()));
        const int width = columns + 2;
        const int height = static_cast<int>(cells.size()) / width;
        const auto at = [&](int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; };
        for (int x = 1; x < width - 1; ++x)
            for (int y = 2; y < height - 1; ++y)
                if (at(x, y) >= 0 && at(x, y - 1) < 0) return false;
        return true;
    }
};

std::string Listed(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

// Whole games in both kinds of stored game (rolled back on a loss, or started over): cleared
// levels with refills, slides, a shuffle bought by the button, a loss by time-out, the next game.
TEST_F(StoredStepTest, EveryCommitOfAGameHoldsAStoredGameItHadBetweenTwoSteps) {
    for (GameMode mode : {GameMode::Normal, GameMode::Hardcore}) {
        SCOPED_TRACE(ToString(mode));
        UseLevels({PlainLevel(4, 2), SlidingLevel(4, 4, MovingDirection::Bottom),
                   Timed(SlidingLevel(6, 4, MovingDirection::Left), 2)});
        auto watch = Watch(GameStyle::Quest, mode);
        NewGame(GameStyle::Quest, mode);
        ASSERT_EQ(PlayOut(), 4);
        host->Step();
        ASSERT_EQ(Data().LevelIndex().Value(), 1);
        Play();
        ASSERT_TRUE(Match());
        ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidShuffleGrid) > 0; }, 10));
        host->Step();
        ASSERT_EQ(PlayOut(), 7);
        host->Step();
        ASSERT_EQ(Data().LevelIndex().Value(), 2);
        Play();
        ASSERT_TRUE(Match());
        ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::GameOverTimeOut) > 0; }, 4 * 60));
        host->Run(5);
        EXPECT_EQ(Data().LevelIndex().Value(), mode == GameMode::Hardcore ? 0 : 2);
        NewGame(GameStyle::Quest, mode);
        ASSERT_TRUE(Match());
        ZF::GE()->RaiseEvent(EventDefines::QuitGame);
        host->Run(3);

        EXPECT_GT(watch->commits.size(), 10u);
        EXPECT_EQ(Listed(watch->Faults()), "") << "stored games the player never had between two steps";
    }
}

// The points of a pair, the best score and the slid board are one commit; a spent shuffle and
// its board another.
TEST_F(StoredStepTest, AMoveAndAShuffleAreOneCommitEach) {
    UseLevels({SlidingLevel(6, 4, MovingDirection::Bottom)});
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Easy);
    levelConfig->CreateNew();
    Play();
    auto watch = Watch(GameStyle::PCClassic, GameMode::Easy);
    const std::string before = Data().MatrixSavedData().Value();
    ASSERT_TRUE(Match());
    ASSERT_EQ(watch->commits.size(), 1u);
    EXPECT_EQ(watch->commits[0].current.score, 20);
    EXPECT_EQ(watch->commits[0].current.best, 20);
    EXPECT_NE(watch->commits[0].current.board, before);
    EXPECT_EQ(watch->commits[0].current.board, grid().MatrixData()->EncodedData());

    const int swap = Data().Swap().Value();
    ZF::GE()->RaiseEvent(EventDefines::DidTouchSwapMatrix);
    ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::DidShuffleGrid) > 0; }, 10));
    ASSERT_EQ(watch->commits.size(), 2u);
    EXPECT_EQ(watch->commits[1].current.swap, swap - 1);
    EXPECT_EQ(watch->commits[1].current.board, grid().MatrixData()->EncodedData());
    EXPECT_NE(watch->commits[1].current.board, watch->commits[0].current.board);
}

// A quit or a loss while the tiles slide: the move is finished at once and stored whole, so the
// stored board is the one the slide would have ended with, not the board before the pair (whose
// points are already counted) nor the demonstration board that follows.
TEST_F(StoredStepTest, AQuitDuringASlideStoresTheMoveSlidToRest) {
    UseLevels({SlidingLevel(6, 4, MovingDirection::Bottom)});
    setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Normal);
    levelConfig->CreateNew();
    Play();
    auto watch = Watch(GameStyle::PCClassic, GameMode::Normal);
    ASSERT_NO_FATAL_FAILURE(MatchUntilSliding());
    ZF::GE()->RaiseEvent(EventDefines::QuitGame);
    host->Run(30);
    EXPECT_EQ(Count(EventDefines::DidMovedCells), 0);
    EXPECT_EQ(Listed(watch->Faults()), "");
    EXPECT_EQ(Data().Score().Value(), 20);
    EXPECT_EQ(StoredGameCheck::Tiles(Data().MatrixSavedData().Value(), {6, 4}), 22);
    EXPECT_TRUE(AtRestDownwards(Data().MatrixSavedData().Value(), 6)) << Data().MatrixSavedData().Value();
    // Continued, the game shows that board and plays on from it.
    Play();
    EXPECT_EQ(grid().MatrixData()->EncodedData(), Data().MatrixSavedData().Value());
    ASSERT_TRUE(Match());
    EXPECT_EQ(Data().Score().Value(), 40);
    EXPECT_EQ(Listed(watch->Faults()), "");
}

// The game closed in the middle of a step (the window closed during a slide, or within the frame
// after the last pair) comes back with a whole step stored.
TEST_F(StoredStepTest, AGameClosedMidStepComesBackWithAWholeStep) {
    const std::vector<std::shared_ptr<const Level>> levels{PlainLevel(4, 2),
                                                           SlidingLevel(6, 4, MovingDirection::Bottom)};
    for (int closeAfterVictory = 0; closeAfterVictory < 2; ++closeAfterVictory) {
        SCOPED_TRACE(closeAfterVictory ? "closed the frame after the victory" : "closed during a slide");
        UseLevels(levels, closeAfterVictory ? 0 : 1);
        setting->ChangeCurrentData(GameStyle::PCClassic, GameMode::Hard);
        levelConfig->CreateNew();
        UseLevels(levels, closeAfterVictory ? 0 : 1);
        setting->BackupLevelData();
        Play();
        if (closeAfterVictory) {
            for (int pairs = 0; pairs < 3; ++pairs) ASSERT_TRUE(Match());
            const auto pair = grid().FindPathInMatrix();
            ASSERT_TRUE(pair.has_value());
            Touch((*pair)[0]);
            Touch((*pair)[1]);
            ASSERT_TRUE(host->RunUntil([&] { return Count(EventDefines::GameOverVictory) > 0; }, 120));
        } else
            ASSERT_NO_FATAL_FAILURE(MatchUntilSliding());
        auto& store = dynamic_cast<Engine::SqliteStore&>(Engine::KeyValueStore::Default());
        const std::string file = store.filePath();
        window.reset();
        host.reset(); // every object goes, as when the window is closed
        Engine::KeyValueStore::SetDefault(nullptr);

        auto reader = Engine::SqliteStore::OpenFile(file);
        const std::vector<StoredGameCheck::BoardSize> sizes{{4, 2}, {6, 4}};
        const Slot current = StoredGameCheck::ReadSlot(*reader, "PCClassic-Hard-Level");
        const Slot backup = StoredGameCheck::ReadSlot(*reader, "PCClassic-Hard-BackupLevelData");
        EXPECT_EQ(StoredGameCheck::Check(sizes, 20, current, backup), "");
        if (closeAfterVictory)
            EXPECT_EQ(current.level, 1) << "the victory's next level is stored";
        else
            EXPECT_EQ(current.score, 20);
        reader.reset();
        TearDown();
        SetUp();
    }
}

} // namespace
