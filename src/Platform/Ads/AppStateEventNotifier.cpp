#include "Platform/Ads/AppStateEventNotifier.h"

#include "Platform/Ads/Internal/Dispatch.h"

#include "Engine/Runtime/Application.h"

#include <map>

namespace Platform::Ads {

namespace {

struct Notifier {
    std::map<int, std::function<void(AppState)>> handlers;
    int next = 1;
    std::uint64_t listener = 0;
    bool listening = false;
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

void Listen() {
#if __has_include("Engine/Runtime/Timers.h")
    Notifier& n = TheNotifier();
    if (n.listening) return;
    n.listener = Engine::Application::AddStateListener([](Engine::AppState s) {
        Deliver(s == Engine::AppState::Background ? AppState::Background : AppState::Foreground);
    });
    n.listening = true;
#endif
}

void StopListening() {
#if __has_include("Engine/Runtime/Timers.h")
    Notifier& n = TheNotifier();
    if (!n.listening) return;
    Engine::Application::RemoveStateListener(n.listener);
    n.listening = false;
#endif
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

int AppStateEventNotifier::SubscriberCount() { return static_cast<int>(TheNotifier().handlers.size()); }

} // namespace Platform::Ads
