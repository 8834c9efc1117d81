#include "Platform/Ads/AppStateEventNotifier.h"

#include "Platform/Ads/Internal/Dispatch.h"

#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Host.h"

#include <map>

namespace Platform::Ads {

namespace {

struct Notifier {
    std::map<int, std::function<void(AppState)>> handlers;
    int next = 1;
    std::uint64_t listener = 0;
    std::uint64_t host = 0; // the Host the engine listener belongs to (0: none)
};

Notifier& TheNotifier() {
    static Notifier n;
    return n;
}

void Deliver(AppState state) {
    // A later frame, as the SDK sends it; handlers that left meanwhile hear nothing.
    detail::Later(0, [state] {
        Notifier& n = TheNotifier();
        auto copy = n.handlers;
        for (auto& [id, fn] : copy)
            if (fn && n.handlers.count(id)) fn(state);
    });
}

// Engine listeners belong to their Host: a new Host needs a new one.
void Listen() {
    Notifier& n = TheNotifier();
    Engine::Host* host = Engine::Host::current();
    if (!host || n.host == host->generation()) return;
    n.listener = Engine::Application::AddStateListener([](Engine::AppState s) {
        Deliver(s == Engine::AppState::Background ? AppState::Background : AppState::Foreground);
    });
    n.host = n.listener ? host->generation() : 0;
}

void StopListening() {
    Notifier& n = TheNotifier();
    Engine::Host* host = Engine::Host::current();
    if (host && n.host == host->generation()) Engine::Application::RemoveStateListener(n.listener);
    n.host = 0;
}

} // namespace

const char* ToString(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> handler) {
    Notifier& n = TheNotifier();
    int id = n.next++;
    n.handlers[id] = std::move(handler);
    Listen();
    return id;
}

void AppStateEventNotifier::Unsubscribe(int id) {
    Notifier& n = TheNotifier();
    n.handlers.erase(id);
    if (n.handlers.empty()) StopListening();
}

} // namespace Platform::Ads
