#pragma once
// The screen as the game sees it: size in pixels (a window taller than wide is portrait) and
// a notice when it changes.
#include <functional>

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    static bool isPortrait() { return width() <= height(); }
    // Screen pixels per window point: 2 on a display at 200 %. Sizes the look gives in points
    // (a card's 560, a 24 margin) are multiplied by it.
    static float pixelDensity();

    using SizeChanged = std::function<void(int width, int height)>;
    // Called after every size change; returns an id for RemoveSizeChanged.
    static int AddSizeChanged(SizeChanged callback);
    static void RemoveSizeChanged(int id);

    // The window layer reports the size here; listeners hear of real changes only.
    static void SetSize(int width, int height);
    // The window layer reports the density before the size, so a listener sees both.
    static void SetPixelDensity(float density);
    // Screen pixels at the top that the platform's own strip holds (an ad banner), 0 when none:
    // screens drawn over everything keep their title and close button clear of it. Asked of
    // the source at each read.
    static float reservedTop();
    static void SetReservedTopSource(std::function<float()> source);

    // Back to 1280x720 with no listeners (a new window or test); the reserved-top source stays.
    static void Reset();
};

} // namespace Engine
