#pragma once
// The app-state events of our ad SDK stand-in: "Foreground" and "Background", from the engine's
// application state, delivered on a later frame.
#include "Platform/Ads/AdTypes.h"

#include <functional>

namespace Platform::Ads {

class AppStateEventNotifier {
public:
    // Returns an id for Unsubscribe.
    static int Subscribe(std::function<void(AppState)> handler);
    static void Unsubscribe(int id);
};

} // namespace Platform::Ads
