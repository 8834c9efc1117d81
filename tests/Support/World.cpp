/*
 * Builds the layers of a test's world on one another: clean process state, a store in a temporary
 * folder, a host, then a headless window. Each SetUp runs the layer below first, and each TearDown
 * undoes its own part before passing down, so nothing outlives what it stands on.
 */
#include "Support/World.h"

#include <filesystem>
#include <system_error>

#include "Engine/Base/ProcessState.h"
#include "Engine/Services/DataFolder.h"

namespace Support {

CleanTest::CleanTest() { Engine::ProcessState::ResetAll(); }

void CleanTest::TearDown() { Engine::ProcessState::ResetAll(); }

void StoreTest::SetUp() {
    ASSERT_FALSE(folder.Path().empty()) << "no temporary folder";
    folder.Empty(); // a second SetUp in one test starts afresh too
    UseDataFolder(folder.Path());
}

void StoreTest::UseDataFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    Engine::DataFolder::SetPath(path);
    Engine::KeyValueStore::SetDefault(nullptr); // the old file closed before the new one opens
    Engine::SqliteStoreOptions options;
    options.durability = storeDurability;
    Engine::KeyValueStore::SetDefault(std::make_unique<Engine::SqliteStore>(path, options));
}

void HostTest::SetUp() {
    StoreTest::SetUp();
    OpenHost();
}

void HostTest::TearDown() {
    host.reset();
    StoreTest::TearDown();
}

void HostTest::OpenHost() {
    // The old host is destroyed before the new one is built, so two never exist at once.
    host.reset();
    host = std::make_unique<Engine::Host>(hostOptions);
}

void WindowTest::SetUp() {
    StoreTest::SetUp();
    OpenWindow(1280, 720);
}

void WindowTest::TearDown() {
    window.reset();
    HostTest::TearDown();
}

void WindowTest::OpenWindow(int width, int height) {
    // The window goes before OpenHost replaces the host it was opened on.
    window.reset();
    OpenHost();
    screenOptions.headless = true;
    screenOptions.width = width;
    screenOptions.height = height;
    window = std::make_unique<Engine::GameWindow>(screenOptions);
    window->SetDrawing(drawing);
}

} // namespace Support
