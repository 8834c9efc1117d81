#include "Platform/GamesServices/ServicesScreens.h"

#include "Platform/Ads/Ads.h"

#include "Engine/Base/Strings.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "Platform/GamesServices/GamesPlatform.h"
#include "Platform/GamesServices/ServicesTables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GamesServices::detail {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;

constexpr Color Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// The game's palette.
// Opaque, unlike the game's 96 % surfaces: this card lies over the game's own dialog.
constexpr Color kSurface = Hex(0x262D45);
constexpr Color kSunken = Hex(0x1E2438);
constexpr Color kText = Hex(0xF2F4FA);
constexpr Color kSecondary = Hex(0xA9B1C9);
constexpr Color kAccent = Hex(0xFF9F1C);
constexpr Color kOnAccent = Hex(0x161A28);
constexpr Color kMint = Hex(0x3DDC97);
constexpr Color kBackdrop{0, 0, 0, 0.55f};

constexpr int kTopRows = 8;

Engine::SpritePtr RoundedSprite() {
    static Engine::SpritePtr sprite = [] {
        auto s = Engine::Sprite::Draw(
            64, 64, [](Engine::Pixmap& p) { p.FillRoundedRect(0, 0, 64, 64, 16, Color::white()); }, "services-rounded");
        s->SetBorder({18, 18, 18, 18});
        return s;
    }();
    return sprite;
}

SceneObject* Make(const char* name, SceneObject* parent) { return SceneObject::Create(name, parent); }

Engine::Image* Rounded(SceneObject* o, Color c) {
    auto* img = o->AddComponent<Engine::Image>();
    img->SetSprite(RoundedSprite());
    img->SetType(Engine::Image::Type::Sliced);
    img->SetColor(c);
    return img;
}

Engine::Text* Label(SceneObject* o, Color c, Engine::TextAnchor align, Engine::FontKind font = Engine::FontKind::Text) {
    auto* t = o->AddComponent<Engine::Text>();
    t->SetColor(c);
    t->SetAlignment(align);
    t->SetFont(font);
    return t;
}

// Places o inside its parent: x from the left edge and y down from the top edge, in whole
// pixels (sliced pictures at fractional positions show seams).
void Place(SceneObject* o, float x, float y, float w, float h) {
    auto& t = o->rectTransform();
    t.SetAnchors({0, 1}, {0, 1});
    t.SetPivot({0, 1});
    const float left = std::round(x), top = std::round(y);
    t.SetSizeDelta({std::round(x + w) - left, std::round(y + h) - top});
    t.SetAnchoredPosition({left, -top});
}

int Px(float v) { return std::max(12, static_cast<int>(std::lround(v))); }

struct RowView {
    SceneObject* object = nullptr;
    Engine::Image* background = nullptr;
    Engine::Text* rank = nullptr;
    Engine::Text* name = nullptr;
    Engine::Text* value = nullptr;
    Engine::Text* detail = nullptr; // an achievement's line on what it asks for
    std::string fullName; // the name before it was shortened to fit
    std::string fullDetail;
    bool own = false;
};

// Shrinks the label's font (not below 12 px) until the text fits its width, then, if it still
// does not, shortens the text with an ellipsis.
void FitLabel(Engine::Text* t, const std::string& full, int preferred, float width) {
    int size = std::max(12, preferred);
    t->SetText(full);
    if (full.empty() || width <= 0) {
        t->SetFontSize(size);
        return;
    }
    while (size > 12 && Engine::Fonts::MeasureText(t->font(), full, size).x > width) --size;
    t->SetFontSize(size);
    if (Engine::Fonts::MeasureText(t->font(), full, size).x <= width) return;
    size_t points = Engine::CountUtf8(full);
    while (points > 1) {
        std::string shorter = GamesServices::DisplayText(full, --points);
        if (Engine::Fonts::MeasureText(t->font(), shorter, size).x <= width) {
            t->SetText(shorter);
            return;
        }
    }
}

struct KeyView {
    SceneObject* object = nullptr;
    Engine::Text* text = nullptr;
    std::string key; // a character, or "shift", "back", "space"
};

struct TabView {
    SceneObject* object = nullptr;
    Engine::Image* fill = nullptr;
    Engine::Text* text = nullptr;
};

} // namespace
} // namespace GamesServices::detail

namespace GamesServices {

std::string DisplayText(const std::string& name, size_t maxCodePoints) {
    std::string out;
    size_t points = 0;
    const std::string replacement = "\xEF\xBF\xBD";
    for (size_t i = 0; i < name.size();) {
        const Engine::Utf8Char ch = Engine::DecodeUtf8(name, i);
        const std::uint32_t cp = ch.codePoint;
        if (points == maxCodePoints) {
            out += "\xE2\x80\xA6";
            return out;
        }
        if (!ch.valid) {
            out += replacement;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
            out += ' ';
        } else {
            out.append(name, i, ch.size);
        }
        i += ch.size;
        ++points;
    }
    return out;
}

std::string GroupDigits(long long value) { return Engine::GroupDigits(value); }

} // namespace GamesServices

namespace GamesServices::detail {
namespace {

// The screen's root behaviour: keeps the views, fills them from the records, lays them out for
// the window size, and closes on its button or the back key.
class ServicesScreen : public Engine::Behaviour {
public:
    ScreenKind kind = ScreenKind::Leaderboards;
    ScreenSource source;
    int tab = 0;

    SceneObject* card = nullptr;
    SceneObject* shadow = nullptr;
    SceneObject* icon = nullptr;
    Engine::Text* title = nullptr;
    SceneObject* close = nullptr;
    Engine::Text* closeText = nullptr;
    SceneObject* tabBar = nullptr;
    std::vector<TabView> tabs;
    SceneObject* listHead = nullptr;
    std::vector<Engine::Text*> headTexts;
    std::vector<RowView> rows; // kTopRows best, then the player's own when not among them
    SceneObject* gap = nullptr;
    Engine::Text* empty = nullptr;
    Engine::Text* footer = nullptr;
    SceneObject* renameButton = nullptr;
    Engine::Text* renameText = nullptr;

    // The name editor: a field, an on-screen keyboard, save and cancel.
    SceneObject* editor = nullptr;
    SceneObject* field = nullptr;
    Engine::Text* fieldText = nullptr;
    Engine::Text* hint = nullptr;
    std::vector<KeyView> keys;
    SceneObject* save = nullptr;
    SceneObject* cancel = nullptr;
    std::string draft;
    bool editing = false;
    bool shift = false;

    void Build();
    void BuildEditor();
    void StartEditing();
    void StopEditing();
    void Type(const std::string& key);
    void SaveName();
    void ShowEditor();
    void LayoutEditor(float cw, float top, float bottom, float pad, float textSize);
    void Fill();
    void Relayout();
    void Select(int index) {
        tab = index;
        Fill();
    }

    // Text typed on the keyboard: characters go into the name, Backspace takes one back, Enter
    // saves.
    void TypeText(const std::string& typed);

protected:
    void Update() override {
        if (editing && !Engine::Input::inputString().empty()) TypeText(Engine::Input::inputString());
        if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
        if (editing) StopEditing();
        else GamesPlatform::CloseScreen();
    }
    void OnDestroy() override {
        if (editing) Engine::Input::StopTextInput();
    }
    void LateUpdate() override {
        if (Engine::Screen::width() != _w || Engine::Screen::height() != _h ||
            Platform::Ads::HouseAdScreen::IsBannerShowing() != _banner)
            Relayout();
    }

private:
    RowView MakeRow(SceneObject* parent, int index);
    void ShowRow(RowView& r, const std::string& rank, const std::string& name, const std::string& value, bool own,
                 Color valueColor = kText);
    int _w = 0, _h = 0;
    int _rowFont = 0;
    int _smallFont = 0;
    int _detailFont = 0;
    float _detailWidth = 0;
    float _nameWidth = 0, _footerWidth = 0;
    int _titleFont = 0, _emptyFont = 0;
    float _titleWidth = 0, _emptyWidth = 0;
    bool _banner = false; // the ad strip at the top was showing at the last layout
    void SetTitle(const std::string& text) {
        if (_titleFont > 0) FitLabel(title, text, _titleFont, _titleWidth);
        else title->SetText(text);
    }
    void SetEmpty(const std::string& text) {
        if (_emptyFont > 0) FitLabel(empty, text, _emptyFont, _emptyWidth);
        else empty->SetText(text);
    }
    std::string _footerText;
};

RowView ServicesScreen::MakeRow(SceneObject* parent, int index) {
    RowView r;
    r.object = Make(("Row" + std::to_string(index)).c_str(), parent);
    r.background = Rounded(r.object, Color::clear());
    r.rank = Label(Make("Rank", r.object), kSecondary, Engine::TextAnchor::MiddleLeft,
                   kind == ScreenKind::Achievements ? Engine::FontKind::Emoji : Engine::FontKind::Text);
    r.name = Label(Make("Name", r.object), kText, Engine::TextAnchor::MiddleLeft);
    r.value = Label(Make("Score", r.object), kText, Engine::TextAnchor::MiddleRight);
    if (kind == ScreenKind::Achievements)
        r.detail = Label(Make("Asks", r.object), kSecondary, Engine::TextAnchor::MiddleLeft);
    r.object->SetActive(false);
    return r;
}

void ServicesScreen::ShowRow(RowView& r, const std::string& rank, const std::string& name, const std::string& value,
                             bool own, Color valueColor) {
    r.rank->SetText(rank);
    r.fullName = name;
    if (_rowFont > 0) FitLabel(r.name, name, _rowFont, _nameWidth);
    else r.name->SetText(name);
    r.value->SetText(value);
    r.value->SetColor(valueColor);
    r.own = own;
    r.background->SetColor(own ? Hex(0xFF9F1C, 0.22f) : Color::clear());
    r.name->SetColor(own ? kAccent : kText);
    r.object->SetActive(true);
}

void ServicesScreen::Build() {
    SceneObject* root = gameObject();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(1);
    canvas->SetSortingOrder(kScreenSortingOrder);

    SceneObject* backdrop = Make("Backdrop", root);
    backdrop->rectTransform().Stretch();
    auto* dim = backdrop->AddComponent<Engine::Image>();
    dim->SetColor(kBackdrop);
    dim->SetRaycastTarget(true); // the game below takes no touches while the screen is up

    shadow = Make("Shadow", root);
    Rounded(shadow, Color{0, 0, 0, 0.35f});
    card = Make("Card", root);
    Rounded(card, kSurface)->SetRaycastTarget(true);

    icon = Make("Icon", card);
    Label(icon, kText, Engine::TextAnchor::MiddleCenter, Engine::FontKind::Emoji)
        ->SetText(kind == ScreenKind::Leaderboards ? "\xF0\x9F\x8F\x86" : "\xF0\x9F\x8F\x85");
    title = Label(Make("Title", card), kText, Engine::TextAnchor::MiddleLeft, Engine::FontKind::Bold);
    title->SetText(kind == ScreenKind::Leaderboards ? "Leaderboards" : "Achievements");

    close = Make("Close", card);
    Rounded(close, kSunken);
    auto* closeButton = close->AddComponent<Engine::Button>();
    closeButton->SetTransition(Engine::Button::Transition::ColorTint);
    closeButton->onClick().AddListener([] { GamesPlatform::CloseScreen(); });
    closeText = Label(Make("X", close), kText, Engine::TextAnchor::MiddleCenter);
    closeText->gameObject()->rectTransform().Stretch();
    closeText->SetText("\xC3\x97");

    if (kind == ScreenKind::Leaderboards) {
        tabBar = Make("Tabs", card);
        Rounded(tabBar, kSunken);
        const auto& boards = source.catalog->leaderboards;
        for (int i = 0; i < static_cast<int>(boards.size()); ++i) {
            TabView t;
            t.object = Make(("Tab" + std::to_string(i)).c_str(), tabBar);
            t.fill = Rounded(t.object, Color::clear());
            auto* b = t.object->AddComponent<Engine::Button>();
            b->SetTransition(Engine::Button::Transition::None);
            b->onClick().AddListener([this, i] { Select(i); });
            t.text = Label(Make("Text", t.object), kSecondary, Engine::TextAnchor::MiddleCenter);
            t.text->gameObject()->rectTransform().Stretch();
            t.text->SetText(DisplayText(boards[static_cast<size_t>(i)].title, 16));
            tabs.push_back(t);
            if (boards[static_cast<size_t>(i)].id == source.openOn) tab = i;
        }
    }

    listHead = Make("Head", card);
    const char* heads[] = {kind == ScreenKind::Leaderboards ? "Rank" : "", kind == ScreenKind::Leaderboards ? "Player" : "Achievement",
                           kind == ScreenKind::Leaderboards ? "Score" : "State"};
    Engine::TextAnchor aligns[] = {Engine::TextAnchor::MiddleLeft, Engine::TextAnchor::MiddleLeft, Engine::TextAnchor::MiddleRight};
    for (int i = 0; i < 3; ++i) {
        auto* t = Label(Make(heads[i], listHead), kSecondary, aligns[i]);
        t->SetText(heads[i]);
        headTexts.push_back(t);
    }

    int rowCount = kind == ScreenKind::Leaderboards ? kTopRows + 1
                                                    : static_cast<int>(source.catalog->achievements.size());
    for (int i = 0; i < rowCount; ++i) rows.push_back(MakeRow(card, i));
    gap = Make("Gap", card);
    Label(gap, kSecondary, Engine::TextAnchor::MiddleCenter)->SetText("\xE2\x8B\xAF");
    gap->SetActive(false);
    empty = Label(Make("Empty", card), kSecondary, Engine::TextAnchor::MiddleCenter);
    footer = Label(Make("Footer", card), kSecondary, Engine::TextAnchor::MiddleLeft);
    renameButton = Make("Rename", card);
    Rounded(renameButton, kSunken);
    auto* rb = renameButton->AddComponent<Engine::Button>();
    rb->SetTransition(Engine::Button::Transition::ColorTint);
    rb->onClick().AddListener([this] { StartEditing(); });
    renameText = Label(Make("Text", renameButton), kText, Engine::TextAnchor::MiddleCenter);
    renameText->gameObject()->rectTransform().Stretch();
    renameText->SetText("Change name");
    renameButton->SetActive(static_cast<bool>(source.rename));
    BuildEditor();
    Fill();
    Relayout();
}

void ServicesScreen::BuildEditor() {
    editor = Make("Editor", card);
    editor->rectTransform().Stretch();
    field = Make("Field", editor);
    Rounded(field, kSunken);
    fieldText = Label(Make("Text", field), kText, Engine::TextAnchor::MiddleLeft);
    hint = Label(Make("Hint", editor), kSecondary, Engine::TextAnchor::MiddleLeft);
    auto addKey = [this](const std::string& key, const std::string& label) {
        KeyView k;
        k.key = key;
        k.object = Make(("Key " + key).c_str(), editor);
        Rounded(k.object, Hex(0x343D5C));
        auto* b = k.object->AddComponent<Engine::Button>();
        b->SetTransition(Engine::Button::Transition::ColorTint);
        b->onClick().AddListener([this, key] { Type(key); });
        k.text = Label(Make("Text", k.object), kText, Engine::TextAnchor::MiddleCenter);
        k.text->gameObject()->rectTransform().Stretch();
        k.text->SetText(label);
        keys.push_back(k);
    };
    for (const char* row : {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm._"})
        for (const char* c = row; *c; ++c) addKey(std::string(1, *c), std::string(1, *c));
    addKey("shift", "Aa");
    addKey("space", "space");
    addKey("back", "\xE2\x86\x90");
    auto addAction = [this](const char* name, const char* label, bool primary, std::function<void()> fn) {
        SceneObject* o = Make(name, editor);
        Rounded(o, primary ? kAccent : kSunken);
        auto* b = o->AddComponent<Engine::Button>();
        b->SetTransition(Engine::Button::Transition::ColorTint);
        b->onClick().AddListener(std::move(fn));
        auto* t = Label(Make("Text", o), primary ? kOnAccent : kText, Engine::TextAnchor::MiddleCenter);
        t->gameObject()->rectTransform().Stretch();
        t->SetText(label);
        return o;
    };
    save = addAction("Save", "Save", true, [this] { SaveName(); });
    cancel = addAction("Cancel", "Cancel", false, [this] { StopEditing(); });
    editor->SetActive(false);
}

constexpr size_t kMaxNameLength = 20;

void ServicesScreen::StartEditing() {
    if (!source.rename) return;
    editing = true;
    shift = false;
    draft = source.localName ? source.localName() : "";
    hint->SetText("");
    Engine::Input::StartTextInput();
    ShowEditor();
}

void ServicesScreen::StopEditing() {
    if (editing) Engine::Input::StopTextInput();
    editing = false;
    ShowEditor();
    Fill();
}

void ServicesScreen::Type(const std::string& key) {
    if (key == "shift") {
        shift = !shift;
    } else if (key == "back") {
        // One whole character, however many bytes it takes.
        if (!draft.empty()) draft.erase(Engine::Utf8Boundary(draft, draft.size() - 1));
    } else {
        std::string c = key == "space" ? " " : key;
        if (shift && c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') c[0] = static_cast<char>(c[0] - 'a' + 'A');
        if (Engine::CountUtf8(draft) < kMaxNameLength) draft += c;
        shift = false;
    }
    hint->SetText("");
    ShowEditor();
}

void ServicesScreen::TypeText(const std::string& typed) {
    size_t points = Engine::CountUtf8(draft);
    for (size_t i = 0; i < typed.size() && editing;) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            Type("back");
            points = Engine::CountUtf8(draft);
            ++i;
            continue;
        }
        if (c == '\n') {
            SaveName();
            return;
        }
        const size_t n = std::max<size_t>(1, Engine::Utf8Length(typed[i]));
        const std::string one = typed.substr(i, n);
        i += n;
        if (c < 0x20 || c == 0x7F) continue; // no control characters in a name
        if (points < kMaxNameLength) {
            draft += one;
            ++points;
        }
    }
    if (!editing) return;
    shift = false;
    hint->SetText("");
    ShowEditor();
}

void ServicesScreen::SaveName() {
    if (source.rename && source.rename(draft)) {
        StopEditing();
        return;
    }
    hint->SetText("A name needs at least one letter or digit.");
}

void ServicesScreen::ShowEditor() {
    editor->SetActive(editing);
    fieldText->SetText(DisplayText(draft, 40) + "|");
    for (KeyView& k : keys)
        if (k.key == "shift") {
            k.object->GetComponent<Engine::Image>()->SetColor(shift ? kAccent : Hex(0x343D5C));
            k.text->SetColor(shift ? kOnAccent : kText);
        } else if (k.key.size() == 1 && k.key[0] >= 'a' && k.key[0] <= 'z')
            k.text->SetText(std::string(1, shift ? static_cast<char>(k.key[0] - 'a' + 'A') : k.key[0]));
    for (SceneObject* o : {listHead, gap, empty->gameObject(), footer->gameObject(), renameButton})
        if (o) o->SetActive(!editing && (o != gap || gap->activeSelf()) && (o != renameButton || source.rename));
    if (tabBar) tabBar->SetActive(!editing);
    for (RowView& r : rows)
        if (editing) r.object->SetActive(false);
    SetTitle(editing ? "Your name" : kind == ScreenKind::Leaderboards ? "Leaderboards" : "Achievements");
}

void ServicesScreen::Fill() {
    if (editing) return;
    for (RowView& r : rows) r.object->SetActive(false);
    gap->SetActive(false);
    SetEmpty("");
    _footerText = "Signed in as " + DisplayText(source.localName ? source.localName() : "", 28);
    if (_smallFont > 0) FitLabel(footer, _footerText, _smallFont, _footerWidth);
    else footer->SetText(_footerText);

    if (kind == ScreenKind::Achievements) {
        const auto& list = source.catalog->achievements;
        if (list.empty()) SetEmpty("No achievements");
        for (size_t i = 0; i < list.size() && i < rows.size(); ++i) {
            const AchievementInfo& a = list[i];
            AchievementRecord r = source.tables->Achievement(source.localPlayerId, a.id).value_or(AchievementRecord{a.id});
            std::string state = "Locked";
            Color stateColor = kSecondary;
            if (r.unlocked) {
                state = "Unlocked";
                stateColor = kMint;
            } else if (a.totalSteps > 0 && r.steps > 0) {
                state = std::to_string(r.steps) + " / " + std::to_string(a.totalSteps);
                stateColor = kAccent;
            } else if (r.percent > 0) {
                state = std::to_string(static_cast<int>(r.percent)) + " %";
                stateColor = kAccent;
            }
            ShowRow(rows[i], r.unlocked ? "\xF0\x9F\x8F\x85" : "\xF0\x9F\x94\x92", DisplayText(a.name, 34), state, false,
                    stateColor);
            if (Engine::Text* d = rows[i].detail) {
                rows[i].fullDetail = DisplayText(a.description, 60);
                if (_detailFont > 0) FitLabel(d, rows[i].fullDetail, _detailFont, _detailWidth);
                else d->SetText(rows[i].fullDetail);
            }
        }
        return;
    }

    const auto& boards = source.catalog->leaderboards;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        bool on = i == tab;
        tabs[static_cast<size_t>(i)].fill->SetColor(on ? kAccent : Color::clear());
        tabs[static_cast<size_t>(i)].text->SetColor(on ? kOnAccent : kSecondary);
    }
    if (boards.empty()) {
        SetEmpty("No leaderboards");
        return;
    }
    tab = std::clamp(tab, 0, static_cast<int>(boards.size()) - 1);
    const std::string& id = boards[static_cast<size_t>(tab)].id;
    std::vector<ScoreRecord> top = source.tables->TopScores(id, kTopRows);
    bool ownShown = false;
    for (size_t i = 0; i < top.size(); ++i) {
        std::optional<PlayerRecord> p = source.tables->FindPlayer(top[i].playerId);
        bool own = top[i].playerId == source.localPlayerId;
        ownShown = ownShown || own;
        ShowRow(rows[i], std::to_string(top[i].rank), DisplayText(p ? p->displayName : "?"), GroupDigits(top[i].value), own);
    }
    if (top.empty()) SetEmpty("No scores yet. Play a game to set one!");
    if (!ownShown)
        if (std::optional<ScoreRecord> mine = source.tables->PlayerScore(id, source.localPlayerId)) {
            gap->SetActive(true);
            ShowRow(rows[kTopRows], std::to_string(mine->rank), DisplayText(source.localName ? source.localName() : ""),
                    GroupDigits(mine->value), true);
        }
}

void ServicesScreen::Relayout() {
    _w = Engine::Screen::width();
    _h = Engine::Screen::height();
    const float W = static_cast<float>(_w), H = static_cast<float>(_h);
    const float s = std::min(W, H);
    // The banner strip at the top takes its height from the card's room, so the title and the
    // close button stay in sight.
    _banner = Platform::Ads::HouseAdScreen::IsBannerShowing();
    const float banner = Platform::Ads::HouseAdScreen::BannerHeight();
    // Even sizes keep the centred card on whole pixels.
    const float cw = 2 * std::floor(std::min(560.0f, 0.9f * W) / 2);
    const float ch = 2 * std::floor(std::min(0.92f * (H - banner), 680.0f) / 2);
    const float down = 2 * std::floor(banner / 4);
    const float pad = std::max(12.0f, 0.035f * s);
    const float titleSize = Px(0.06f * s), textSize = Px(0.035f * s), smallSize = Px(0.025f * s);

    auto& ct = card->rectTransform();
    ct.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ct.SetPivot({0.5f, 0.5f});
    ct.SetSizeDelta({cw, ch});
    ct.SetAnchoredPosition({0, -down});
    auto& st = shadow->rectTransform();
    st.SetSizeDelta({cw + 8, ch + 8});
    st.SetAnchoredPosition({0, -6 - down});

    float y = pad;
    const float headH = titleSize * 1.5f;
    Place(icon, pad, y, headH, headH);
    icon->GetComponent<Engine::Text>()->SetFontSize(static_cast<int>(titleSize));
    Place(title->gameObject(), pad + headH + pad * 0.5f, y, cw - 3 * pad - 2 * headH, headH);
    _titleFont = static_cast<int>(titleSize);
    _titleWidth = cw - 3 * pad - 2 * headH;
    SetTitle(title->text());
    Place(close, cw - pad - headH, y, headH, headH);
    closeText->SetFontSize(static_cast<int>(titleSize));
    y += headH + pad * 0.75f;
    const float editorTop = y;

    if (tabBar && !tabs.empty()) {
        const float tabH = textSize * 2.0f;
        Place(tabBar, pad, y, cw - 2 * pad, tabH);
        const float inset = 3;
        const float tw = (cw - 2 * pad - 2 * inset) / static_cast<float>(tabs.size());
        // One size for every tab: the size at which the widest title fits.
        int tabFont = static_cast<int>(textSize);
        for (size_t i = 0; i < tabs.size(); ++i) {
            Place(tabs[i].object, inset + tw * static_cast<float>(i), inset, tw, tabH - 2 * inset);
            FitLabel(tabs[i].text, DisplayText(source.catalog->leaderboards[i].title, 16), static_cast<int>(textSize), tw - 12);
            tabFont = std::min(tabFont, tabs[i].text->fontSize());
        }
        for (size_t i = 0; i < tabs.size(); ++i)
            FitLabel(tabs[i].text, DisplayText(source.catalog->leaderboards[i].title, 16), tabFont, tw - 12);
        y += tabH + pad * 0.6f;
    }

    const float footH = smallSize * 2.0f;
    const float listTop = y;
    const float listBottom = ch - pad - footH - pad * 0.5f;
    const float rankW = kind == ScreenKind::Leaderboards ? textSize * 2.6f : textSize * 1.8f;
    const float valueW = (cw - 2 * pad) * 0.32f;
    const float inner = cw - 2 * pad;
    const float headRowH = smallSize * 1.8f;
    Place(listHead, pad, y, inner, headRowH);
    float hx[] = {pad * 0.5f, pad * 0.5f + rankW, inner - valueW - pad * 0.5f};
    float hw[] = {rankW, inner - rankW - valueW - pad, valueW};
    for (int i = 0; i < 3; ++i) {
        Place(headTexts[static_cast<size_t>(i)]->gameObject(), hx[i], 0, hw[i], headRowH);
        headTexts[static_cast<size_t>(i)]->SetFontSize(static_cast<int>(smallSize));
    }
    y += headRowH;

    const int slots = kind == ScreenKind::Leaderboards ? kTopRows + 2 : static_cast<int>(rows.size()); // the gap takes one
    // An achievement's row has a second line: what it asks for.
    const float rowH = std::min(textSize * (kind == ScreenKind::Achievements ? 3.0f : 2.0f),
                                (listBottom - y) / static_cast<float>(std::max(1, slots)));
    for (size_t i = 0; i < rows.size(); ++i) {
        float ry = y + rowH * static_cast<float>(i);
        if (kind == ScreenKind::Leaderboards && static_cast<int>(i) == kTopRows) {
            Place(gap, pad, ry, inner, rowH);
            gap->GetComponent<Engine::Text>()->SetFontSize(static_cast<int>(textSize));
            ry += rowH;
        }
        RowView& r = rows[i];
        Place(r.object, pad, ry + 1, inner, rowH - 2);
        Place(r.rank->gameObject(), pad * 0.5f, 0, rankW, rowH - 2);
        // An achievement's name and state share the upper line; what it asks for runs below both.
        const float lineH = r.detail ? (rowH - 2) * 0.56f : rowH - 2;
        Place(r.name->gameObject(), pad * 0.5f + rankW, 0, inner - rankW - valueW - pad, lineH);
        if (r.detail)
            Place(r.detail->gameObject(), pad * 0.5f + rankW, (rowH - 2) * 0.52f, inner - rankW - pad, (rowH - 2) * 0.44f);
        Place(r.value->gameObject(), inner - valueW - pad * 0.5f, 0, valueW, lineH);
        const int fs = static_cast<int>(std::min(textSize, (r.detail ? 0.8f : 0.55f) * lineH));
        for (Engine::Text* t : {r.rank, r.value}) t->SetFontSize(std::max(12, fs));
        _rowFont = std::max(12, fs);
        _nameWidth = inner - rankW - valueW - pad;
        _detailWidth = inner - rankW - pad;
        _detailFont = static_cast<int>(std::max(12.0f, std::min(smallSize, rowH * 0.28f)));
    }
    // One size for every row's name (and every line under it), the size the longest one fits.
    for (RowView& r : rows) {
        int size = _rowFont;
        while (size > 12 && Engine::Fonts::MeasureText(r.name->font(), r.fullName, size).x > _nameWidth) --size;
        if (kind == ScreenKind::Achievements) _rowFont = std::min(_rowFont, size);
        if (r.detail)
            while (_detailFont > 12 && Engine::Fonts::MeasureText(r.detail->font(), r.fullDetail, _detailFont).x > _detailWidth)
                --_detailFont;
    }
    for (RowView& r : rows) {
        if (r.detail) r.value->SetFontSize(_rowFont);
        FitLabel(r.name, r.fullName, _rowFont, _nameWidth);
        if (r.detail) FitLabel(r.detail, r.fullDetail, _detailFont, _detailWidth);
    }
    Place(empty->gameObject(), pad, listTop + (listBottom - listTop) * 0.4f, inner, textSize * 2);
    _emptyFont = static_cast<int>(textSize);
    _emptyWidth = inner;
    SetEmpty(empty->text());
    const float renameW = std::min(inner * 0.42f, smallSize * 11.0f);
    Place(footer->gameObject(), pad, ch - pad - footH, inner - renameW - pad * 0.5f, footH);
    _smallFont = static_cast<int>(smallSize);
    _footerWidth = inner - renameW - pad * 0.5f;
    FitLabel(footer, _footerText, _smallFont, _footerWidth);
    Place(renameButton, cw - pad - renameW, ch - pad - footH, renameW, footH);
    renameText->SetFontSize(static_cast<int>(smallSize));
    LayoutEditor(cw, editorTop, ch - pad, pad, textSize);
}

void ServicesScreen::LayoutEditor(float cw, float top, float bottom, float pad, float textSize) {
    const float inner = cw - 2 * pad;
    const float fieldH = textSize * 2.0f;
    Place(field, pad, top, inner, fieldH);
    Place(fieldText->gameObject(), pad * 0.5f, 0, inner - pad, fieldH);
    fieldText->SetFontSize(static_cast<int>(textSize));
    float y = top + fieldH + pad * 0.3f;
    const float hintH = textSize * 1.3f;
    Place(hint->gameObject(), pad, y, inner, hintH);
    hint->SetFontSize(Px(textSize * 0.7f));
    y += hintH + pad * 0.3f;
    // Ten keys to a row; the last row holds shift, space and backspace.
    const float gapX = std::max(3.0f, inner * 0.012f);
    const float keyW = (inner - 9 * gapX) / 10;
    const float actionH = textSize * 1.9f;
    const float keyH = std::min(keyW * 1.1f, (bottom - y - actionH - pad * 0.6f - 4 * gapX) / 5);
    const int keyFont = static_cast<int>(std::max(12.0f, std::min(textSize, keyH * 0.5f)));
    size_t i = 0;
    int row = 0;
    for (; i < keys.size() && keys[i].key.size() == 1; ++i) {
        row = static_cast<int>(i / 10);
        int col = static_cast<int>(i % 10);
        Place(keys[i].object, pad + col * (keyW + gapX), y + row * (keyH + gapX), keyW, keyH);
        keys[i].text->SetFontSize(keyFont);
    }
    const float lastY = y + (row + 1) * (keyH + gapX);
    const float wide = keyW * 2 + gapX;
    for (; i < keys.size(); ++i) {
        float x = keys[i].key == "shift" ? pad : keys[i].key == "back" ? pad + inner - wide : pad + wide + gapX;
        float w = keys[i].key == "space" ? inner - 2 * (wide + gapX) : wide;
        Place(keys[i].object, x, lastY, w, keyH);
        keys[i].text->SetFontSize(keyFont);
    }
    const float actionsY = std::max(lastY + keyH + pad * 0.6f, bottom - actionH);
    const float actionW = (inner - pad) / 2;
    Place(cancel, pad, actionsY, actionW, actionH);
    Place(save, pad + actionW + pad, actionsY, actionW, actionH);
    for (SceneObject* o : {cancel, save}) o->FindChild("Text")->GetComponent<Engine::Text>()->SetFontSize(static_cast<int>(textSize));
}

ServicesScreen* ScreenOf(SceneObject* screen) { return screen ? screen->GetComponent<ServicesScreen>() : nullptr; }

} // namespace

SceneObject* BuildScreen(ScreenKind kind, ScreenSource source) {
    SceneObject* root = SceneObject::Create(kind == ScreenKind::Leaderboards ? "GamesServicesLeaderboards"
                                                                             : "GamesServicesAchievements");
    Engine::DontDestroyOnLoad(root);
    auto* screen = root->AddComponent<ServicesScreen>();
    screen->kind = kind;
    screen->source = std::move(source);
    screen->Build();
    return root;
}

void RefreshScreen(SceneObject* screen) {
    if (ServicesScreen* s = ScreenOf(screen)) s->Fill();
}

void SelectTab(SceneObject* screen, int index) {
    if (ServicesScreen* s = ScreenOf(screen)) s->Select(index);
}

ScreenContents ReadScreen(SceneObject* screen) {
    ScreenContents c;
    ServicesScreen* s = ScreenOf(screen);
    if (!s) return c;
    c.title = s->title->text();
    c.editing = s->editing;
    c.draft = s->draft;
    c.hint = s->hint->text();
    if (!s->tabs.empty()) c.tab = s->tabs[static_cast<size_t>(s->tab)].text->text();
    for (const RowView& r : s->rows)
        if (r.object->activeSelf())
            c.rows.push_back({r.rank->text(), r.name->text(), r.value->text(), r.own, r.detail ? r.detail->text() : ""});
    return c;
}

} // namespace GamesServices::detail
