#pragma once
// Shared set-up of the framework tests: a fresh framework container and a store in a temp folder
// for every test, an engine host when the test needs scene objects.
#include "ZFramework/Implement/ZF.h"

#include "Engine/Runtime/Host.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace FrameworkTests {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velk-framework-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// Data folder, store and assets folder in a temp folder; the framework forgotten before and after.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZF::Reset();
        std::filesystem::create_directories(_temp.File("data"));
        std::filesystem::create_directories(_temp.File("assets"));
        Engine::DataFolder::SetPath(_temp.File("data"));
        Engine::KeyValueStore::SetDefault(std::make_unique<Engine::SqliteStore>(_temp.File("data")));
        Engine::Resources::SetAssetsFolder(_temp.File("assets"));
        Engine::Resources::SetGeneratedFolder(_temp.File("generated"));
    }
    void TearDown() override {
        ZF::Reset();
        _host.reset();
        Engine::KeyValueStore::SetDefault(nullptr);
        Engine::Resources::SetAssetsFolder("");
        Engine::Resources::SetGeneratedFolder("");
        Engine::DataFolder::SetPath("");
    }
    Engine::Host& StartHost() {
        if (!_host) _host = std::make_unique<Engine::Host>();
        return *_host;
    }
    void Frames(int n) { StartHost().Run(n); }

    TempDir _temp;
    std::unique_ptr<Engine::Host> _host;
};

} // namespace FrameworkTests
