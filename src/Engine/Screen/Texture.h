#pragma once
// Pictures in memory: a Texture owns the pixels (an SDL surface) and uploads them lazily to the
// renderer that draws them; a Sprite is a region of a texture, loaded from a PNG or drawn by code.
// SDL's types appear only as opaque pointers, so the game sees no SDL.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Color.h"

struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class Renderer;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Texture {
public:
    // Takes the surface (any format; kept as 32-bit ARGB). A null surface gives a 1x1 white texture.
    explicit Texture(SurfacePtr surface);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // nullptr (and one log line) when the file is missing or not a picture.
    static std::shared_ptr<Texture> LoadPNG(const std::string& path);
    // A PNG (or other picture format SDL_image reads) held in memory; nullptr when it is not one.
    static std::shared_ptr<Texture> LoadFromMemory(const void* data, std::size_t size);

    int width() const { return _w; }
    int height() const { return _h; }
    // The pixels, 32-bit ARGB, to read. With the software renderer the picture is held once:
    // after upload our own copy goes and this is a view of the renderer's (valid while the
    // texture lives); it comes back as our own before that renderer goes.
    SDL_Surface* surface() const;
    // Unique to this texture for the whole run (an address may be reused; this never is).
    std::uint64_t serial() const { return _serial; }
    size_t byteSize() const;
    // No pixel has any transparency: drawn without blending.
    bool isOpaque() const { return _opaque; }
    // Every row one colour (a vertical gradient): stretching it needs one pixel per row.
    bool rowsUniform() const { return _rowsUniform; }
    // Inset (pixels from every edge) inside which the picture is fully opaque; 0 when there is
    // no useful opaque core. Lets the renderer copy the core and blend only the edges.
    int opaqueInset() const { return _inset; }
    // The opaque core as a texture of its own (made on first use), so that copying it never
    // switches this texture's blend mode back and forth.
    Texture* OpaqueCore();

    // The GPU copy for this renderer, made on first use (and again after the renderer changes).
    SDL_Texture* Get(Renderer& renderer);
    // Textures whose pixels only this renderer holds take them back (it is about to go).
    static void TakeBackPixels(uint64_t rendererId);
    // Whether our own copy of the pixels is still held (false once the software renderer holds them alone).
    bool holdsOwnPixels() const { return _surface != nullptr; }

private:
    void MeasureAlpha();
    // Our own copy again, from the renderer's.
    void Restore();

    SurfacePtr _surface;
    mutable SurfacePtr _view; // the renderer's pixels, when ours went
    int _w = 1, _h = 1;
    std::uint64_t _serial = 0;
    bool _opaque = false;
    bool _rowsUniform = false;
    int _inset = 0;
    std::unique_ptr<Texture> _core;
    SDL_Texture* _texture = nullptr;
    uint64_t _rendererId = 0;
};

// Straight-alpha ARGB pixels to draw into by code (tile backgrounds, button states, bars).
class Pixmap {
public:
    Pixmap(int width, int height, Color fill = Color::clear());

    int width() const { return _w; }
    int height() const { return _h; }
    uint32_t Pixel(int x, int y) const { return _px[static_cast<size_t>(y) * _w + x]; }
    void SetPixel(int x, int y, Color c);

    void Fill(Color c);
    // Rectangles here are in pixel rows from the top, as pictures are stored.
    void FillRect(int x, int y, int w, int h, Color c);
    // Anti-aliased rounded rectangle blended over what is there.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    // Vertical gradient inside a rounded rectangle (top colour to bottom colour).
    void FillRoundedRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom);
    // Border of the given thickness inside the rounded rectangle.
    void StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color c);
    void FillCircle(float cx, float cy, float radius, Color c);

    SurfacePtr ToSurface() const;

private:
    void Blend(int x, int y, Color c, float coverage);
    int _w, _h;
    std::vector<uint32_t> _px; // 0xAARRGGBB
};

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, RectInt region, std::string name);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // nullptr (with a log line) when the file cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // A picture among the app's resources ("themes/tile.png"); nullptr with a log line if missing.
    static std::shared_ptr<Sprite> LoadResource(const std::string& name);
    static std::shared_ptr<Sprite> FromSurface(SurfacePtr surface, std::string name);
    // An encoded picture (PNG) in memory; nullptr with a log line when it cannot be decoded.
    static std::shared_ptr<Sprite> FromMemory(const void* data, std::size_t size, std::string name);
    static std::shared_ptr<Sprite> FromPixmap(const Pixmap& pixmap, std::string name);
    static std::shared_ptr<Sprite> Draw(int width, int height, const std::function<void(Pixmap&)>& painter,
                                        std::string name);
    // Another region of the same texture (atlas cells).
    std::shared_ptr<Sprite> Region(RectInt region, std::string name) const;

    const std::string& name() const { return _name; }
    int width() const { return _region.w; }
    int height() const { return _region.h; }
    const RectInt& rect() const { return _region; }
    // Edges (pixels) kept unscaled when drawn sliced: left, bottom, right, top.
    struct Border {
        int left = 0, bottom = 0, right = 0, top = 0;
    };
    const Border& border() const { return _border; }
    void SetBorder(Border b) { _border = b; }
    bool hasBorder() const { return _border.left || _border.bottom || _border.right || _border.top; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }

    // The picture resampled (bilinear) to exactly width x height, kept for the last few sizes
    // asked for: drawing 1:1 is far cheaper than scaling every frame in the software renderer.
    // A passing size (keep false: a size an animation goes through) is made for the caller and
    // not kept, so an animation neither fills the kept sizes nor piles up memory.
    std::shared_ptr<Texture> Scaled(int width, int height, bool keep = true) const;
    // The picture drawn sliced at exactly width x height with these edges (pixels) unscaled and
    // the rest stretched (bilinear), kept like Scaled.
    std::shared_ptr<Texture> Sliced(int width, int height, int left, int right, int top, int bottom,
                                    bool keep = true) const;

    // The picture resampled into a surface (32-bit ARGB), whole or sliced with these edges
    // (pixels) unscaled, at the surface's size; what Scaled and Sliced make copies of.
    bool PaintScaled(SDL_Surface* into) const;
    bool PaintSliced(SDL_Surface* into, int left, int right, int top, int bottom) const;

    // For drawing a vertical gradient (rowsUniform, every pixel opaque) at `height` rows: each
    // row's colour as SDL's stretch gives it; empty for any other picture.
    const std::vector<uint32_t>& RowColours(int height) const;

    // For drawing: the kept copy of that shape, or one made and kept now when the same shape
    // was asked for before (the picture rests at that size). nullptr the first time, and for any
    // scale other than 1 (passing: keep false): the caller then draws the picture with a scaled
    // destination, so a size an animation goes through costs no copy at all.
    std::shared_ptr<Texture> ScaledForDrawing(int width, int height, bool keep) const;
    std::shared_ptr<Texture> SlicedForDrawing(int width, int height, int left, int right, int top, int bottom,
                                              bool keep) const;

    // Once a frame: kept copies not drawn for a while go (a closed dialog's card, the last
    // level's tile size); they are made again when next drawn.
    static void EndFrame();
    static constexpr std::uint64_t kIdleCopyFrames = 60;
    // Kept copies of all sprites, in bytes.
    static std::size_t keptCopyBytes();

private:
    struct ScaledCopy {
        int w = 0, h = 0;
        int left = -1, right = -1, top = -1, bottom = -1; // -1: scaled whole, not sliced
        uint64_t lastUse = 0;
        uint64_t lastFrame = 0;
        std::shared_ptr<Texture> texture;
    };
    // The kept copy of that shape, if any, marked as used.
    std::shared_ptr<Texture> Find(const ScaledCopy& shape) const;
    std::shared_ptr<Texture> Keep(ScaledCopy copy, bool keep) const;
    // True when the shape was asked for before (and is now taken off the list of shapes seen once).
    bool SeenBefore(const ScaledCopy& shape) const;

    std::shared_ptr<Texture> _texture;
    RectInt _region;
    Border _border;
    std::string _name;
    mutable std::vector<ScaledCopy> _scaled;
    mutable std::vector<ScaledCopy> _seenOnce; // shapes only, the last few
    mutable uint64_t _uses = 0;
    mutable std::vector<uint32_t> _rows; // RowColours' last answer
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace Engine
