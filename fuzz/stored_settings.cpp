// Values someone else left in the store (damage, an editor, an older or newer game) under the keys
// of a stored game, as every SQLite type, read back through the store, the setting storages and
// the level configuration. Nothing may crash or overflow, and the level configuration must
// leave the stored game in range.
#include "FuzzSupport.h"

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Services/KeyValueStore.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/GameSetting.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "ZFramework/Implement/ZF.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// A record's first byte picks the key modulo the count of 14, so byte 15 means "__scoreSavedData".
// Adding or reordering keys changes what existing inputs mean.
const char* const keys[] = {
    "__matrixSavedData",   "__scoreSavedData",  "__maxSwap",        "__levelIndexSavedData",
    "__turnSavedData",     "__timeRemaining",   "__numberOfRemind", "__bestScoreSavedData",
    "__bestTurnSavedData", "__extendSavedData", "LastModePlayed",   "LastStylePlayed",
    "__soundState",        "__musicState",
};
constexpr int keyCount = static_cast<int>(sizeof keys / sizeof keys[0]);

// A second connection to the store's file, with one insert prepared for all records. It writes
// past the store's own setters, so a key can get a value of any SQLite type.
sqlite3* raw = nullptr;
sqlite3_stmt* put = nullptr;
GameSetting* setting = nullptr;
LevelConfig* config = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    // The store lives in memory-backed files: syncs cost nothing there.
    const std::string& folder = FuzzSupport::ScratchFolder();
    // The store comes first: the insert prepared below fails, and traps, unless the kv table
    // exists.
    Engine::KeyValueStore::SetDefault(
        std::make_unique<Engine::SqliteStore>(folder, Engine::SqliteStoreOptions{Engine::StoreDurability::Normal}));
    ZF::Reset();
    // Static, so the host outlives this call while every input goes on using setting and config.
    static Engine::Host host;
    Engine::SceneObject* root = Engine::SceneObject::Create("Settings");
    setting = root->AddComponent<GameSetting>();
    std::vector<std::shared_ptr<const Level>> levels;
    // Three levels make 0 to 2 the valid indexes for the range check.
    for (int i = 0; i < 3; ++i) levels.push_back(std::make_shared<const Level>());
    config = root->AddComponent<LevelConfig>(std::move(levels));
    root->AddComponent<SpriteAssets>()->listSprites.assign(40, nullptr);
    if (sqlite3_open((folder + "/" + Engine::SqliteStore::FileName).c_str(), &raw) != SQLITE_OK ||
        sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr) != SQLITE_OK)
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Records: key byte, type byte, then 8 value bytes (integer, real) or a length byte and text.
    std::size_t i = 0;
    // A record needs its two leading bytes; a single byte left over is ignored.
    while (i + 2 <= size) {
        const char* key = keys[data[i] % keyCount];
        const int type = data[i + 1] % 5;
        i += 2;
        sqlite3_bind_text(put, 1, key, -1, SQLITE_STATIC);
        std::uint64_t bits = 0;
        if (type <= 1) {
            // With fewer than 8 bytes left, the rest of bits stays 0 instead of being read from
            // past the input.
            const std::size_t n = std::min<std::size_t>(8, size - i);
            std::memcpy(&bits, data + i, n);
            i += n;
        }
        if (type == 0) {
            sqlite3_bind_int64(put, 2, static_cast<sqlite3_int64>(bits));
        } else if (type == 1) {
            double real;
            std::memcpy(&real, &bits, sizeof real);
            sqlite3_bind_double(put, 2, real);
        } else if (type == 4) {
            sqlite3_bind_null(put, 2);
        } else {
            // The length byte is cut to what follows it. With size 10, i at 6 and a length byte of
            // 200, n is 3 and i ends at 10. With nothing left, the value is empty.
            const std::size_t n = i < size ? std::min<std::size_t>(data[i], size - i - 1) : 0;
            const char* text = i < size ? reinterpret_cast<const char*>(data + i + 1) : "";
            i += i < size ? n + 1 : 0;
            if (type == 2)
                sqlite3_bind_text(put, 2, text, static_cast<int>(n), SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(put, 2, text, static_cast<int>(n), SQLITE_TRANSIENT);
        }
        sqlite3_step(put);
        // SQLite refuses new bindings on a statement that was stepped and not reset, so this has
        // to happen before the next record.
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
    }

    Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
    // Each key is read as every type, whatever was stored, to reach all the conversions.
    for (const char* key : keys) {
        (void)store.GetInt(key, 0);
        (void)store.GetInt64(key, 0);
        (void)store.GetFloat(key, 0.0f);
        (void)store.GetString(key, "");
        (void)store.KindOf(key);
    }
    setting->ChangeCurrentDataToLastChange();
    (void)setting->SoundState().Value();
    (void)config->CurrentLevel();
    (void)config->TimeToPlay();
    config->CalExtend();
    const auto stored = setting->LevelData();
    const int index = stored->LevelIndex().Value();
    const int turn = stored->Turn().Value();
    // Checked only after the level configuration has run, because the raw values may be anything.
    // With three levels an index of -1 or 3 traps; swap is the one value allowed to go down to -1.
    if (index < 0 || index >= static_cast<int>(config->levels.size()) || turn < 0 || turn > setting->maxTurn ||
        stored->Swap().Value() < -1 || stored->Swap().Value() > setting->maxSwap || stored->Remind().Value() < 0 ||
        stored->Remind().Value() > setting->maxRemind || stored->Extends().Value() < 0 || stored->Extends().Value() > 4)
        __builtin_trap();
    (void)stored->TimePlayed().Value();
    (void)stored->MatrixSavedData().Value();
    // These four run for crashes alone, as the ranges are not checked again. The next level is
    // created between backup and restore, so the restore follows a change of level.
    setting->UpdateBestScore();
    setting->BackupLevelData();
    config->CreateNextLevel();
    setting->RestoreLevelData();

    // Removes the records together with whatever the game code wrote, so an input's result does
    // not depend on the ones before it.
    sqlite3_exec(raw, "DELETE FROM kv", nullptr, nullptr, nullptr);
    return 0;
}
