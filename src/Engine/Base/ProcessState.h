#pragma once
// The process-wide state of every module (shared instances, settings, caches), with the reset
// that puts it back as it is at start. A module registers its reset once, from the file that
// holds its state; whoever needs a fresh process without starting one (the tests, between two
// cases) calls ResetAll and need not know the list.
#include <string>
#include <vector>

namespace Engine {

class ProcessState {
public:
    // Resets run from the top layer down, so a module's reset may still use the layers below it.
    enum class Layer { Base, Services, Runtime, Media, Platform, Framework, Game };

    // Always true, so that a file can register from a namespace-scope initialiser.
    static bool Register(const char* name, void (*reset)(), Layer layer);
    // Every registered reset, top layer first, by name within a layer.
    static void ResetAll();
    // The registered names in the order ResetAll runs them.
    static std::vector<std::string> Names();
};

} // namespace Engine
