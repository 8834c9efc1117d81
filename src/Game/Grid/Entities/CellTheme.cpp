/*
 * Turns theme data into finished tile pictures. LoadThemes reads the text, Parse sorts its entries
 * into valid styles and error lines, and Draw paints five sprites per style through DrawLook and
 * PaintTile. A bad entry costs just that theme, and the built-in style steps in when none is left,
 * so callers can take the first theme without checking for an empty list.
 */
#include "Game/Grid/Entities/CellTheme.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "Engine/Base/Log.h"
#include "Engine/Services/JsonText.h"
#include "Engine/Services/Resources.h"
#include "Game/UI/Look.h"

namespace {

using Engine::Color;
using Engine::Pixmap;
using nlohmann::json;

// Each character is checked as a hex digit first, because stoi would throw on "GG" and read "1G"
// as 1. "#FF8000" gives red 255/255 = 1, green 128/255 = 0.502, blue 0 and, having no fourth pair,
// alpha 1. On failure color is left as it was.
bool ParseColor(const std::string& text, Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    color = Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
    return true;
}

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
Color Lighter(const Color& c, float t) { return Mix(c, Color::white(), t); }
// The black takes the alpha of c, so darkening changes the shade but not how translucent the
// colour is.
Color Darker(const Color& c, float t) { return Mix(c, Color(0, 0, 0, c.a), t); }

enum class TileLook { Normal, Highlighted, Pressed, Selected, Disabled };

// A raised tile: the side shows below the face; a pressed tile sits lower on its side.
void PaintTile(Pixmap& p, const CellThemeStyle& s, TileLook look) {
    // All measures are fractions of the picture size. At 128 the margin is 3.84, the depth 8.96
    // and the face 120.32 by 111.36; margin, depth and face height add up to 124.16, which leaves
    // the same 3.84 free at the bottom.
    const float size = static_cast<float>(CellThemeStyle::PictureSize);
    const float margin = size * 0.03f;
    const float depth = size * 0.07f;
    const float radius = size * 0.14f;
    const float width = size - 2 * margin;
    const float faceHeight = size - 2 * margin - depth;
    // A pressed face drops 5.4 of the 9 pixels of depth, so about 3.6 pixels of the side still
    // show below it.
    const float sink = look == TileLook::Pressed ? depth * 0.6f : 0.0f;

    Color top = s.face;
    Color bottom = s.faceShade;
    switch (look) {
    case TileLook::Highlighted:
        top = Lighter(top, 0.35f);
        bottom = Lighter(bottom, 0.25f);
        break;
    case TileLook::Pressed:
        top = Darker(top, 0.10f);
        bottom = Darker(bottom, 0.12f);
        break;
    case TileLook::Disabled:
        // The selected tile: ringed in the route's colour, the same on every theme.
        top = Mix(top, Look::Accent, 0.22f);
        bottom = Mix(bottom, Look::Accent, 0.30f);
        break;
    // Normal and Selected keep the style's own face colours; Selected differs by the ring stroked
    // at the end.
    default: break;
    }

    // A soft shadow, then the side, then the face.
    p.FillRoundedRect(margin, margin + depth * 0.5f, width, faceHeight + depth * 0.5f + margin * 0.8f, radius,
                      Color(0, 0, 0, 0.18f));
    // The side has the face's size and sits lower by depth, so the face painted next covers all of
    // it but the lower strip. Painting them the other way round would hide the face.
    p.FillRoundedRect(margin, margin + depth, width, faceHeight, radius, s.edge);
    p.FillRoundedRectGradient(margin, margin + sink, width, faceHeight, radius, top, bottom);
    p.StrokeRoundedRect(margin, margin + sink, width, faceHeight, radius, size * 0.016f, s.border);
    // A thin light rim at the top of the face.
    p.StrokeRoundedRect(margin + size * 0.02f, margin + sink + size * 0.02f, width - size * 0.04f,
                        faceHeight - size * 0.04f, radius * 0.8f, size * 0.01f, Color(1, 1, 1, 0.45f));

    // The selection rings come last so that they lie over the border and the light rim.
    if (look == TileLook::Selected)
        p.StrokeRoundedRect(margin, margin + sink, width, faceHeight, radius, size * 0.035f,
                            Mix(s.accent, s.border, 0.3f));
    if (look == TileLook::Disabled)
        p.StrokeRoundedRect(margin, margin + sink, width, faceHeight, radius, size * 0.06f, Look::Accent);
}

Engine::SpritePtr DrawLook(const CellThemeStyle& style, TileLook look, const char* state) {
    return Engine::Sprite::Draw(
        CellThemeStyle::PictureSize, CellThemeStyle::PictureSize, [&](Pixmap& p) { PaintTile(p, style, look); },
        "theme " + style.name + " " + state);
}

} // namespace

CellThemeStyle::Result CellThemeStyle::Parse(const std::string& text, const std::string& source) {
    Result result;
    std::string why;
    const json document = Engine::ParseJson(text, why);
    // find is called on objects alone; anything else takes end(), so one check below can turn down
    // broken text, a wrong root and a missing list with a single message. In that check, list is
    // compared with end() before it is dereferenced.
    const auto list = document.is_object() ? document.find("themes") : document.end();
    if (document.is_discarded() || !document.is_object() || list == document.end() || !list->is_array()) {
        result.errors.push_back(source + ": expected an object with a \"themes\" array" +
                                (why.empty() ? "" : " (" + why + ")"));
        return result;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        // Themes are counted from 1 in messages, so the first entry reads "theme 1".
        std::string where = source + ": theme " + std::to_string(i + 1);
        if (!item.is_object()) {
            result.errors.push_back(where + ": must be an object");
            continue;
        }
        CellThemeStyle style;
        if (item.contains("name") && item["name"].is_string()) {
            style.name = item["name"].get<std::string>();
            where += " \"" + style.name + "\"";
        } else
            style.name = "theme " + std::to_string(i + 1);
        // The pointers lead into style, so ParseColor writes each colour straight to its field. A
        // field added to the style's colours needs a row here, or it keeps its default without an
        // error.
        const std::pair<const char*, Color*> colours[] = {{"face", &style.face},
                                                          {"faceShade", &style.faceShade},
                                                          {"edge", &style.edge},
                                                          {"border", &style.border},
                                                          {"accent", &style.accent}};
        bool good = true;
        for (const auto& [field, target] : colours) {
            const auto it = item.find(field);
            if (it == item.end() || !it->is_string() || !ParseColor(it->get<std::string>(), *target)) {
                result.errors.push_back(where + ": \"" + field +
                                        "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not " +
                                        (it == item.end() ? std::string("missing") : Engine::DescribeJson(*it)));
                good = false;
                // The first bad colour ends the theme, which gives one error line per theme; the
                // half-filled style is then dropped because good is false.
                break;
            }
        }
        if (good) result.styles.push_back(style);
    }
    return result;
}

CellTheme CellThemeStyle::Draw() const {
    CellTheme theme;
    theme.name = name;
    theme.face = face;
    theme.accent = accent;
    // bg is the resting face, and the disabled picture is the one CellObject::MarkSelected puts on
    // a selected tile.
    theme.bg = DrawLook(*this, TileLook::Normal, "bg");
    theme.buttonSpriteState.highlightedSprite = DrawLook(*this, TileLook::Highlighted, "highlighted");
    theme.buttonSpriteState.pressedSprite = DrawLook(*this, TileLook::Pressed, "pressed");
    theme.buttonSpriteState.selectedSprite = DrawLook(*this, TileLook::Selected, "selected");
    theme.buttonSpriteState.disabledSprite = DrawLook(*this, TileLook::Disabled, "disabled");
    return theme;
}

// These colours are compiled in, so drawing them needs no data file and cannot fail in Parse.
CellThemeStyle CellThemeStyle::BuiltIn() {
    CellThemeStyle style;
    style.name = "Plain";
    style.face = Color(0.98f, 0.96f, 0.90f);
    style.faceShade = Color(0.90f, 0.86f, 0.77f);
    style.edge = Color(0.35f, 0.45f, 0.40f);
    style.border = Color(0.45f, 0.40f, 0.30f);
    style.accent = Color(0.95f, 0.65f, 0.10f);
    return style;
}

std::vector<CellTheme> CellThemeStyle::LoadThemes(const std::string& resourceName) {
    std::vector<CellTheme> themes;
    if (const auto text = Engine::Resources::ReadText(resourceName)) {
        const Result result = Parse(*text, resourceName);
        for (const auto& line : result.errors) Engine::Log::Error(line + "; theme skipped");
        for (const auto& style : result.styles) themes.push_back(style.Draw());
    }
    // A resource that gave no text and a file whose themes all failed both arrive here with an
    // empty list.
    if (themes.empty()) {
        Engine::Log::Error(resourceName + ": no usable tile theme; the tiles use a plain built-in one");
        themes.push_back(BuiltIn().Draw());
    }
    return themes;
}
