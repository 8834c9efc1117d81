#pragma once
// The whole game on a headless screen, from the shipped data: a store, data folder and ad
// settings of its own in a temp folder, a fresh framework and board data, a host and an offscreen
// window. Fixtures call Open in SetUp and Close in TearDown.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Runtime/Host.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"
#include "Game/Grid/Common/GridData.h"
#include "Platform/Ads/AdsSettings.h"
#include "ZFramework/Implement/ZF.h"

class WholeGame
{
public:
    // False when no temp folder could be made.
    bool Open(int width = 1280, int height = 720)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velk-game-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return false;
        folder = pattern;
        Engine::KeyValueStore::UseFolderForDefault(folder);
        Engine::DataFolder::SetPath(folder);
        Platform::Ads::AdsSettings::Current() = Platform::Ads::AdsSettings{};
        Engine::Resources::SetAssetsFolder(std::string(VELK_SOURCE_DIR) + "/assets");
        ZF::Reset();
        GridData::Instance().Clear();
        host = std::make_unique<Engine::Host>();
        Engine::ScreenOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        window = std::make_unique<Engine::GameWindow>(o);
        return true;
    }

    void Close()
    {
        window.reset();
        host.reset();
        ZF::Reset();
        GridData::Instance().Clear();
        Engine::KeyValueStore::SetDefault(nullptr);
        Engine::DataFolder::SetPath("");
        Engine::Resources::SetAssetsFolder("");
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }

    std::unique_ptr<Engine::Host> host;
    std::unique_ptr<Engine::GameWindow> window;
    std::string folder;
};
