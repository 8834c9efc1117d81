// Crash consistency: a writer through the store is killed with SIGKILL at random moments; after
// every kill the file must open as it is, pass SQLite's integrity check, and hold every write the
// store had acknowledged (the one write in flight may or may not be there). Some writes go in
// batches, acknowledged at their commit: a batch in flight is there whole or not at all. The
// number of kills is VELK_STORE_KILLS (30 unless set; `make soak` sets many more).
#include "Engine/Base/Log.h"
#include "Engine/Services/KeyValueStore.h"

#include "Support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

using namespace Engine;
using Support::TempFolder;

namespace {

using Value = std::variant<std::int64_t, float, std::string>;
using State = std::map<std::string, Value>;

struct Op {
    enum Kind { Int, Float, Text, Delete, Checkpoint, Begin, Commit } kind;
    std::string key;
    Value value;
};

constexpr int keyCount = 48;

std::vector<Op> MakeOps(std::mt19937& rng, int count) {
    std::vector<Op> ops;
    ops.reserve(static_cast<size_t>(count));
    std::uniform_int_distribution<int> kind(0, 99), key(0, keyCount - 1), length(0, 3000), batch(2, 8);
    int batchLeft = 0; // writes still to go in the open batch
    for (int i = 0; i < count; ++i) {
        if (batchLeft == 0 && kind(rng) < 8) {
            ops.push_back({Op::Begin, "", std::int64_t{0}});
            batchLeft = batch(rng);
        }
        const int k = kind(rng);
        Op op{Op::Int, "key" + std::to_string(key(rng)), std::int64_t{0}};
        if (k < 40)
            op.value = static_cast<std::int64_t>(rng()) * (k % 2 ? 1 : -1);
        else if (k < 60) {
            op.kind = Op::Float;
            op.value = static_cast<float>(rng()) / 7.0f;
        } else if (k < 90) {
            op.kind = Op::Text;
            // Long values spill over pages, so a kill can fall inside a multi-page commit.
            op.value =
                std::string(static_cast<size_t>(length(rng)), static_cast<char>('a' + i % 26)) + std::to_string(i);
        } else if (k < 98)
            op.kind = Op::Delete;
        else
            op.kind = Op::Checkpoint;
        ops.push_back(std::move(op));
        if (batchLeft > 0 && --batchLeft == 0) ops.push_back({Op::Commit, "", std::int64_t{0}});
    }
    if (batchLeft > 0) ops.push_back({Op::Commit, "", std::int64_t{0}});
    return ops;
}

// True when the op is acknowledged: a write outside a batch once it returns, a batch at its commit.
bool Apply(KeyValueStore& store, const Op& op) {
    const bool inBatch = store.batchDepth() > 0;
    bool done = false;
    switch (op.kind) {
    case Op::Int: done = store.SetInt(op.key, std::get<std::int64_t>(op.value)); break;
    case Op::Float: done = store.SetFloat(op.key, std::get<float>(op.value)); break;
    case Op::Text: done = store.SetString(op.key, std::get<std::string>(op.value)); break;
    case Op::Delete: done = store.DeleteKey(op.key); break;
    case Op::Checkpoint: store.Checkpoint(); return false; // not a write: nothing to acknowledge
    case Op::Begin: store.BeginBatch(); return false;
    case Op::Commit: return store.CommitBatch();
    }
    return done && !inBatch;
}

void Apply(State& state, const Op& op) {
    if (op.kind == Op::Delete)
        state.erase(op.key);
    else if (op.kind != Op::Checkpoint && op.kind != Op::Begin && op.kind != Op::Commit)
        state[op.key] = op.value;
}

bool IsWrite(const Op& op) { return op.kind <= Op::Delete; }

State Read(const SqliteStore& store) {
    State state;
    for (int k = 0; k < keyCount; ++k) {
        const std::string key = "key" + std::to_string(k);
        switch (store.KindOf(key)) {
        case StoreValueKind::Int: state[key] = store.GetInt64(key, 0); break;
        case StoreValueKind::Float: state[key] = store.GetFloat(key, 0); break;
        case StoreValueKind::Text: state[key] = store.GetString(key, ""); break;
        case StoreValueKind::None: break;
        }
    }
    return state;
}

std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

int Kills() {
    const char* text = std::getenv("VELK_STORE_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 30;
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    const int kills = Kills();
    const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    TempFolder t;
    const std::string file = t.File(SqliteStore::FileName);
    State state; // what the store holds between rounds
    long long acknowledged = 0;
    int killedMidWrite = 0;
    for (int round = 0; round < kills; ++round) {
        const StoreDurability durability = round % 2 ? StoreDurability::Normal : StoreDurability::Full;
        const std::vector<Op> ops = MakeOps(rng, 20000);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            Log::SetStderr(false);
            SqliteStore store(t.Path(), {durability});
            for (std::uint32_t i = 0; i < ops.size(); ++i)
                if (Apply(store, ops[i]) && ::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            ::_exit(0); // ran out of work before the kill
        }
        ::close(pipeFds[1]);
        // Anywhere from before the store is open to deep into the writes.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before its kill (status " << status << ")";
        long last = -1;
        std::uint32_t index;
        while (::read(pipeFds[0], &index, sizeof index) == sizeof index) last = static_cast<long>(index);
        ::close(pipeFds[0]);

        SCOPED_TRACE("round " + std::to_string(round) + ", last acknowledged op " + std::to_string(last));
        State expected = state;
        for (long i = 0; i <= last; ++i) Apply(expected, ops[static_cast<size_t>(i)]);
        // The write in flight: the next one after the last acknowledged (checkpoints are not
        // writes), or the whole batch in flight.
        State withNext = expected;
        bool inBatch = false;
        for (size_t i = static_cast<size_t>(last + 1); i < ops.size(); ++i) {
            Apply(withNext, ops[i]);
            if (ops[i].kind == Op::Begin) inBatch = true;
            if (ops[i].kind == Op::Commit || (!inBatch && IsWrite(ops[i]))) break;
        }
        for (long i = 0; i <= last; ++i) acknowledged += IsWrite(ops[static_cast<size_t>(i)]);

        LogCapture log;
        SqliteStore store(t.Path(), {durability});
        ASSERT_TRUE(store.isPersistent());
        ASSERT_EQ(store.movedAsidePath(), "") << "the store was taken for damaged";
        // A second connection beside the store's, as another reader of the file would be.
        ASSERT_EQ(IntegrityCheck(file), "ok");
        const State actual = Read(store);
        const bool exact = actual == expected;
        ASSERT_TRUE(exact || actual == withNext) << "acknowledged writes are missing or foreign values appeared";
        if (!exact) ++killedMidWrite;
        state = actual;
    }
    std::cout << "[ store crash ] " << kills << " kills, " << acknowledged << " acknowledged writes checked, "
              << killedMidWrite << " kills landed with a write in flight that reached the file, 0 lost, 0 corrupt\n";
}

} // namespace
