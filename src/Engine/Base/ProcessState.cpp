/*
 * Gathers named reset callbacks in one list as modules register, then runs or lists them through
 * the same sorted copy, so Names shows the order that ResetAll uses.
 */
#include "Engine/Base/ProcessState.h"

#include <algorithm>
#include <tuple>

namespace Engine {
namespace {

struct Entry {
    ProcessState::Layer layer;
    std::string name;
    void (*reset)();
};

// Built on first use: registrations run from other files' initialisers, in no set order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<Entry> InResetOrder() {
    // Sorting a copy also keeps the loop in ResetAll valid if a reset calls Register.
    std::vector<Entry> sorted = Entries();
    // The layers are swapped between the two ties and the names are not, which sorts layers
    // downwards and names upwards: Game comes before Base, but within Media "a" comes before "b".
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return std::tie(b.layer, a.name) < std::tie(a.layer, b.name);
    });
    return sorted;
}

} // namespace

bool ProcessState::Register(const char* name, void (*reset)(), Layer layer) {
    auto& entries = Entries();
    // The first registration of a name wins. A repeat or a null reset is dropped, and the answer
    // is still true.
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    if (!known && reset) entries.push_back({layer, name, reset});
    return true;
}

void ProcessState::ResetAll() {
    for (const Entry& e : InResetOrder()) e.reset();
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> names;
    for (const Entry& e : InResetOrder()) names.push_back(e.name);
    return names;
}

} // namespace Engine
