#pragma once
// The whole game on a headless screen, from the shipped data: the test world's store, data folder,
// host and window, with the shipped assets. Fixtures call Open in SetUp at the size they want.
#include <gtest/gtest.h>

#include "Engine/Runtime/Host.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"
#include "Game/Grid/Common/GridData.h"
#include "Platform/Ads/AdsSettings.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

class WholeGame : public Support::WindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(Open()); }

    // A fresh world of this size; false when no temp folder could be made.
    bool Open(int width = 1280, int height = 720) {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        Support::StoreTest::SetUp();
        if (folder.Path().empty()) return false;
        OpenWindow(width, height);
        return true;
    }

    // Everything closed and reset, as at the end of a test.
    void Close() { Support::WindowTest::TearDown(); }
};
