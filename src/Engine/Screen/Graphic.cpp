/*
 * Turns the state of images, text labels and thick lines into renderer calls inside the rectangle
 * that a DrawContext gives. Each Draw multiplies its colours and the context's alpha first and
 * stops early when nothing would show. Images then branch by type: bordered pictures go through
 * nine-part slicing, partial circular fills become a triangle fan, and the rest are drawn as
 * rectangles, from a resampled picture when the size differs. World y runs upwards while texture
 * rows run downwards, so vertical source and target positions are worked out in opposite
 * directions. The HashState methods fold in the members that Draw reads, so unchanged graphics can
 * be recognised.
 */
#include "Engine/Screen/Graphic.h"

#include <algorithm>
#include <cmath>

#include "Engine/Screen/Polyline.h"

namespace Engine {

namespace {

// Takes the smaller of the two scale factors so that both sides fit, then centres the result. A
// 200x100 picture in a 100x100 rectangle gets k = 0.5, so it becomes 100x50 and moves up by 25.
// Empty sizes return the rectangle as it came, which also avoids dividing by zero.
Rect FitAspect(const Rect& r, float w, float h) {
    if (w <= 0 || h <= 0 || r.w <= 0 || r.h <= 0) return r;
    float k = std::min(r.w / w, r.h / h);
    float dw = w * k, dh = h * k;
    return Rect(r.x + (r.w - dw) / 2, r.y + (r.h - dh) / 2, dw, dh);
}

// A point on the rectangle's outline in the direction of the angle (radians, from the centre).
Vector2 OnOutline(const Rect& r, float angle) {
    // Stretches the direction until its first component reaches a side. With half sizes 50 and 25
    // at 45 degrees, the vertical ratio is larger and the offset becomes (25, 25), on the top
    // side. Width and height must be positive because both are divisors.
    float hw = r.w / 2, hh = r.h / 2;
    float dx = std::cos(angle), dy = std::sin(angle);
    float k = std::max(std::fabs(dx) / hw, std::fabs(dy) / hh);
    return {r.x + hw + dx / k, r.y + hh + dy / k};
}

} // namespace

// A member that affects drawing but is left out here could change without changing the hash, so a
// new one used by Draw belongs here too. The texture is hashed besides the sprite, so a sprite
// that gets another texture counts as changed.
bool Image::HashState(FrameHash& h) const {
    HashColors(h);
    const Sprite* sprite = activeSprite().get();
    h.Value(sprite);
    if (sprite) h.Value(sprite->GetTexture().get());
    h.Value(_type);
    h.Value(_method);
    h.Value(_origin);
    h.Value(_clockwise);
    h.Value(_fill);
    h.Value(_preserveAspect);
    return true;
}

// The characters themselves are hashed, so setting an equal string again leaves the hash as it
// was.
bool Text::HashState(FrameHash& h) const {
    HashColors(h);
    h.Text(_text);
    h.Value(_fontSize);
    h.Value(_font);
    h.Value(_alignment);
    h.Value(_overflow);
    return true;
}

bool LineRenderer::HashState(FrameHash& h) const {
    HashColors(h);
    h.Value(_width);
    h.Value(_cornerRadius);
    h.Value(_positions.size());
    // Hashes the points as raw bytes, which relies on Vector2 having no padding. An empty vector
    // may have a null data pointer, so only its count is hashed.
    if (!_positions.empty()) h.Add(_positions.data(), _positions.size() * sizeof(Vector2));
    return true;
}

void Image::SetNativeSize() {
    const SpritePtr& s = activeSprite();
    // An override sprite decides the size while it is set. With no sprite the rectangle keeps its
    // size.
    if (s) rectTransform().SetSizeDelta({static_cast<float>(s->width()), static_cast<float>(s->height())});
}

namespace {
// Under a scale other than 1 a picture is mostly passing through sizes (an animation): its
// copies at those sizes are not kept.
bool KeepsSize(const DrawContext& c) { return c.scaleX == 1 && c.scaleY == 1; }

// Which picture a painted draw shows: the source and the shape it is resampled to.
unsigned long long ShapeKey(const Sprite& sprite, int w, int h, int left, int right, int top, int bottom) {
    // The sprite must have a texture. Callers that do not slice pass -1 (scaled) or -2 (rows) as
    // borders, which keeps their keys apart from each other at the same size.
    FrameHash k;
    k.Value(sprite.GetTexture()->serial());
    k.Value(sprite.rect());
    for (int v : {w, h, left, right, top, bottom}) k.Value(v);
    return k.value();
}
} // namespace

void Image::Draw(DrawContext& c) {
    Color color = DrawColor(c);
    if (color.a <= 0 || c.rect.w <= 0 || c.rect.h <= 0) return;
    const SpritePtr& sprite = activeSprite();
    Texture* tex = sprite ? sprite->GetTexture().get() : nullptr;
    RectInt src = sprite ? sprite->rect() : RectInt{0, 0, 1, 1};
    Rect dst = c.rect;
    if (_preserveAspect && sprite) dst = FitAspect(dst, static_cast<float>(src.w), static_cast<float>(src.h));

    if (_type == Type::Sliced && tex && sprite->hasBorder()) {
        // Gets the full rectangle rather than dst, so preserveAspect has no effect on sliced
        // pictures.
        DrawSliced(c, c.rect, tex, *sprite, color);
        return;
    }
    if (_type == Type::Filled) {
        // Also keeps a zero sweep out of DrawRadial, which divides by it.
        if (_fill <= 0) return;
        if (_method == FillMethod::Radial360) {
            if (_fill < 1) {
                DrawRadial(c, dst, tex, src, color);
                return;
            }
        } else if (_fill < 1) {
            float f = _fill;
            if (_method == FillMethod::Horizontal) {
                // At least one source column remains: 10 columns at 0.02 round to 0 and become 1.
                // Filling a 100-column picture to 0.25 from the right takes 25 columns starting at
                // 75, and moves the target right by 0.75 of its width.
                int sw = std::max(1, static_cast<int>(std::lround(src.w * f)));
                if (_origin == FillOrigin::Right) {
                    dst.x += dst.w * (1 - f);
                    src.x += src.w - sw;
                }
                dst.w *= f;
                src.w = sw;
            } else {
                // Only one of the two rectangles shifts, because their y axes are opposed. For 40
                // rows at 0.25, a top fill keeps rows 0 to 9 and raises the target, while a bottom
                // fill takes rows 30 to 39 and leaves the target's y alone.
                int sh = std::max(1, static_cast<int>(std::lround(src.h * f)));
                if (_origin == FillOrigin::Top)
                    dst.y += dst.h * (1 - f); // top part of the picture
                else
                    src.y += src.h - sh; // bottom part (rows run downwards)
                dst.h *= f;
                src.h = sh;
            }
        }
    }
    if (!tex) {
        c.renderer.FillRect(dst, color);
        return;
    }
    // False once a fill has cut the source. The resampling calls below take no source rectangle
    // and work on the entire sprite, so a cut picture must be drawn directly.
    bool whole = src.x == sprite->rect().x && src.y == sprite->rect().y && src.w == sprite->rect().w &&
                 src.h == sprite->rect().h;
    int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    if (whole && (w != src.w || h != src.h) && w > 0 && h > 0) {
        // Whole pixels either way, so the copy and the scaled draw give the same picture.
        const Rect at(std::round(dst.x), std::round(dst.y), float(w), float(h));
        // A window's backdrop gradient: its rows filled straight, no window-sized copy kept.
        if (color == Color::white()) {
            // DrawRows takes no colour, hence the test for plain opaque white. An empty result
            // sends the picture on to the ordinary scaling below.
            const std::vector<uint32_t>& rows = sprite->RowColours(h);
            if (!rows.empty()) {
                c.renderer.DrawRows(ShapeKey(*sprite, w, h, -2, -2, -2, -2), static_cast<int>(at.x),
                                    static_cast<int>(at.y), w, rows);
                return;
            }
        }
        if (auto scaled = sprite->ScaledForDrawing(w, h, KeepsSize(c))) {
            c.renderer.DrawTexture(*scaled, nullptr, at, color);
        } else {
            // With no scaled copy to draw, the renderer gets a callback that paints the pixels. It
            // holds a bare pointer, so the sprite must outlive any use of the callback.
            const Sprite* from = sprite.get();
            c.renderer.DrawPainted(ShapeKey(*sprite, w, h, -1, -1, -1, -1), static_cast<int>(at.x),
                                   static_cast<int>(at.y), w, h, tex->isOpaque(), color,
                                   [from](SDL_Surface* s) { return from->PaintScaled(s); });
        }
        return;
    }
    c.renderer.DrawTexture(*tex, &src, dst, color);
}

void Image::DrawSliced(DrawContext& c, const Rect& dst, Texture* tex, const Sprite& sprite, Color color) {
    const RectInt& r = sprite.rect();
    const Sprite::Border& b = sprite.border();
    // Source columns and rows of the nine parts (texture rows run downwards: top first).
    int sx[4] = {r.x, r.x + b.left, r.x + r.w - b.right, r.x + r.w};
    // The four values bound three spans: 32 rows from 0 with borders of 8 give 0, 8, 24, 32.
    int sy[4] = {r.y, r.y + b.top, r.y + r.h - b.bottom, r.y + r.h};
    // Borders are measured in layout units, so a border of 8 at 1.5 pixels per unit and scale 1 is
    // 12 pixels wide.
    float kx = c.units * c.scaleX, ky = c.units * c.scaleY;
    float left = b.left * kx, right = b.right * kx, top = b.top * ky, bottom = b.bottom * ky;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (left + right > dst.w && left + right > 0) {
        // Borders of 12 and 12 in a width of 18 get f = 0.75 and become 9 each, leaving no middle.
        float f = dst.w / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > dst.h && top + bottom > 0) {
        float f = dst.h / (top + bottom);
        top *= f;
        bottom *= f;
    }
    // Whole-pixel edges, shared by neighbouring parts: rounding each part alone leaves seams.
    float dx[4] = {std::round(dst.x), std::round(dst.x + left), std::round(dst.xMax() - right), std::round(dst.xMax())};
    float dy[4] = {std::round(dst.yMax()), std::round(dst.yMax() - top), std::round(dst.y + bottom),
                   std::round(dst.y)}; // world y, top first
    // Composed once at a size it rests at: nine stretched parts each frame cost the software
    // renderer dearly. A size passed through is drawn in parts rather than composed and dropped.
    const int w = static_cast<int>(dx[3] - dx[0]), h = static_cast<int>(dy[0] - dy[3]);
    // Border sizes come from the rounded edges, not from rounding the borders: with dst.x = 10.4
    // and left = 12.3 the edges are 10 and 23, so l is 13.
    const int l = static_cast<int>(dx[1] - dx[0]), rt = static_cast<int>(dx[3] - dx[2]);
    const int t = static_cast<int>(dy[0] - dy[1]), bm = static_cast<int>(dy[2] - dy[3]);
    // The border sums fit only while the inner edges have not crossed. Otherwise the parts are
    // drawn one by one below, where empty ones are skipped.
    if (w > 0 && h > 0 && l + rt <= w && t + bm <= h) {
        if (auto composed = sprite.SlicedForDrawing(w, h, l, rt, t, bm, KeepsSize(c))) {
            c.renderer.DrawTexture(*composed, nullptr, Rect(dx[0], dy[3], float(w), float(h)), color);
        } else {
            const Sprite* from = &sprite;
            c.renderer.DrawPainted(ShapeKey(sprite, w, h, l, rt, t, bm), static_cast<int>(dx[0]),
                                   static_cast<int>(dy[3]), w, h, tex->isOpaque(), color,
                                   [from, l, rt, t, bm](SDL_Surface* s) { return from->PaintSliced(s, l, rt, t, bm); });
        }
        return;
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            RectInt s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            // A Rect starts at its lower edge, which is the next entry of dy because that array
            // runs from the top down.
            Rect d(dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]);
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            c.renderer.DrawTexture(*tex, &s, d, color);
        }
}

void Image::DrawRadial(DrawContext& c, const Rect& dst, Texture* tex, RectInt src, Color color) {
    constexpr float kPi = 3.14159265358979f;
    // Angles grow counter-clockwise from the right, as world y points up, so Top is a quarter turn
    // and Left a half turn. A clockwise sweep is therefore negative.
    float start = (_origin == FillOrigin::Bottom  ? -0.5f
                   : _origin == FillOrigin::Right ? 0.0f
                   : _origin == FillOrigin::Top   ? 0.5f
                                                  : 1.0f) *
                  kPi;
    float sweep = _fill * 2 * kPi * (_clockwise ? -1.0f : 1.0f);
    // The outline is straight between corners, so the fan needs only the corners in between.
    std::vector<float> angles{start};
    float hw = dst.w / 2, hh = dst.h / 2;
    float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    // Corner angles lie within one turn around zero, but the sweep can run past that, so copies
    // shifted by whole turns are tried as well.
    for (int turn = -2; turn <= 2; ++turn)
        for (float a : corners) {
            float t = a + turn * 2 * kPi;
            // Fraction of the sweep at which the corner lies, valid for both directions. On a
            // square filled clockwise from the top to 0.25, the corner at 45 degrees gives (45 -
            // 90) / -90 = 0.5 and is kept.
            float rel = (t - start) / sweep;
            if (rel > 0 && rel < 1) angles.push_back(t);
        }
    // The start stays first, and the corners are ordered by that same fraction, since a clockwise
    // sweep needs falling angles.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.push_back(start + sweep);

    // Texture coordinates are fractions of the entire texture, not of the sprite's part of it.
    // Without a texture the size 1 keeps the division valid.
    float tw = tex ? static_cast<float>(tex->width()) : 1, th = tex ? static_cast<float>(tex->height()) : 1;
    auto vert = [&](Vector2 p) {
        float fx = (p.x - dst.x) / dst.w, fy = (p.y - dst.y) / dst.h;
        return Vertex{p.x, p.y, color, (src.x + fx * src.w) / tw, (src.y + (1 - fy) * src.h) / th};
    };
    Vector2 centre{dst.x + hw, dst.y + hh};
    _mesh.clear();
    // Each neighbouring pair of angles makes one triangle with the centre, so the quarter fill
    // above, with 90, 45 and 0 degrees, gives two.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        _mesh.push_back(vert(centre));
        _mesh.push_back(vert(OnOutline(dst, angles[i])));
        _mesh.push_back(vert(OnOutline(dst, angles[i + 1])));
    }
    c.renderer.DrawTriangles(_mesh, tex);
}

void Text::Draw(DrawContext& c) {
    if (_text.empty()) return;
    Color color = DrawColor(c);
    if (color.a <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(_fontSize * c.units)));
    // Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, so column
    // 2 and row 1. Reordering the enum would move labels.
    int col = static_cast<int>(_alignment) % 3;
    int row = static_cast<int>(_alignment) / 3;
    int lineAlign = col == 0 ? Fonts::AlignLeft : col == 1 ? Fonts::AlignCenter : Fonts::AlignRight;
    // The text is rendered before scaling and stretched afterwards, so the wrap width is divided
    // by the scale: a 300-pixel rectangle at scale 1.5 wraps at 200. Emoji labels keep 0 even in
    // Wrap mode.
    int wrap = 0;
    if (_overflow == HorizontalOverflow::Wrap && _font != FontKind::Emoji && c.scaleX > 0)
        wrap = std::max(1, static_cast<int>(c.rect.w / c.scaleX));
    auto tex = Fonts::RenderText(_font, _text, px, lineAlign, wrap);
    if (!tex) return;
    float k = _font == FontKind::Emoji ? Fonts::EmojiScale(px) : 1.0f;
    float w = tex->width() * k * c.scaleX, h = tex->height() * k * c.scaleY;
    const Rect& r = c.rect;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.xMax() - w;
    // Row 0 is the top, which lies at the rectangle's yMax. Text taller than the rectangle sticks
    // out rather than being shrunk.
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    if (k == 1.0f && c.scaleX == 1.0f && c.scaleY == 1.0f) {
        // Whole pixels keep unscaled glyphs sharp.
        x = std::round(x);
        y = std::round(y);
    }
    c.renderer.DrawTexture(*tex, nullptr, Rect(x, y, w, h), color);
}

// The points are already world pixels, so the context's rectangle and scale are not applied; only
// its alpha is. Corners are rounded at drawing time, and the stored points stay as they were set.
void LineRenderer::Draw(DrawContext& c) {
    Color color = DrawColor(c);
    if (color.a <= 0 || _positions.size() < 2) return;
    c.renderer.DrawTriangles(
        BuildPolyline(_cornerRadius > 0 ? RoundCorners(_positions, _cornerRadius) : _positions, _width, color));
}

} // namespace Engine
