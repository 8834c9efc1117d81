#include "Engine/Screen/Fonts.h"
#include "Engine/Base/ProcessState.h"

#include <SDL_ttf.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "Engine/Base/FreedMemory.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Strings.h"

#ifdef VELK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace Engine {

namespace {

// Noto Color Emoji carries one bitmap strike, made for 109 pixels per em.
constexpr int kEmojiStrikeSize = 109;
constexpr size_t kCacheSoftLimit = 512;
constexpr uint64_t kKeepFrames = 120;
constexpr size_t kTextBytesSoftLimit = 4u << 20;
constexpr size_t kEmojiKept = 48;
// An open font holds its face, its shaping tables and its cache of drawn glyphs (a third of a
// megabyte for the text face; the colour emoji's glyphs are 64 KB each): a layout that tries
// many sizes would keep twenty open. A few stay open; one unused for a while is closed.
constexpr size_t kOpenFontsKept = 6;
constexpr uint64_t kFontIdleMs = 2000;

// The built-in choices for one kind. style and knownPath belong to the built-in family and are not
// used once SetFamily names a different one.
struct KindInfo {
    const char* family;
    const char* style; // fontconfig's style name; empty for the regular face
    const char* package;
    const char* knownPath;
    const char* envVar;
};

constexpr int kKinds = 3;

const KindInfo& Info(FontKind kind) {
    static const KindInfo text{"DejaVu Sans", "", "fonts-dejavu-core",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "VELK_TEXT_FONT"};
    static const KindInfo emoji{"Noto Color Emoji", "", "fonts-noto-color-emoji",
                                "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "VELK_EMOJI_FONT"};
    static const KindInfo bold{"DejaVu Sans", "Bold", "fonts-dejavu-core",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "VELK_BOLD_FONT"};
    return kind == FontKind::Text ? text : kind == FontKind::Emoji ? emoji : bold;
}

// The texture is shared, so a caller still holding it can draw it after the cache has dropped the
// entry.
struct CachedText {
    std::shared_ptr<Texture> texture;
    uint64_t lastFrame = 0;
};

struct State {
    std::string path[kKinds];
    std::string family[kKinds];
    std::string found[kKinds];
    bool searched[kKinds] = {false, false, false};
    bool emboldened = false; // the bold kind uses the text font's file, drawn emboldened
    std::map<int, TTF_Font*> fonts[kKinds];
    std::map<int, uint64_t> fontUsed[kKinds]; // SDL ticks of last use, by size
    std::unordered_map<std::string, CachedText> texts;
    std::unordered_map<std::string, SpritePtr> emoji;
    uint64_t frame = 0;
#ifdef VELK_HAVE_FONTCONFIG
    // Loading fontconfig's configuration reads every file under /etc/fonts (milliseconds, on the
    // first frame's path): one serves every look-up, and goes once each kind was looked up.
    FcConfig* fontconfig = nullptr;
#endif

    ~State() {
        CloseFonts();
        DropFontconfig();
    }
    void DropFontconfig() {
#ifdef VELK_HAVE_FONTCONFIG
        if (fontconfig) FcConfigDestroy(fontconfig);
        fontconfig = nullptr;
#endif
    }
    void CloseFonts() {
        for (auto& m : fonts) {
            if (TTF_WasInit())
                for (auto& [size, f] : m) TTF_CloseFont(f);
            m.clear();
        }
        for (auto& m : fontUsed) m.clear();
        texts.clear();
    }
};

State& S() {
    static State s;
    return s;
}

// Index into the arrays of State, so results must stay below kKinds.
int Idx(FontKind k) { return k == FontKind::Text ? 0 : k == FontKind::Emoji ? 1 : 2; }

// Tests by opening for reading, so a file that exists but cannot be read counts as absent.
bool FileExists(const std::string& p) {
    if (p.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::string AskFontconfig(const std::string& family, const std::string& style) {
#ifdef VELK_HAVE_FONTCONFIG
    auto Lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // A configuration of our own, released once every kind was looked up (the library's global
    // one never is).
    State& s = S();
    if (!s.fontconfig) s.fontconfig = FcInitLoadConfigAndFonts();
    FcConfig* config = s.fontconfig;
    if (!config) return {};
    const std::string name = style.empty() ? family : family + ":style=" + style;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return {};
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* fam = nullptr;
        FcChar8* path = nullptr;
        FcChar8* got = nullptr;
        // fontconfig always answers with something; only the family (and style) asked for will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
            Lower(reinterpret_cast<const char*>(fam)) == Lower(family) &&
            (style.empty() || (FcPatternGetString(match, FC_STYLE, 0, &got) == FcResultMatch &&
                               Lower(reinterpret_cast<const char*>(got)) == Lower(style))) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
#else
    (void)family;
    (void)style;
    return {};
#endif
}

// True when the UTF-8 text holds a code point from the emoji planes, which the text font lacks.
bool HasEmoji(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const Utf8Char c = DecodeUtf8(s, i);
        if (c.codePoint >= 0x1F000 && c.codePoint < 0x20000) return true;
        i += c.size;
    }
    return false;
}

// Starts SDL_ttf on first need. A failure is not remembered, so the next call tries again.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Screen: cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

// Pointers obtained earlier from Get are invalid after this call, as all kinds are closed and not
// just the one changed.
void Fonts::SetPath(FontKind kind, const std::string& path) {
    State& s = S();
    s.CloseFonts();
    s.path[Idx(kind)] = path;
    s.searched[Idx(kind)] = false;
    // The bold face may be the text font's own file, emboldened.
    if (kind == FontKind::Text) s.searched[Idx(FontKind::Bold)] = false;
    s.emoji.clear();
}

// Invalidates pointers from Get as SetPath does. A path setting or environment variable that names
// an existing file still wins over the family.
void Fonts::SetFamily(FontKind kind, const std::string& family) {
    State& s = S();
    s.CloseFonts();
    s.family[Idx(kind)] = family;
    s.searched[Idx(kind)] = false;
    // The bold face may be the text font's own file, emboldened.
    if (kind == FontKind::Text) s.searched[Idx(FontKind::Bold)] = false;
    s.emoji.clear();
}

void Fonts::Reset() {
    State& s = S();
    s.CloseFonts();
    s.DropFontconfig();
    s.emoji.clear();
    s.emboldened = false;
    for (int i = 0; i < kKinds; ++i) {
        s.path[i].clear();
        s.family[i].clear();
        s.found[i].clear();
        s.searched[i] = false;
    }
}

namespace {
std::string Search(FontKind kind);
} // namespace

std::string Fonts::Find(FontKind kind) {
    State& s = S();
    if (s.searched[Idx(kind)]) return s.found[Idx(kind)];
    std::string file = Search(kind);
    if (std::all_of(std::begin(s.searched), std::end(s.searched), [](bool b) { return b; })) s.DropFontconfig();
    return file;
}

namespace {
std::string Search(FontKind kind) {
    State& s = S();
    int i = Idx(kind);
    s.searched[i] = true;
    const KindInfo& info = Info(kind);
    std::string family = s.family[i].empty() ? info.family : s.family[i];
    std::string setting = s.path[i];
    if (setting.empty())
        if (const char* env = SDL_getenv(info.envVar)) setting = env;
    if (!setting.empty()) {
        if (FileExists(setting)) return s.found[i] = setting;
        Log::Warning("Screen: font file " + setting + " not found; looking for " + family);
    }
    // The shipped family where its Debian package puts it needs no fontconfig, whose loading
    // would sit on the first frame's path; anywhere else fontconfig finds it.
    std::string file = family == info.family && FileExists(info.knownPath) ? info.knownPath : "";
    if (file.empty()) file = AskFontconfig(family, family == info.family ? info.style : "");
    if (kind == FontKind::Bold) s.emboldened = false;
    if (file.empty() && kind == FontKind::Bold) {
        // Titles still stand out, drawn from the text font.
        file = Fonts::Find(FontKind::Text);
        if (!file.empty()) {
            Log::Warning("Screen: no bold face of '" + family + "'; titles and counters are emboldened " + file);
            s.emboldened = true;
        }
        return s.found[i] = file;
    }
    if (file.empty())
        Log::Error("Screen: font '" + family + "' not found; install the Debian package " + info.package + " or set " +
                   info.envVar + " to a font file");
    return s.found[i] = file;
}
} // namespace

namespace {
// Closes fonts unused for idleMs, and the least recently used beyond `kept` open ones. True when
// any closed. Failures to open stay remembered (they hold nothing).
bool CloseSomeFonts(size_t kept, uint64_t idleMs) {
    if (!TTF_WasInit()) return false;
    State& s = S();
    struct OpenFont {
        uint64_t used;
        int kind, size;
    };
    std::vector<OpenFont> open;
    for (int i = 0; i < kKinds; ++i)
        for (const auto& [size, font] : s.fonts[i])
            if (font != nullptr) open.push_back({s.fontUsed[i][size], i, size});
    std::sort(open.begin(), open.end(), [](const OpenFont& a, const OpenFont& b) { return a.used > b.used; });
    const uint64_t now = SDL_GetTicks64();
    bool closed = false;
    for (size_t n = 0; n < open.size(); ++n) {
        const OpenFont& f = open[n];
        if (n < kept && now - f.used <= idleMs) continue;
        TTF_CloseFont(s.fonts[f.kind][f.size]);
        s.fonts[f.kind].erase(f.size);
        s.fontUsed[f.kind].erase(f.size);
        closed = true;
    }
    return closed;
}
} // namespace

TTF_Font* Fonts::Get(FontKind kind, int pixelSize) {
    if (!EnsureTtf()) return nullptr;
    State& s = S();
    int i = Idx(kind);
    int size = kind == FontKind::Emoji ? kEmojiStrikeSize : std::clamp(pixelSize, 1, 1000);
    s.fontUsed[i][size] = SDL_GetTicks64();
    auto it = s.fonts[i].find(size);
    if (it != s.fonts[i].end()) return it->second;
    CloseSomeFonts(kOpenFontsKept - 1, UINT64_MAX);
    std::string file = Find(kind);
    TTF_Font* font = nullptr;
    if (!file.empty()) {
        font = TTF_OpenFont(file.c_str(), size);
        if (!font)
            Log::Error("Screen: cannot open font " + file + ": " + TTF_GetError());
        else if (kind == FontKind::Bold && s.emboldened)
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    s.fonts[i][size] = font; // a failure is remembered too, so it is logged once
    return font;
}

std::shared_ptr<Texture> Fonts::RenderText(FontKind kind, const std::string& utf8, int pixelSize, int lineAlign,
                                           int wrapWidth) {
    if (utf8.empty()) return nullptr;
    State& s = S();
    int size = kind == FontKind::Emoji ? kEmojiStrikeSize : pixelSize;
    std::string key = std::to_string(Idx(kind)) + ":" + std::to_string(size) + ":" + std::to_string(lineAlign) + ":" +
                      std::to_string(wrapWidth) + ":" + utf8;
    auto it = s.texts.find(key);
    if (it != s.texts.end()) {
        it->second.lastFrame = s.frame;
        return it->second.texture;
    }
    TTF_Font* font = Get(kind, size);
    if (!font) return nullptr;
    if (kind != FontKind::Emoji && HasEmoji(utf8)) {
        static int warned = 0;
        if (warned++ < 8)
            Log::Warning("Screen: emoji in a text label draws as boxes; use the emoji font for pictures: " + utf8);
    }
    SDL_Color white{255, 255, 255, 255};
    if (kind != FontKind::Emoji) TTF_SetFontWrappedAlign(font, lineAlign);
    SurfacePtr surface(
        kind == FontKind::Emoji
            ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
            : TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth))));
    if (!surface) {
        Log::Warning(std::string("Screen: cannot render text: ") + TTF_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(std::move(surface));
    s.texts[key] = CachedText{tex, s.frame};
    return tex;
}

// lineAlign goes to SDL_ttf as a plain number, so the build stops if the values ever differ.
static_assert(Fonts::AlignLeft == TTF_WRAPPED_ALIGN_LEFT && Fonts::AlignCenter == TTF_WRAPPED_ALIGN_CENTER &&
              Fonts::AlignRight == TTF_WRAPPED_ALIGN_RIGHT);

// Measures by rendering, which leaves the texture cached for a later draw with default alignment
// and no wrapping. Emoji textures are at strike size and are scaled here: 136 pixels wide at size
// 54 gives 136 * 54 / 109, rounded to 67.
Vector2Int Fonts::MeasureText(FontKind kind, const std::string& utf8, int pixelSize) {
    auto tex = RenderText(kind, utf8, pixelSize);
    if (!tex) return {0, 0};
    if (kind == FontKind::Emoji) {
        float k = EmojiScale(pixelSize);
        return {static_cast<int>(std::lround(tex->width() * k)), static_cast<int>(std::lround(tex->height() * k))};
    }
    return {tex->width(), tex->height()};
}

float Fonts::EmojiScale(int pixelSize) { return static_cast<float>(pixelSize) / kEmojiStrikeSize; }

SpritePtr Fonts::EmojiSprite(const std::string& utf8) {
    State& s = S();
    auto it = s.emoji.find(utf8);
    if (it != s.emoji.end()) return it->second;
    SpritePtr sprite;
    TTF_Font* font = Get(FontKind::Emoji, kEmojiStrikeSize);
    if (font && !utf8.empty()) {
        SurfacePtr surface(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surface)
            sprite = Sprite::FromSurface(std::move(surface), utf8);
        else
            Log::Warning("Screen: cannot render emoji " + utf8 + ": " + TTF_GetError());
    }
    if (!sprite) {
        // A visible stand-in keeps the board playable without the font.
        sprite = Sprite::Draw(
            136, 128, [](Pixmap& p) { p.FillRoundedRect(8, 4, 120, 120, 24, Color(0.6f, 0.6f, 0.6f, 1)); }, utf8);
    }
    s.emoji[utf8] = sprite;
    return sprite;
}

void Fonts::EndFrame() {
    State& s = S();
    ++s.frame;
    // Every level brings new pictures: those nobody shows any more go, so memory does not climb
    // level after level (they are drawn again from the font when asked for).
    if (s.frame % 60 == 0 && s.emoji.size() > kEmojiKept) {
        for (auto it = s.emoji.begin(); it != s.emoji.end();) {
            if (it->second.use_count() == 1)
                it = s.emoji.erase(it);
            else
                ++it;
        }
    }
    if (s.frame % 60 == 0 && CloseSomeFonts(SIZE_MAX, kFontIdleMs)) ReturnFreedMemory();
    bool over = s.texts.size() > kCacheSoftLimit;
    if (!over && s.frame % 60 == 0) {
        size_t bytes = 0;
        for (const auto& [key, cached] : s.texts) bytes += cached.texture->byteSize();
        over = bytes > kTextBytesSoftLimit;
    }
    if (!over) return;
    for (auto it = s.texts.begin(); it != s.texts.end();) {
        if (s.frame - it->second.lastFrame > kKeepFrames)
            it = s.texts.erase(it);
        else
            ++it;
    }
}

size_t Fonts::cachedStrings() { return S().texts.size(); }

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset =
    Engine::ProcessState::Register("Engine::Fonts", &Engine::Fonts::Reset, Engine::ProcessState::Layer::Media);
} // namespace
