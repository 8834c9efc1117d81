/*
 * Holds pictures in main memory, uploads them to a renderer on first draw, and makes painted or
 * resized pictures. A Texture owns an ARGB surface and one renderer's copy of it; under a software
 * renderer the surface is given up after the upload and later read through a view, so
 * TakeBackPixels has to run while that renderer still lives. Pixmap paints pixels that become a
 * surface, then a Texture, then a Sprite. A Sprite is a region of a shared Texture with a few
 * resized copies, which age by the frame count that EndFrame advances.
 */
#include "Engine/Screen/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Engine/Base/FreedMemory.h"
#include "Engine/Base/Log.h"
#include "Engine/Screen/Renderer.h"
#include "Engine/Services/Resources.h"

namespace Engine {

namespace {
// A null surface becomes one white pixel, so a Texture built from nothing still has a size and can
// be drawn. The code below reads pixels as 32-bit values with alpha in the top byte, hence the
// single format.
SurfacePtr ToArgb(SurfacePtr s) {
    if (!s) {
        SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (white) *static_cast<uint32_t*>(white->pixels) = 0xFFFFFFFFu;
        return white;
    }
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SurfacePtr c(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return c ? std::move(c) : std::move(s);
}

uint32_t Pack(Color c) {
    return (uint32_t(ColorByte(c.a)) << 24) | (uint32_t(ColorByte(c.r)) << 16) | (uint32_t(ColorByte(c.g)) << 8) |
           ColorByte(c.b);
}

// Coverage of a pixel centre by a rounded rectangle, with a one-pixel soft edge.
float RoundedCoverage(float px, float py, float x, float y, float w, float h, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    // The nearest point of the box spanned by the four corner centres. Beside a straight edge only
    // one of dx and dy is non-zero, so the same distance formula serves edges and corners. With a
    // 40x40 shape at the origin and radius 8, the pixel centre (2.5, 2.5) is 7.78 from (8, 8),
    // which leaves inside = 0.22 and a coverage of 0.72.
    float cx = std::clamp(px, x + radius, x + w - radius);
    float cy = std::clamp(py, y + radius, y + h - radius);
    float dx = px - cx, dy = py - cy;
    float inside;
    if (radius > 0 && (dx != 0 || dy != 0)) {
        inside = radius - std::sqrt(dx * dx + dy * dy);
    } else {
        // Square corners, or a point within the inner box: the distance to the nearest side,
        // negative outside.
        inside = std::min({px - x, x + w - px, py - y, y + h - py});
    }
    // An edge through the pixel centre gives one half. A side on a whole-pixel line stays sharp:
    // the centres next to it are 0.5 inside and 0.5 outside, which give 1 and 0.
    return std::clamp(inside + 0.5f, 0.0f, 1.0f);
}
} // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

namespace {
// Textures whose pixels live only in a software renderer's copy.
// Never destroyed: textures held in static caches may go after every static here.
std::unordered_set<Texture*>& HeldByRenderer() {
    static auto* set = new std::unordered_set<Texture*>;
    return *set;
}
} // namespace

size_t Texture::byteSize() const { return static_cast<size_t>(_w) * 4u * static_cast<size_t>(_h); }

// The pixels for reading, wherever they are now. The view borrows the renderer's memory and owns
// none, so it has to be dropped before _texture is destroyed; Restore and the destructor do so.
// nullptr when the lock fails or there is no copy at all.
SDL_Surface* Texture::surface() const {
    if (_surface) return _surface.get();
    if (!_view && _texture) {
        void* pixels = nullptr;
        int pitch = 0;
        // The software renderer's lock hands out its own pixels, readable and lasting.
        if (SDL_LockTexture(_texture, nullptr, &pixels, &pitch) == 0) {
            SDL_UnlockTexture(_texture);
            _view.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, _w, _h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
        }
    }
    return _view.get();
}

// Brings the pixels back into a surface of our own and leaves the renderer's copy for the caller
// to destroy. Does nothing while the surface is still held. Rows are copied one by one because the
// two pitches may differ.
void Texture::Restore() {
    if (_surface) return;
    SDL_Surface* from = surface();
    SurfacePtr own(SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (own && from) {
        for (int y = 0; y < _h; ++y)
            std::memcpy(static_cast<uint8_t*>(own->pixels) + y * own->pitch,
                        static_cast<const uint8_t*>(from->pixels) + y * from->pitch, static_cast<size_t>(_w) * 4);
    } else {
        Log::Error("Screen: a picture could not be taken back from the renderer");
    }
    _view.reset();
    _surface = std::move(own);
    HeldByRenderer().erase(this);
}

void Texture::TakeBackPixels(uint64_t rendererId) {
    // Gathered first, because Restore erases each texture from the set and would break a loop
    // running over it.
    std::vector<Texture*> leaving;
    for (Texture* t : HeldByRenderer())
        if (t->_rendererId == rendererId) leaving.push_back(t);
    for (Texture* t : leaving) {
        t->Restore();
        SDL_DestroyTexture(t->_texture);
        t->_texture = nullptr;
        t->_rendererId = 0;
    }
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const void* data, std::size_t size) {
    // SDL_RWFromConstMem takes the size as an int, so a larger block is refused before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close rw, whether or not the picture decodes.
    SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!s) return nullptr;
    return std::make_shared<Texture>(std::move(s));
}

Texture::Texture(SurfacePtr surface) : _surface(ToArgb(std::move(surface))) {
    static std::atomic<std::uint64_t> serials{0};
    // Serials start at 1 and are not reused, so a new texture at a freed one's address can still
    // be told apart from it.
    _serial = ++serials;
    if (_surface) {
        _w = _surface->w;
        _h = _surface->h;
    }
    MeasureAlpha();
}

// Learns once, while the surface is sure to be in memory, which parts hide what lies behind them.
// The answers stay valid after the surface is handed to a renderer, since the pixels are the same.
void Texture::MeasureAlpha() {
    SDL_Surface* s = _surface.get();
    if (!s) return;
    auto alphaAt = [s](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24;
    };
    // True when every pixel at least k away from all four sides is fully opaque.
    auto opaqueInside = [&](int k) {
        for (int y = k; y < s->h - k; ++y)
            for (int x = k; x < s->w - k; ++x)
                if (alphaAt(x, y) != 0xFF) return false;
        return true;
    };
    // Looked for only in narrow pictures, such as a gradient strip. The outer loop stops at the
    // first row with two different pixels.
    if (s->w <= 64) {
        _rowsUniform = true;
        for (int y = 0; y < s->h && _rowsUniform; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            _rowsUniform = std::all_of(row, row + s->w, [&](uint32_t p) { return p == row[0]; });
        }
    }
    _opaque = opaqueInside(0);
    if (_opaque) return;
    // Rounded tiles, buttons and cards: opaque but for a thin rim. Worth it only when the core is
    // large. A large picture gets one full look (its core hides what is below it on screen).
    const bool large = s->w > 256 || s->h > 256;
    // With an inset of at most a quarter of the shorter side, the core keeps at least half of the
    // width and of the height.
    int limit = std::min(s->w, s->h) / 4;
    // The smallest inset that works wins, as it leaves the largest core. In a 40x40 opaque tile
    // with radius 8 the corner pixel at k = 2 has coverage 0.72 and fails; at k = 3 it is full,
    // the whole inner box passes, and the core is 34x34.
    for (int k = 1; k <= limit; ++k) {
        // The corners of the inset rectangle fail first on rounded shapes.
        if (alphaAt(k, k) != 0xFF || alphaAt(s->w - 1 - k, s->h - 1 - k) != 0xFF || alphaAt(k, s->h - 1 - k) != 0xFF ||
            alphaAt(s->w - 1 - k, k) != 0xFF)
            continue;
        if (opaqueInside(k)) {
            _inset = k;
            return;
        }
        if (large) return;
    }
}

Texture::~Texture() {
    // A texture is in the set only while it has no surface of its own, so the others need no
    // lookup.
    if (!_surface) HeldByRenderer().erase(this);
    _view.reset();
    // Destroying an SDL renderer frees its textures too, so the handle may be used only while its
    // renderer lives.
    if (_texture && Renderer::IsAlive(_rendererId)) SDL_DestroyTexture(_texture);
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::string& path) {
    SurfacePtr s(IMG_Load(path.c_str()));
    if (!s) {
        Log::Error("Screen: cannot load picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(s));
}

// The opaque middle as a texture of its own, cut out on first use and kept. nullptr when
// MeasureAlpha set no inset, or when the pixels cannot be had; in that second case the next call
// tries again.
Texture* Texture::OpaqueCore() {
    if (_inset == 0) return nullptr;
    if (!_core) {
        int w = _w - 2 * _inset, h = _h - 2 * _inset;
        SDL_Surface* from = surface();
        SurfacePtr core(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!core || !from) return nullptr;
        SDL_Rect src{_inset, _inset, w, h};
        // SDL surfaces with an alpha channel blend by default; without blending the pixels are
        // copied as they are.
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(from, &src, core.get(), nullptr);
        _core = std::make_unique<Texture>(std::move(core));
    }
    return _core.get();
}

// The copy for this renderer, uploaded on first use and reused while the renderer's id stays the
// same. A texture serves one renderer at a time: going back and forth between two uploads it at
// each switch. After a failed upload _texture is null and the surface is still held, so the next
// call starts over.
SDL_Texture* Texture::Get(Renderer& renderer) {
    if (_texture && _rendererId == renderer.id()) return _texture;
    // Another renderer's copy: ours comes back from it first. (A destroyed renderer gave its
    // textures' pixels back and dropped them before it went.)
    Restore();
    if (_texture && Renderer::IsAlive(_rendererId)) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _rendererId = renderer.id();
    if (!_surface) return nullptr;
    if (renderer.isSoftware()) {
        // The renderer's copy is a plain surface we can read back: ours goes, the picture is held once.
        _texture = SDL_CreateTexture(renderer.native(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _w, _h);
        if (_texture && SDL_UpdateTexture(_texture, nullptr, _surface->pixels, _surface->pitch) != 0) {
            SDL_DestroyTexture(_texture);
            _texture = nullptr;
        }
        // The surface goes only after the upload has worked; until then it is the sole copy of the
        // picture.
        if (_texture) {
            _surface.reset();
            HeldByRenderer().insert(this);
        }
    } else {
        _texture = SDL_CreateTextureFromSurface(renderer.native(), _surface.get());
    }
    if (!_texture) {
        Log::Error(std::string("Screen: cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(_texture, SDL_ScaleModeLinear);
    return _texture;
}

// ---- Pixmap ----

Pixmap::Pixmap(int width, int height, Color fill)
    : _w(std::max(1, width)), _h(std::max(1, height)), _px(static_cast<size_t>(_w) * _h, Pack(fill)) {}

// Replaces the pixel, alpha included, where the Fill calls for shapes blend over it. Positions
// outside are ignored.
void Pixmap::SetPixel(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < _w && y < _h) _px[static_cast<size_t>(y) * _w + x] = Pack(c);
}

void Pixmap::Fill(Color c) { std::fill(_px.begin(), _px.end(), Pack(c)); }

void Pixmap::FillRect(int x, int y, int w, int h, Color c) {
    // The loops are cut to the pixmap because Blend does not check its position. With x = -2 and w
    // = 5, columns 0 to 2 are painted.
    for (int j = std::max(0, y); j < std::min(_h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(_w, x + w); ++i) Blend(i, j, c, 1);
}

// Paints c over the pixel, with coverage scaling its alpha. The stored colour is not multiplied by
// alpha, hence the division by oa. Opaque red at coverage 0.5 over opaque white gives (1, 0.5,
// 0.5) with alpha 1; over an empty pixel it stays pure red with alpha 0.5. x and y must lie inside
// the pixmap.
void Pixmap::Blend(int x, int y, Color c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    uint32_t& d = _px[static_cast<size_t>(y) * _w + x];
    float da = ((d >> 24) & 0xFF) / 255.0f;
    float dr = ((d >> 16) & 0xFF) / 255.0f, dg = ((d >> 8) & 0xFF) / 255.0f, db = (d & 0xFF) / 255.0f;
    float oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto mix = [&](float s, float dst) { return (s * a + dst * da * (1 - a)) / oa; };
    d = Pack(Color(mix(c.r, dr), mix(c.g, dg), mix(c.b, db), oa));
}

void Pixmap::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    FillRoundedRectGradient(x, y, w, h, radius, c, c);
}

void Pixmap::FillRoundedRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom) {
    // Rounded outwards, so that pixels the shape covers only in part are visited too, then cut to
    // the pixmap for Blend.
    int j0 = std::max(0, static_cast<int>(std::floor(y))), j1 = std::min(_h, static_cast<int>(std::ceil(y + h)));
    int i0 = std::max(0, static_cast<int>(std::floor(x))), i1 = std::min(_w, static_cast<int>(std::ceil(x + w)));
    for (int j = j0; j < j1; ++j) {
        // Taken at the row's centre: with y = 0 and h = 4 the rows get t = 0.125, 0.375, 0.625 and
        // 0.875, so neither end colour is reached exactly. A shape no more than one pixel high
        // takes the top colour.
        float t = h > 1 ? std::clamp((j + 0.5f - y) / h, 0.0f, 1.0f) : 0.0f;
        Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                top.a + (bottom.a - top.a) * t);
        for (int i = i0; i < i1; ++i) {
            float cov = RoundedCoverage(i + 0.5f, j + 0.5f, x, y, w, h, radius);
            if (cov > 0) Blend(i, j, c, cov);
        }
    }
}

// The ring is the coverage of the outer shape less that of the same shape moved in by the
// thickness, so the stroke lies wholly inside the given rectangle. Taking the thickness off the
// radius as well keeps both corners on one centre: radius 8 and thickness 2 give an inner radius
// of 6.
void Pixmap::StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color c) {
    int j0 = std::max(0, static_cast<int>(std::floor(y))), j1 = std::min(_h, static_cast<int>(std::ceil(y + h)));
    int i0 = std::max(0, static_cast<int>(std::floor(x))), i1 = std::min(_w, static_cast<int>(std::ceil(x + w)));
    float t = thickness;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            float outer = RoundedCoverage(i + 0.5f, j + 0.5f, x, y, w, h, radius);
            float inner =
                RoundedCoverage(i + 0.5f, j + 0.5f, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
            float cov = std::max(0.0f, outer - inner);
            if (cov > 0) Blend(i, j, c, cov);
        }
}

void Pixmap::FillCircle(float cx, float cy, float radius, Color c) {
    // A square whose corner radius is half its side is a circle.
    FillRoundedRect(cx - radius, cy - radius, 2 * radius, 2 * radius, radius, c);
}

SurfacePtr Pixmap::ToSurface() const {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    // Row by row, since SDL may pad a surface's rows beyond the width.
    for (int y = 0; y < _h; ++y)
        std::copy_n(&_px[static_cast<size_t>(y) * _w], _w,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch));
    return s;
}

// ---- Sprite ----

namespace {
// Sprites holding kept copies, for the sweep of idle ones. Never destroyed, like the set above.
std::unordered_set<const Sprite*>& WithCopies() {
    // A sprite is listed exactly while its _scaled is not empty: Keep adds it, and the sweep or
    // the destructor takes it out. The pointers are plain ones, so a sprite must not go while
    // still listed.
    static auto* set = new std::unordered_set<const Sprite*>;
    return *set;
}
// Counts EndFrame calls; kept copies are stamped with it when they are made or found.
std::uint64_t g_spriteFrame = 0;
} // namespace

Sprite::~Sprite() {
    if (!_scaled.empty()) WithCopies().erase(this);
}

// Drops copies not asked for lately. The sweep runs on every 60th call, so an idle copy goes
// between kIdleCopyFrames + 1 and kIdleCopyFrames + 60 frames after its last use. Only this
// sprite's reference is dropped: whoever still holds the texture keeps it alive.
void Sprite::EndFrame() {
    ++g_spriteFrame;
    if (g_spriteFrame % 60 != 0) return;
    std::size_t freed = 0;
    for (auto it = WithCopies().begin(); it != WithCopies().end();) {
        auto& copies = (*it)->_scaled;
        for (auto c = copies.begin(); c != copies.end();) {
            if (g_spriteFrame - c->lastFrame > kIdleCopyFrames) {
                freed += c->texture ? c->texture->byteSize() : 0;
                c = copies.erase(c);
            } else {
                ++c;
            }
        }
        it = copies.empty() ? WithCopies().erase(it) : std::next(it);
    }
    // Asked for only when the sweep let go of at least 1 MiB, which is one 512x512 copy at four
    // bytes a pixel.
    if (freed >= (1u << 20)) ReturnFreedMemory();
}

std::size_t Sprite::keptCopyBytes() {
    std::size_t bytes = 0;
    for (const Sprite* sprite : WithCopies())
        for (const ScaledCopy& c : sprite->_scaled) bytes += c.texture ? c.texture->byteSize() : 0;
    return bytes;
}

Sprite::Sprite(std::shared_ptr<Texture> texture, RectInt region, std::string name)
    : _texture(texture ? std::move(texture) : std::make_shared<Texture>(nullptr)), _region(region),
      _name(std::move(name)) {
    // Keep the region inside the texture.
    _region.x = std::clamp(_region.x, 0, _texture->width());
    _region.y = std::clamp(_region.y, 0, _texture->height());
    // The size is cut after the position, to what is left of the texture: x = 80 and w = 50 in a
    // texture 100 wide give w = 20. A region wholly beyond the right or bottom side ends up with
    // no size, and the scaling calls refuse it.
    _region.w = std::clamp(_region.w, 0, _texture->width() - _region.x);
    _region.h = std::clamp(_region.h, 0, _texture->height() - _region.y);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto tex = Texture::LoadPNG(path);
    if (!tex) return nullptr;
    // The file name without folder and last extension: "ui/card.back.png" gives "card.back".
    // Without a slash, npos + 1 wraps to 0 and the whole path is used.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    RectInt r{0, 0, tex->width(), tex->height()};
    return std::make_shared<Sprite>(std::move(tex), r, std::move(name));
}

std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& name) {
    std::string path = Resources::FullPath(name);
    if (path.empty()) return nullptr;
    return Load(path);
}

std::shared_ptr<Sprite> Sprite::FromSurface(SurfacePtr surface, std::string name) {
    auto tex = std::make_shared<Texture>(std::move(surface));
    RectInt r{0, 0, tex->width(), tex->height()};
    return std::make_shared<Sprite>(std::move(tex), r, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromMemory(const void* data, std::size_t size, std::string name) {
    auto tex = Texture::LoadFromMemory(data, size);
    if (!tex) {
        Log::Error("Screen: the picture " + name + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    RectInt r{0, 0, tex->width(), tex->height()};
    return std::make_shared<Sprite>(std::move(tex), r, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromPixmap(const Pixmap& pixmap, std::string name) {
    return FromSurface(pixmap.ToSurface(), std::move(name));
}

std::shared_ptr<Sprite> Sprite::Draw(int width, int height, const std::function<void(Pixmap&)>& painter,
                                     std::string name) {
    Pixmap p(width, height);
    if (painter) painter(p);
    return FromPixmap(p, std::move(name));
}

// The region stretched to width x height, from the kept copies or painted now. With keep false a
// new copy belongs to the caller alone, though one already kept is still returned. nullptr for an
// empty region, a size outside 1 to 4096, or a failed paint.
std::shared_ptr<Texture> Sprite::Scaled(int width, int height, bool keep) const {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || _region.w <= 0 || _region.h <= 0) return nullptr;
    ScaledCopy copy;
    copy.w = width;
    copy.h = height;
    if (auto found = Find(copy)) return found;
    SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!dst || !PaintScaled(dst.get())) return nullptr;
    copy.texture = std::make_shared<Texture>(std::move(dst));
    return Keep(std::move(copy), keep);
}

std::shared_ptr<Texture> Sprite::Find(const ScaledCopy& shape) const {
    // Counted on a miss too, so the copy that Keep stores next carries the newest number. lastUse
    // decides which copy is replaced when the list is full, lastFrame which ones the idle sweep
    // drops.
    ++_uses;
    for (ScaledCopy& c : _scaled)
        if (c.w == shape.w && c.h == shape.h && c.left == shape.left && c.right == shape.right && c.top == shape.top &&
            c.bottom == shape.bottom) {
            c.lastUse = _uses;
            c.lastFrame = g_spriteFrame;
            return c.texture;
        }
    return nullptr;
}

std::shared_ptr<Texture> Sprite::Keep(ScaledCopy copy, bool keep) const {
    if (!keep) return copy.texture;
    constexpr size_t kSizes = 6;
    copy.lastUse = _uses;
    copy.lastFrame = g_spriteFrame;
    WithCopies().insert(this);
    if (_scaled.size() < kSizes) {
        _scaled.push_back(std::move(copy));
        return _scaled.back().texture;
    }
    // The list is full: the copy unused for longest gives up its place.
    auto oldest = std::min_element(_scaled.begin(), _scaled.end(),
                                   [](const ScaledCopy& x, const ScaledCopy& y) { return x.lastUse < y.lastUse; });
    *oldest = std::move(copy);
    return oldest->texture;
}

std::shared_ptr<Texture> Sprite::Sliced(int width, int height, int left, int right, int top, int bottom,
                                        bool keep) const {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || _region.w <= 0 || _region.h <= 0) return nullptr;
    // The edges may use up the whole size but not more, or the middle part would have a negative
    // extent.
    if (left < 0 || right < 0 || top < 0 || bottom < 0 || left + right > width || top + bottom > height) return nullptr;
    ScaledCopy copy;
    copy.w = width;
    copy.h = height;
    copy.left = left;
    copy.right = right;
    copy.top = top;
    copy.bottom = bottom;
    if (auto found = Find(copy)) return found;
    SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!dst || !PaintSliced(dst.get(), left, right, top, bottom)) return nullptr;
    copy.texture = std::make_shared<Texture>(std::move(dst));
    return Keep(std::move(copy), keep);
}

namespace {
// Each row's colour of a picture whose rows are one colour each (a vertical gradient), stretched
// to `height` rows as SDL stretches it: a blend of equal pixels is that pixel, so the width
// changes nothing and one column says it all.
bool StretchedRows(SDL_Surface* from, const SDL_Rect& src, int height, std::vector<uint32_t>& rows) {
    rows.clear();
    // As wide as the source, so only the height is stretched, and the first pixel of each row
    // stands for the row. When the stretch fails, rows is left empty.
    SurfacePtr column(SDL_CreateRGBSurfaceWithFormat(0, src.w, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Rect region = src;
    if (!column || SDL_SoftStretchLinear(from, &region, column.get(), nullptr) != 0) return false;
    for (int y = 0; y < height; ++y)
        rows.push_back(
            *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(column->pixels) + y * column->pitch));
    return true;
}
} // namespace

bool Sprite::PaintScaled(SDL_Surface* into) const {
    if (!into || _region.w <= 0 || _region.h <= 0) return false;
    SDL_Rect src{_region.x, _region.y, _region.w, _region.h};
    std::vector<uint32_t> rows;
    // The short way pays only when the target is wider than the region, and it writes 32-bit
    // values, so the format has to match. If the rows cannot be had, the plain stretch below still
    // runs.
    if (_texture->rowsUniform() && into->w > _region.w && into->format->format == SDL_PIXELFORMAT_ARGB8888 &&
        StretchedRows(_texture->surface(), src, into->h, rows)) {
        for (int y = 0; y < into->h; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(into->pixels) + y * into->pitch), into->w,
                        rows[static_cast<size_t>(y)]);
        return true;
    }
    return SDL_SoftStretchLinear(_texture->surface(), &src, into, nullptr) == 0;
}

// The colours for drawing this picture as plain rows, or an empty list when it has to be drawn
// another way. The reference is to the one list kept here: a call with another height overwrites
// it.
const std::vector<uint32_t>& Sprite::RowColours(int height) const {
    static const std::vector<uint32_t> none;
    if (!_texture->rowsUniform() || !_texture->isOpaque() || height <= 0 || height > 4096) return none;
    if (static_cast<int>(_rows.size()) == height) return _rows;
    const SDL_Rect src{_region.x, _region.y, _region.w, _region.h};
    return StretchedRows(_texture->surface(), src, height, _rows) ? _rows : none;
}

bool Sprite::PaintSliced(SDL_Surface* into, int left, int right, int top, int bottom) const {
    if (!into || _region.w <= 0 || _region.h <= 0) return false;
    const int width = into->w, height = into->h;
    if (left < 0 || right < 0 || top < 0 || bottom < 0 || left + right > width || top + bottom > height) return false;
    const RectInt& r = _region;
    // Texture rows run downwards: the top edge comes first, in the source and in the copy.
    const int sx[4] = {r.x, r.x + _border.left, r.x + r.w - _border.right, r.x + r.w};
    const int sy[4] = {r.y, r.y + _border.top, r.y + r.h - _border.bottom, r.y + r.h};
    // Cut lines of the three columns, as for the source above, but with edges in target pixels. A
    // 30 wide region with borders of 10 has cuts 0, 10, 20, 30; at width 100 with edges of 10 the
    // target has 0, 10, 90, 100. The corners keep their size and the middle grows from 10 to 80.
    const int dx[4] = {0, left, width - right, width};
    const int dy[4] = {0, top, height - bottom, height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_Rect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (d.w <= 0 || d.h <= 0) continue;
            // A part the picture lacks stays clear (the surface may hold an older picture).
            if (s.w <= 0 || s.h <= 0) {
                SDL_FillRect(into, &d, 0);
                continue;
            }
            if (SDL_SoftStretchLinear(_texture->surface(), &s, into, &d) != 0) return false;
        }
    return true;
}

namespace {
bool SameShape(int w, int h, int l, int r, int t, int b, int w2, int h2, int l2, int r2, int t2, int b2) {
    return w == w2 && h == h2 && l == l2 && r == r2 && t == t2 && b == b2;
}
} // namespace

// True at the second request for a shape, which also forgets it; the first only notes it. A size
// asked for once, as while something grows frame by frame, thus earns no kept copy. The list holds
// eight shapes and drops the oldest for a ninth.
bool Sprite::SeenBefore(const ScaledCopy& shape) const {
    for (auto it = _seenOnce.begin(); it != _seenOnce.end(); ++it)
        if (SameShape(it->w, it->h, it->left, it->right, it->top, it->bottom, shape.w, shape.h, shape.left, shape.right,
                      shape.top, shape.bottom)) {
            _seenOnce.erase(it);
            return true;
        }
    constexpr size_t kSeen = 8;
    if (_seenOnce.size() >= kSeen) _seenOnce.erase(_seenOnce.begin());
    _seenOnce.push_back(shape);
    return false;
}

std::shared_ptr<Texture> Sprite::ScaledForDrawing(int width, int height, bool keep) const {
    ScaledCopy shape;
    shape.w = width;
    shape.h = height;
    if (auto found = Find(shape)) return found;
    // nullptr tells the caller to paint the picture itself for now. With keep false the shape is
    // not even noted, so such requests do not push others out of the list.
    if (!keep || !SeenBefore(shape)) return nullptr;
    return Scaled(width, height, true);
}

std::shared_ptr<Texture> Sprite::SlicedForDrawing(int width, int height, int left, int right, int top, int bottom,
                                                  bool keep) const {
    ScaledCopy shape;
    shape.w = width;
    shape.h = height;
    shape.left = left;
    shape.right = right;
    shape.top = top;
    shape.bottom = bottom;
    if (auto found = Find(shape)) return found;
    // As in ScaledForDrawing, with the edges as part of the shape: the first request returns
    // nullptr, the second makes and keeps the copy, later ones find it.
    if (!keep || !SeenBefore(shape)) return nullptr;
    return Sliced(width, height, left, right, top, bottom, true);
}

std::shared_ptr<Sprite> Sprite::Region(RectInt region, std::string name) const {
    // The region is in pixels of the shared texture, not relative to this sprite's own region, and
    // the constructor cuts it to fit. Kept copies and the border are not passed on.
    return std::make_shared<Sprite>(_texture, region, std::move(name));
}

} // namespace Engine
