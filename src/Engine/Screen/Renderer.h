#pragma once
// The drawing surface: a real window with its SDL renderer, or an offscreen software target of the
// same size. Drawing calls take world coordinates: screen pixels with the origin at the bottom-left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Screen/Color.h"
#include "Engine/Screen/FrameDamage.h"
#include "Engine/Screen/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Vertex;
struct SDL_Texture;

namespace Engine {

// The overlap of two rectangles (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

struct Vertex {
    float x, y; // world position
    Color color;
    float u = 0, v = 0;
};
// Hashed as plain bytes when recorded.
static_assert(sizeof(Vertex) == 8 * sizeof(float));

struct WindowOptions {
    std::string title = "velk";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = false;
};

class Renderer {
public:
    // A visible window; nullptr with a log line when no window can be opened.
    static std::unique_ptr<Renderer> CreateWindowed(const WindowOptions& options);
    // A software renderer drawing into memory; needs no video driver.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool isOffscreen() const { return _window == nullptr; }
    SDL_Window* window() const { return _window; }
    SDL_Renderer* native() const { return _renderer; }
    uint64_t id() const { return _id; }
    static bool IsAlive(uint64_t id);

    int width() const { return _width; }
    int height() const { return _height; }
    // Offscreen: a new target of that size (textures are uploaded again on use). Window: asks the
    // window to take that size.
    void Resize(int width, int height);
    // Re-reads the output size after the window changed; true when it differs from before.
    bool SyncSize();

    void Clear(Color color);
    void FillRect(const Rect& rect, Color color);
    // src in texture pixels (nullptr = whole), dst in world coordinates.
    void DrawTexture(Texture& texture, const RectInt* src, const Rect& dst, Color tint);
    // A picture painted at exactly width x height (into a scratch the renderer keeps and reuses)
    // and copied 1:1 to the whole-pixel position x, y: what a kept copy at that size would show,
    // wherever the clip falls, without making and dropping a texture. `key` tells pictures apart
    // when frames are compared (the source's serial and the shape); `opaque`: no pixel has any
    // transparency. paint gets a 32-bit ARGB surface of that size and returns false on failure.
    void DrawPainted(unsigned long long key, int x, int y, int width, int height, bool opaque, Color tint,
                     const std::function<bool(SDL_Surface*)>& paint);
    // Rows of one colour each (0xAARRGGBB, every one opaque), from the top row down, filling
    // width x colours.size() at (x, y) in world coordinates: a vertical gradient drawn straight,
    // with no picture of the window's size kept for it. `key` as for DrawPainted.
    void DrawRows(unsigned long long key, int x, int y, int width, const std::vector<uint32_t>& colours);
    // Triangles in world coordinates, textured when a texture is given.
    void DrawTriangles(const std::vector<Vertex>& vertices, Texture* texture = nullptr);

    // Clip to rect (intersected with the current clip); Pop restores the previous one.
    void PushClip(const Rect& rect);
    void PopClip();
    bool isClipEmpty() const { return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0); }

    // The picture stays from one frame to the next (offscreen, or the software renderer drawing
    // into the window's own surface), so a frame may draw again only what changed.
    bool keepsPicture() const { return _keepsPicture; }
    // SDL's software renderer (offscreen, or a window drawn without a GPU): its textures are
    // plain surfaces that can be read back.
    bool isSoftware() const { return _software; }
    // While recording, drawing calls leave records (what they draw, where) and touch no pixel.
    void BeginRecording(std::vector<DrawRecord>* records);
    void EndRecording() { _recording = nullptr; }
    // Paints the box with the clear colour and keeps all drawing inside it until EndArea.
    void BeginArea(const PixelBox& box, Color clear);
    void EndArea();

    // The drawn frame as a 32-bit ARGB surface (read before Present).
    SurfacePtr ReadPixels() const;
    bool SavePNG(const std::string& path) const;
    void Present();
    // Runs the drawing SDL has queued (it may batch calls until the picture is read or shown).
    void Flush();
    // Shows only these boxes of the kept picture (all of it when the renderer keeps none).
    void PresentBoxes(const std::vector<PixelBox>& boxes);
    // A window that keeps its picture: the pixels of these boxes as they are before drawing them
    // again, so that afterwards only the boxes whose pixels changed are shown (a part drawn again
    // under something opaque looks the same). False when the window's pixels cannot be read.
    bool KeepBoxes(const std::vector<PixelBox>& boxes, std::vector<uint32_t>& pixels);
    // The boxes whose pixels differ from those KeepBoxes kept.
    std::vector<PixelBox> ChangedBoxes(const std::vector<PixelBox>& boxes, const std::vector<uint32_t>& before);

    // World rectangle to SDL's top-left pixel rectangle.
    SDL_FRect ToNative(const Rect& r) const;

private:
    Renderer() = default;
    void ApplyClip();
    // The pixels a call drawing over this native box may touch, inside the clip and the target;
    // false when none (the call is skipped).
    bool Touches(float x0, float y0, float x1, float y1, PixelBox& out) const;
    bool Touches(const SDL_FRect& r, PixelBox& out) const;
    void Record(FrameHash& call, const PixelBox& box, const PixelBox& opaque = {});
    PixelBox Covered(const SDL_FRect& r, int inset) const;
    // The pixels drawing may touch now: the clip's, or the whole target.
    PixelBox ClipBox() const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _target = nullptr; // offscreen only
    int _width = 0, _height = 0;
    uint64_t _id = 0;
    std::vector<Rect> _clips;
    PixelBox _clipBox; // the current clip in pixels, when _clips is not empty
    std::vector<SDL_Vertex> _scratch;
    SDL_Texture* _painted = nullptr; // DrawPainted's scratch, grown as needed
    int _paintedW = 0, _paintedH = 0;
    bool _keepsPicture = false;
    bool _software = false;
    std::vector<DrawRecord>* _recording = nullptr;
};

} // namespace Engine
