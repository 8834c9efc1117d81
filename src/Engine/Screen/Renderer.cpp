/*
 * Draws rectangles, textures, triangles, painted pictures and rows of colour through SDL, into a
 * window or an offscreen surface. Callers give positions with y going up, and they are flipped to
 * SDL's y going down. Each of these calls first drops out when the clip leaves nothing of it; then
 * it either adds a hashed record with its pixel box, while recording, or issues SDL calls. For a
 * software window, KeepBoxes before a redraw and ChangedBoxes after it find the boxes whose pixels
 * differ, and PresentBoxes can send just those to the display.
 */
#include "Engine/Screen/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Engine/Base/Log.h"

namespace Engine {

namespace {
// Only counts up, so an id is not given to a second renderer. It starts at 1, which leaves 0 free
// to mean none.
uint64_t g_nextId = 1;
// Ids of the renderers that exist now. CreateWindowed and Resize add to it; the destructor and
// Resize remove from it.
std::unordered_set<uint64_t>& LiveIds() {
    static std::unordered_set<uint64_t> ids;
    return ids;
}
// The window surface the software renderer draws into, when its pixels are 32-bit and can be
// read without locking.
SDL_Surface* KeptSurface(SDL_Window* window) {
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s || !s->pixels || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return nullptr;
    return s;
}
// Cuts a box to the surface. A box wholly outside comes out with its end before its start, so
// callers test empty() before using it.
PixelBox Inside(const PixelBox& b, const SDL_Surface* s) {
    return PixelBox{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, s->w), std::min(b.y1, s->h)};
}
// The pitch is in bytes and may be larger than four times the width, so the step is made on a byte
// pointer before the cast.
const uint32_t* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<size_t>(y) * s->pitch);
}
SDL_Color ToSdl(Color c) { return SDL_Color{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }

// Hashed first in each record, so two kinds of call with the same rectangle and colour do not look
// alike.
enum class Call : uint8_t { Fill, Texture, Triangles, Painted, Rows };
} // namespace

// Rectangles that do not meet give a size of 0, never a negative one: 0 to 10 against 20 to 30
// gives x 20 and width max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& o) {
    float x0 = std::max(a.x, o.x), y0 = std::max(a.y, o.y);
    float x1 = std::min(a.xMax(), o.xMax()), y1 = std::min(a.yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Takes an id and not a pointer, so it can be asked about a renderer that has already been
// destroyed.
bool Renderer::IsAlive(uint64_t id) { return LiveIds().count(id) != 0; }

// Returns null after logging when video, the window or the renderer cannot be had, and destroys
// the window if only the renderer failed. Video is started only if nobody started it before.
std::unique_ptr<Renderer> Renderer::CreateWindowed(const WindowOptions& options) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Screen: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window surface of the software renderer, without SDL loading GL to present it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Laid out in points, drawn at the display's pixel density.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // A width or height below 1 is raised to 1. The size is in points; SyncSize below finds the
    // size in pixels.
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, options.width), std::max(1, options.height), flags);
    if (!window) {
        Log::Error(std::string("Screen: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // The 2D software renderer draws these screens well within a frame and starts in about a
    // millisecond, where loading Mesa's GL takes ~100 ms and costs CPU on every frame without a
    // GPU. SDL_RENDER_DRIVER still picks another renderer.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    Uint32 rflags =
        (chosen ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
    // The second try gives up both the chosen driver and vsync, since a plain software renderer is
    // better than no window.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("Screen: cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->_window = window;
    r->_renderer = renderer;
    r->_id = g_nextId++;
    LiveIds().insert(r->_id);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Takes the real output size instead of the requested one: a window of 800x600 points on a
    // display of double density becomes 1600x1200 here.
    r->SyncSize();
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // The software renderer draws straight into the window's surface, which nothing else
        // touches between frames; other renderers flip buffers whose content is undefined.
        r->_keepsPicture = std::string(info.name) == "software";
        r->_software = r->_keepsPicture;
        Log::Info(std::string("Screen: window ") + std::to_string(r->_width) + "x" + std::to_string(r->_height) +
                  ", renderer " + info.name);
    }
    return r;
}

// Resize does the building. It leaves the renderer null when it fails, which is the only sign of
// failure tested here.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->Resize(width, height);
    if (!r->_renderer) return nullptr;
    return r;
}

// The order matters. Textures go while their renderer still exists, the renderer goes before the
// surface or window it draws into, and TakeBackPixels runs first, while the id is still listed as
// live.
Renderer::~Renderer() {
    Texture::TakeBackPixels(_id);
    LiveIds().erase(_id);
    if (_painted) SDL_DestroyTexture(_painted);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_target) SDL_FreeSurface(_target);
    if (_window) SDL_DestroyWindow(_window);
}

// A window is resized in points and then measured in pixels. An offscreen target is replaced by a
// new surface and renderer, so its old picture is lost.
void Renderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (_window) {
        SDL_SetWindowSize(_window, width, height);
        SyncSize();
        return;
    }
    // The new pair is built before the old one is touched, so a failure leaves the renderer usable
    // at its former size.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        Log::Error(std::string("Screen: cannot create an offscreen target: ") + SDL_GetError());
        if (target) SDL_FreeSurface(target);
        return;
    }
    // Same order as in the destructor. The scratch texture belongs to the old renderer, so its
    // pointer and size are cleared and DrawPainted makes a new one.
    if (_renderer) {
        Texture::TakeBackPixels(_id);
        LiveIds().erase(_id);
        if (_painted) SDL_DestroyTexture(_painted);
        _painted = nullptr;
        _paintedW = _paintedH = 0;
        SDL_DestroyRenderer(_renderer);
    }
    if (_target) SDL_FreeSurface(_target);
    _target = target;
    _renderer = renderer;
    // A new id, because textures made for the old renderer cannot be used with this one. The old
    // id is no longer in LiveIds.
    _id = g_nextId++;
    LiveIds().insert(_id);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _width = width;
    _height = height;
    _keepsPicture = true;
    _software = true;
    // The stacked clips were measured against the old size.
    _clips.clear();
}

// Reads the size back from SDL and tells whether it changed. An offscreen renderer has no window,
// so it keeps its size and returns false.
bool Renderer::SyncSize() {
    int w = _width, h = _height;
    // The window size, in points, is only the fallback when the output size in pixels cannot be
    // read.
    if (_window && SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    bool changed = w != _width || h != _height;
    _width = w;
    _height = h;
    return changed;
}

// Starts a frame without clips, also while recording, so both passes begin in the same state.
// SDL's own clip is lifted too, or an old one would still cut what is drawn next.
void Renderer::Clear(Color color) {
    _clips.clear();
    if (_recording) return;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a));
    SDL_RenderClear(_renderer);
}

// Until recording ends, drawing calls append to this vector and leave the target alone. The vector
// is only pointed to, so it must live until then.
void Renderer::BeginRecording(std::vector<DrawRecord>* records) {
    _recording = records;
    _clips.clear();
}

// The box is in pixels with y going down, but PushClip wants y going up. With a height of 600,
// rows 100 to 150 become y 450 and height 50, which ApplyClip turns back into 100 to 150. EndArea
// must follow.
void Renderer::BeginArea(const PixelBox& box, Color clear) {
    _clips.clear();
    PushClip(Rect(static_cast<float>(box.x0), static_cast<float>(_height - box.y1), static_cast<float>(box.x1 - box.x0),
                  static_cast<float>(box.y1 - box.y0)));
    if (_recording || isClipEmpty()) return;
    // Like SDL_RenderClear, which ignores the clip: the colour replaces what was there.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ColorByte(clear.r), ColorByte(clear.g), ColorByte(clear.b), ColorByte(clear.a));
    SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    // Fills the box itself, as SDL_RenderClear would wipe the whole target, including the parts
    // that are to be kept.
    SDL_RenderFillRect(_renderer, &r);
}

// With the stack empty, ApplyClip lifts SDL's clip, so later drawing reaches the whole target
// again.
void Renderer::EndArea() {
    _clips.clear();
    ApplyClip();
}

// _clipBox keeps the last clip's value after the stack empties, so it must not be read without
// this test.
PixelBox Renderer::ClipBox() const { return _clips.empty() ? PixelBox{0, 0, _width, _height} : _clipBox; }

// Takes edges with y going down and gives the pixels a call may change, cut to the clip and the
// target. An extent from 10.4 to 20.2 becomes 9 to 22. False means nothing can show, and the call
// is dropped.
bool Renderer::Touches(float x0, float y0, float x1, float y1, PixelBox& out) const {
    // A pixel of margin: SDL rounds fractional positions its own way, and filtering bleeds.
    out = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
           static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    const PixelBox limit = ClipBox();
    out = {std::max({out.x0, limit.x0, 0}), std::max({out.y0, limit.y0, 0}), std::min({out.x1, limit.x1, _width}),
           std::min({out.y1, limit.y1, _height})};
    return !out.empty();
}

// Writes through _recording without a test, so it may be called only while recording. The caller
// has already hashed everything else that decides the pixels.
void Renderer::Record(FrameHash& call, const PixelBox& box, const PixelBox& opaque) {
    call.Value(box); // the box also carries the clip
    _recording->push_back(DrawRecord{call.value(), box, opaque});
}

// The counterpart of Touches: it errs on the small side, because a pixel wrongly counted as
// covered could hide a change below it.
PixelBox Renderer::Covered(const SDL_FRect& r, int inset) const {
    // Whole pixels inside the rectangle (a pixel short at each edge, where SDL's rounding of
    // fractional positions may leave a pixel of what is below), within the clip and the target.
    const PixelBox limit = ClipBox();
    // From x 10 to 30 with inset 0, k is 1 and the columns 11 to 29 count. With inset 4, k is 5
    // and only 15 to 25 remain.
    const int k = inset + 1;
    PixelBox in{static_cast<int>(std::ceil(r.x)) + k, static_cast<int>(std::ceil(r.y)) + k,
                static_cast<int>(std::floor(r.x + r.w)) - k, static_cast<int>(std::floor(r.y + r.h)) - k};
    in = {std::max({in.x0, limit.x0, 0}), std::max({in.y0, limit.y0, 0}), std::min({in.x1, limit.x1, _width}),
          std::min({in.y1, limit.y1, _height})};
    // A rectangle too small to cover anything would give crossed edges, so it is turned into a
    // plain empty box.
    return in.empty() ? PixelBox{} : in;
}

// While recording, an opaque fill also reports the pixels it fully covers; one that lets the
// ground through reports none.
void Renderer::FillRect(const Rect& rect, Color color) {
    if (isClipEmpty() || color.a <= 0) return;
    SDL_FRect r = ToNative(rect);
    PixelBox box;
    if (!Touches(r, box)) return;
    if (_recording) {
        FrameHash h;
        h.Value(Call::Fill);
        h.Value(rect);
        h.Value(color);
        Record(h, box, ColorByte(color.a) == 255 ? Covered(r, 0) : PixelBox{});
        return;
    }
    uint8_t a = ColorByte(color.a);
    // An opaque fill needs no blending (much cheaper in the software renderer).
    SDL_SetRenderDrawBlendMode(_renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), a);
    SDL_RenderFillRectF(_renderer, &r);
}

bool Renderer::Touches(const SDL_FRect& r, PixelBox& out) const { return Touches(r.x, r.y, r.x + r.w, r.y + r.h, out); }

// The lower edge in y up becomes the upper edge in y down: with a height of 600, y 100 and height
// 50 give 600 - 100 - 50 = 450.
SDL_FRect Renderer::ToNative(const Rect& r) const { return {r.x, _height - r.y - r.h, r.w, r.h}; }

// Draws the whole texture when region is null, stretched to dst. Three ways follow, by cost: a
// plain copy for an opaque texture, a blended copy, and a split into a blended rim and a copied
// core.
void Renderer::DrawTexture(Texture& texture, const RectInt* region, const Rect& dst, Color tint) {
    if (isClipEmpty() || tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    {
        SDL_FRect n = ToNative(dst);
        PixelBox box;
        if (!Touches(n, box)) return;
        if (_recording) {
            FrameHash h;
            h.Value(Call::Texture);
            // The serial stands for the texture's content, so no pixels are read for the record.
            h.Value(texture.serial());
            h.Value(dst);
            h.Value(tint);
            h.Value(region != nullptr);
            if (region) h.Value(*region);
            PixelBox opaque;
            // Only an untinted alpha can cover what lies below. The inset of a partly opaque
            // texture is counted in its own pixels, so it holds only when the whole texture is
            // drawn at its own size.
            if (ColorByte(tint.a) == 255) {
                if (texture.isOpaque()) {
                    opaque = Covered(n, 0);
                } else if (!region && texture.opaqueInset() > 0 && dst.w == static_cast<float>(texture.width()) &&
                           dst.h == static_cast<float>(texture.height())) {
                    opaque = Covered(n, texture.opaqueInset());
                }
            }
            Record(h, box, opaque);
            return;
        }
    }
    SDL_Rect srcRect{};
    const SDL_Rect* src = nullptr;
    if (region) {
        srcRect = {region->x, region->y, region->w, region->h};
        src = &srcRect;
    }
    // Asked for only now, so recording never needs an SDL texture. Null means there is nothing to
    // draw with.
    SDL_Texture* t = texture.Get(*this);
    if (!t) return;
    // SDL keeps these values on the texture between copies, so each draw sets them again, or it
    // would inherit the tint of the last one.
    SDL_SetTextureColorMod(t, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
    uint8_t a = ColorByte(tint.a);
    SDL_SetTextureAlphaMod(t, a);
    bool solid = a == 255;
    if (solid && texture.isOpaque()) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_FRect r = ToNative(dst);
        SDL_RenderCopyF(_renderer, t, src, &r);
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int w = texture.width(), h = texture.height();
    // The core is a copy of its own: worth it for tiles and buttons, not a window-sized card.
    int k = w <= 256 && h <= 256 ? texture.opaqueInset() : 0;
    // The split needs whole-pixel positions and the exact size; otherwise filtering and rounding
    // could leave seams between the parts.
    bool oneToOne = !src && dst.w == static_cast<float>(w) && dst.h == static_cast<float>(h) &&
                    dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
    if (!solid || k == 0 || !oneToOne) {
        SDL_FRect r = ToNative(dst);
        SDL_RenderCopyF(_renderer, t, src, &r);
        return;
    }
    // Without a core, the whole texture is blended instead, which costs more but draws the same
    // picture.
    Texture* core = texture.OpaqueCore();
    SDL_Texture* ct = core ? core->Get(*this) : nullptr;
    if (!ct) {
        SDL_FRect r = ToNative(dst);
        SDL_RenderCopyF(_renderer, t, src, &r);
        return;
    }
    // Copy the opaque core, blend only the rim: same pixels, a fraction of the work.
    auto part = [&](SDL_Texture* from, SDL_Rect s, int x, int y) {
        // Part positions count from the top of the texture, dst from its bottom. For h 40, the top
        // strip of height 4 at y 0 lies at dst.y + 36.
        Rect world(dst.x + x, dst.y + (h - y - s.h), static_cast<float>(s.w), static_cast<float>(s.h));
        SDL_FRect r = ToNative(world);
        SDL_RenderCopyF(_renderer, from, &s, &r);
    };
    // Top and bottom strips take the full width and the sides only the height between them, so no
    // pixel is blended twice. A 40x40 texture with k 4 gives strips of 40x4, sides of 4x32 and a
    // core of 32x32.
    part(t, SDL_Rect{0, 0, w, k}, 0, 0);
    part(t, SDL_Rect{0, h - k, w, k}, 0, h - k);
    part(t, SDL_Rect{0, k, k, h - 2 * k}, 0, k);
    part(t, SDL_Rect{w - k, k, k, h - 2 * k}, w - k, k);
    SDL_SetTextureColorMod(ct, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
    SDL_SetTextureAlphaMod(ct, 255);
    SDL_SetTextureBlendMode(ct, SDL_BLENDMODE_NONE);
    // The core is a texture of its own whose corner is at 0,0, so it is read from there but placed
    // k pixels in.
    part(ct, SDL_Rect{0, 0, w - 2 * k, h - 2 * k}, k, k);
}

// The key must name the picture fully: a record holds the key, the place and the tint, and paint
// is not called while recording. When it is called, paint gets a 32-bit ARGB surface of exactly
// this size and must write every pixel, as the scratch may hold anything. It returns false to draw
// nothing.
void Renderer::DrawPainted(unsigned long long key, int x, int y, int width, int height, bool opaque, Color tint,
                           const std::function<bool(SDL_Surface*)>& paint) {
    if (isClipEmpty() || tint.a <= 0 || width <= 0 || height <= 0 || width > 4096 || height > 4096) return;
    const Rect dst(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    SDL_FRect n = ToNative(dst);
    PixelBox box;
    if (!Touches(n, box)) return;
    if (_recording) {
        FrameHash h;
        h.Value(Call::Painted);
        h.Value(key);
        h.Value(dst);
        h.Value(tint);
        Record(h, box, opaque && ColorByte(tint.a) == 255 ? Covered(n, 0) : PixelBox{});
        return;
    }
    // One scratch texture serves all pictures and never shrinks here. A width of 130 asks for (130
    // + 63) / 64 * 64 = 192, so pictures up to 192 wide then fit without a new texture.
    if (!_painted || _paintedW < width || _paintedH < height) {
        // Grown in steps, so a picture growing a pixel a frame does not make a texture each frame.
        const int w = std::min(4096, std::max({width, _paintedW, (width + 63) / 64 * 64}));
        const int h = std::min(4096, std::max({height, _paintedH, (height + 63) / 64 * 64}));
        if (_painted) SDL_DestroyTexture(_painted);
        _painted = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        // A failed creation leaves the size at 0, so the next call tries again.
        _paintedW = _painted ? w : 0;
        _paintedH = _painted ? h : 0;
        if (!_painted) {
            Log::Error(std::string("Screen: cannot make a scratch texture: ") + SDL_GetError());
            return;
        }
    }
    // Locking waits for queued copies that still read the scratch.
    SDL_Rect area{0, 0, width, height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(_painted, &area, &pixels, &pitch) != 0) return;
    // Wraps the locked memory without copying it, so paint writes straight into the texture. The
    // surface must be freed before the unlock, after which the memory is no longer valid.
    SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = into && paint(into);
    if (into) SDL_FreeSurface(into);
    SDL_UnlockTexture(_painted);
    // The scratch may be half written, so it is not copied to the target.
    if (!ok) return;
    SDL_SetTextureColorMod(_painted, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
    const uint8_t a = ColorByte(tint.a);
    SDL_SetTextureAlphaMod(_painted, a);
    SDL_SetTextureBlendMode(_painted, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Only the painted corner is copied, as the scratch can be larger than the picture.
    SDL_RenderCopyF(_renderer, _painted, &area, &n);
}

// One colour for each pixel row, the first one at the top, although y names the bottom edge. As in
// DrawPainted, the key stands for the colours in the record, so different colours need a different
// key.
void Renderer::DrawRows(unsigned long long key, int x, int y, int width, const std::vector<uint32_t>& colours) {
    const int height = static_cast<int>(colours.size());
    if (isClipEmpty() || width <= 0 || height <= 0) return;
    const Rect dst(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
    SDL_FRect n = ToNative(dst);
    PixelBox box;
    if (!Touches(n, box)) return;
    if (_recording) {
        FrameHash h;
        h.Value(Call::Rows);
        h.Value(key);
        h.Value(dst);
        // The rows replace what is below whatever their alpha, so they count as covering.
        Record(h, box, Covered(n, 0));
        return;
    }
    // Only the rows inside the clip: a redrawn box costs its own rows.
    const PixelBox limit = ClipBox();
    const int top = static_cast<int>(n.y);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Starts at the first row inside the clip: with top at 450 and the clip beginning at 460, r
    // starts at 10. The max keeps the index from going negative when the clip begins above.
    for (int r = std::max(0, limit.y0 - top); r < height && top + r < limit.y1; ++r) {
        const uint32_t c = colours[static_cast<size_t>(r)];
        // Unpacks 0xAARRGGBB: red is in bits 16 to 23, alpha in the top byte.
        SDL_SetRenderDrawColor(_renderer, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                               static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24));
        SDL_Rect row{x, top + r, width, 1};
        SDL_RenderFillRect(_renderer, &row);
    }
}

// Every three vertices make a triangle; fewer than three draw nothing. The bounds of all vertices
// decide whether the call can show at all.
void Renderer::DrawTriangles(const std::vector<Vertex>& vertices, Texture* texture) {
    if (isClipEmpty() || vertices.size() < 3) return;
    {
        float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
        for (const Vertex& v : vertices) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        PixelBox box;
        // The flip swaps the edges: the highest y1 becomes the upper edge, so it is passed first.
        if (!Touches(x0, _height - y1, x1, _height - y0, box)) return;
        if (_recording) {
            FrameHash h;
            h.Value(Call::Triangles);
            h.Value(texture ? texture->serial() : std::uint64_t{0});
            // Hashes the vertices as raw bytes, so a change in position, colour or texture
            // coordinate gives another value.
            h.Add(vertices.data(), vertices.size() * sizeof(Vertex));
            Record(h, box);
            return;
        }
    }
    SDL_Texture* t = texture ? texture->Get(*this) : nullptr;
    if (t) {
        // The colour comes from the vertices here, so any tint left by an earlier DrawTexture has
        // to be taken off.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // A member, so its memory is used again from call to call.
    _scratch.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        _scratch[i] = SDL_Vertex{SDL_FPoint{v.x, _height - v.y}, ToSdl(v.color), SDL_FPoint{v.u, v.v}};
    }
    // Rounded down to whole triangles: 8 vertices draw 6.
    SDL_RenderGeometry(_renderer, t, _scratch.data(), static_cast<int>(_scratch.size() / 3 * 3), nullptr, 0);
}

// Stores the clip already cut by the one below it, so the top entry alone is the full clip and a
// nested clip can only shrink it.
void Renderer::PushClip(const Rect& rect) {
    Rect r = _clips.empty() ? rect : Intersect(_clips.back(), rect);
    _clips.push_back(r);
    ApplyClip();
}

// The entry below holds its finished clip, so nothing has to be worked out again. On an empty
// stack this is harmless.
void Renderer::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
    ApplyClip();
}

// Keeps _clipBox and SDL's clip in step with the top of the stack; it must run after each change
// to it. While recording only the box is updated.
void Renderer::ApplyClip() {
    if (_clips.empty()) {
        if (!_recording) SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Rect& c = _clips.back();
    // Whole pixels covering the rectangle's pixel centres.
    int x0 = static_cast<int>(std::lround(c.x)), x1 = static_cast<int>(std::lround(c.xMax()));
    // The upper edge comes from yMax because of the flip. Edges are rounded, not widened: 10.4 to
    // 30.7 becomes 10 to 31.
    int y0 = static_cast<int>(std::lround(_height - c.yMax())), y1 = static_cast<int>(std::lround(_height - c.y));
    _clipBox = {x0, y0, std::max(x0, x1), std::max(y0, y1)};
    if (_recording) return;
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; drawing is skipped instead (isClipEmpty).
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_RenderSetClipRect(_renderer, &r);
}

// Copies the whole target into a new surface that the caller owns, or returns null. For a window
// it belongs before Present, since a flipped buffer may have lost its content.
SurfacePtr Renderer::ReadPixels() const {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        Log::Error(std::string("Screen: cannot read pixels: ") + SDL_GetError());
        return nullptr;
    }
    return s;
}

bool Renderer::SavePNG(const std::string& path) const {
    SurfacePtr s = ReadPixels();
    if (!s) return false;
    // A screen has no transparency; some window back buffers report alpha 0.
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes, so the row is found before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
    }
    if (IMG_SavePNG(s.get(), path.c_str()) != 0) {
        Log::Error("Screen: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void Renderer::Present() { SDL_RenderPresent(_renderer); }

// SDL may queue drawing calls; this makes it carry them out now.
void Renderer::Flush() { SDL_RenderFlush(_renderer); }

// Sends only the given boxes when the window's surface keeps its picture; otherwise the whole
// frame has to be presented. If all boxes are empty, nothing is sent and the display stays as it
// was.
void Renderer::PresentBoxes(const std::vector<PixelBox>& boxes) {
    if (!_window || !_keepsPicture) {
        Present();
        return;
    }
    // What SDL_RenderPresent does for the software renderer, but for the changed pixels only:
    // the window's surface goes to the display box by box.
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const PixelBox& b : boxes)
        if (!b.empty()) rects.push_back(SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    if (rects.empty()) return;
    // SDL_RenderPresent would flush by itself, but this way goes around it, so drawing still in
    // the queue would be missing from the surface.
    SDL_RenderFlush(_renderer);
    if (SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size())) != 0) Present();
}

// Saves the present pixels of the boxes, packed box after box and row after row without gaps.
// False, with pixels left empty, means the surface cannot be read and there is nothing to compare
// later.
bool Renderer::KeepBoxes(const std::vector<PixelBox>& boxes, std::vector<uint32_t>& pixels) {
    pixels.clear();
    if (!_window || !_software || !_keepsPicture) return false;
    SDL_RenderFlush(_renderer);
    const SDL_Surface* s = KeptSurface(_window);
    if (!s) return false;
    for (const PixelBox& box : boxes) {
        const PixelBox b = Inside(box, s);
        if (b.empty()) continue;
        for (int y = b.y0; y < b.y1; ++y) pixels.insert(pixels.end(), Row(s, y) + b.x0, Row(s, y) + b.x1);
    }
    return true;
}

// Returns the boxes whose pixels differ from those KeepBoxes saved. It must get the same boxes in
// the same order, as the saved pixels carry no positions. If the surface cannot be read, all boxes
// count as changed.
std::vector<PixelBox> Renderer::ChangedBoxes(const std::vector<PixelBox>& boxes, const std::vector<uint32_t>& before) {
    SDL_RenderFlush(_renderer);
    const SDL_Surface* s = KeptSurface(_window);
    if (!s) return boxes;
    std::vector<PixelBox> changed;
    size_t at = 0;
    for (const PixelBox& box : boxes) {
        const PixelBox b = Inside(box, s);
        // KeepBoxes saved nothing for such a box, so it must be skipped here too, without moving
        // at.
        if (b.empty()) continue;
        const size_t n = static_cast<size_t>(b.x1 - b.x0);
        bool same = true;
        // The loop goes on after a difference is found, only to move at past the box: for 10 by 3
        // pixels it must advance by 30, or the next box would be compared with the wrong pixels.
        for (int y = b.y0; y < b.y1; ++y, at += n) {
            if (!same) continue;
            // Too few saved pixels count as a difference, and the length test comes first so that
            // memcmp does not read past the end.
            same =
                at + n <= before.size() && std::memcmp(Row(s, y) + b.x0, before.data() + at, n * sizeof(uint32_t)) == 0;
        }
        if (!same) changed.push_back(box);
    }
    return changed;
}

} // namespace Engine
