#pragma once
// Immediate-mode drawing over everything (diagnostic overlays) and screenshots of the screen.
// Overlay rectangles use GUI coordinates: pixels from the top-left corner of the screen.
#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/UIBehaviour.h"

namespace Engine {

struct GUIStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0; // pixels; 0 = 14
    Color textColor = Color::black();
    bool drawBackground = false;
    Color background = Color::white();
};

class GUI {
public:
    // Only while overlays are being drawn (inside OnGUI); ignored otherwise.
    static void Label(const Rect& guiRect, const std::string& text, const GUIStyle& style);
    static void DrawRect(const Rect& guiRect, Color color);
    static bool isDrawing();
};

// A behaviour that draws over the screen every frame: OnGUI runs after the screen elements
// are drawn, while it is enabled on an active object.
class GuiBehaviour : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Overlay; }
    virtual void OnGUI() {}
};

class ScreenCapture {
public:
    // Saves the screen as it is drawn in this frame (overlays included) to a PNG file. A bare
    // file name goes into the user's data folder; the file is replaced if it exists.
    static void CaptureScreenshot(const std::string& filename);
    // Where a file name given to CaptureScreenshot is written.
    static std::string PathFor(const std::string& filename);
    static int pendingCount();
};

namespace detail {
// The screen's render pass: screen elements in drawing order, then overlays; with an area, only
// the pixels inside it are painted again (the rest of the kept picture stays).
void RenderFrame(Renderer& renderer, Color clear, const PixelBox* area = nullptr);
// The walk of RenderFrame without drawing: one record per drawing call. False when an overlay
// is on screen, whose drawing cannot be told in advance.
bool RecordFrame(Renderer& renderer, std::vector<DrawRecord>& records);
// Writes the screenshots asked for, from the picture as drawn.
void SaveScreenshots(Renderer& renderer);
// A hash of everything the next RenderFrame would draw; 0 when that cannot be told (an overlay
// or a graphic that draws something of its own), so the frame must be drawn. Applies the
// buttons' state looks on the way, as drawing would.
unsigned long long FrameSignature(const Renderer& renderer, Color clear);
void ClearScreenshots();
} // namespace detail

} // namespace Engine
