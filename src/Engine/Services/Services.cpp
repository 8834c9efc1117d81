/*
 * Brings the engine services up in a fixed order and takes them down again; a refused start
 * returns before the log file, assets, seed and store are touched.
 */
#include "Engine/Services/Services.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/InstanceLock.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Random.h"
#include "Engine/Services/Resources.h"

namespace Engine {
namespace {

InstanceLock& Lock() {
    static InstanceLock lock;
    return lock;
}

} // namespace

bool StartServices(const ServicesOptions& options, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    DataFolder::SetPath(options.dataDir);
    if (!DataFolder::Ensure()) return refuse("The data folder " + DataFolder::path() + " cannot be created.");
    // Locking comes before the log file and the store, so a second game is turned away before it
    // opens either.
    if (options.lockDataFolder && !Lock().Acquire(DataFolder::path())) return refuse(Lock().error());
    if (options.logToFile) DataFolder::StartLogFile();
    Resources::SetAssetsFolder(options.assetsDir);
    if (options.seed) Random::InitState(*options.seed);
    // Logging the seed lets a run seeded from the clock be repeated.
    Log::Info("Data folder " + DataFolder::path() + ", assets " + Resources::assetsFolder() + ", random seed " +
              std::to_string(Random::seed()));
    KeyValueStore::UseFolderForDefault(DataFolder::path());
    return true;
}

void StopServices() {
    KeyValueStore::Default().Checkpoint();
    // The store must be closed before the lock goes, or another game could take the folder while
    // it is still in use.
    KeyValueStore::SetDefault(nullptr);
    Lock().Release();
    Log::SetFile("");
}

} // namespace Engine
