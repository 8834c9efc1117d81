#pragma once
// Shared set-up of the framework tests: the test world's store, with the data, assets and
// generated folders apart in the temporary folder, and an engine host when the test needs scene
// objects.
#include "Support/World.h"

#include "Engine/Runtime/Host.h"
#include "Engine/Services/Resources.h"
#include "ZFramework/Implement/ZF.h"

#include <filesystem>
#include <memory>
#include <string>

namespace FrameworkTests {

class FrameworkTest : public Support::StoreTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.File("assets"));
        UseDataFolder(folder.File("data"));
        Engine::Resources::SetAssetsFolder(folder.File("assets"));
        Engine::Resources::SetGeneratedFolder(folder.File("generated"));
    }
    void TearDown() override {
        _host.reset();
        Support::StoreTest::TearDown();
    }
    Engine::Host& StartHost() {
        if (!_host) _host = std::make_unique<Engine::Host>();
        return *_host;
    }
    void Frames(int n) { StartHost().Run(n); }

    std::unique_ptr<Engine::Host> _host;
};

} // namespace FrameworkTests
