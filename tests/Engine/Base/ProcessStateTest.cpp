#include "Engine/Base/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

void Record(const char* name) { g_calls.push_back(name); }

// Registered out of order, once twice: ResetAll runs each reset once, the top layer first and by
// name within a layer.
TEST(ProcessStateTest, ResetsTopLayerFirstByNameAndEachOnce) {
    using Layer = Engine::ProcessState::Layer;
    Engine::ProcessState::Register(
        "test.base", [] { Record("test.base"); }, Layer::Base);
    Engine::ProcessState::Register(
        "test.game.b", [] { Record("test.game.b"); }, Layer::Game);
    Engine::ProcessState::Register(
        "test.services", [] { Record("test.services"); }, Layer::Services);
    Engine::ProcessState::Register(
        "test.game.a", [] { Record("test.game.a"); }, Layer::Game);
    Engine::ProcessState::Register(
        "test.base", [] { Record("test.base twice"); }, Layer::Base);
    Engine::ProcessState::Register("test.none", nullptr, Layer::Base);

    g_calls.clear();
    Engine::ProcessState::ResetAll();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"test.game.a", "test.game.b", "test.services", "test.base"}));

    const auto names = Engine::ProcessState::Names();
    EXPECT_TRUE(std::find(names.begin(), names.end(), "test.none") == names.end());
    // The engine's own clock is among them, registered by the file that holds it.
    EXPECT_TRUE(std::find(names.begin(), names.end(), "Engine::Clock") != names.end());
}

} // namespace
