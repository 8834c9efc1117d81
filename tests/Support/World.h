#pragma once
// The test world: one family of fixtures, each adding a layer to the one below.
//   CleanTest   every module's process-wide state as at start, before the test and after it
//   StoreTest   + a fresh temporary folder that is the data folder, with the store in it
//   HostTest    + an engine host (fixed frame step)
//   WindowTest  + a headless window (offscreen screen)
// A fixture may change settings (assets folder, frozen clock, SDK settings) before it calls its
// base's SetUp, and need undo none of them: the reset after the test puts every registered
// module back (see Engine::ProcessState).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Runtime/Host.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/KeyValueStore.h"
#include "Support/TempFolder.h"

namespace Support {

class CleanTest : public ::testing::Test {
protected:
    CleanTest();
    void TearDown() override;
};

class StoreTest : public CleanTest {
protected:
    // The folder emptied, then used as the data folder.
    void SetUp() override;
    // The data folder at this path (made when missing) with a fresh store in it; the old store
    // is closed first, so the same path opens the same file again, as after a restart.
    void UseDataFolder(const std::string& path);

    TempFolder folder;
    // Normal: commits are not synced (a kill keeps them, a power loss need not), so that a test
    // of many writes stays quick.
    Engine::StoreDurability storeDurability = Engine::StoreDurability::Full;
};

class HostTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh host with hostOptions (the old one goes first).
    void OpenHost();

    Engine::HostOptions hostOptions;
    std::unique_ptr<Engine::Host> host;
};

class WindowTest : public HostTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh host and a headless window of this size with screenOptions (the old ones go first).
    void OpenWindow(int width, int height);

    Engine::ScreenOptions screenOptions;
    // False: frames are laid out but not drawn, quicker where no test reads the pixels.
    bool drawing = true;
    std::unique_ptr<Engine::GameWindow> window;
};

} // namespace Support
