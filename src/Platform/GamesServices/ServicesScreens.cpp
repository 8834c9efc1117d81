/*
 * Builds, fills and lays out a card over the whole window that shows either leaderboards or
 * achievements. BuildScreen makes the root and its ServicesScreen, sets kind and source, and only
 * then calls Build, which creates views that are reused from then on. Fill copies records into
 * those views, and Relayout places them for the window; later Fills shorten text with the fonts
 * and widths that Relayout stored. The name editor lies on the same card: while it is open Fill
 * does nothing, and closing it runs Fill again.
 */
#include "Platform/GamesServices/ServicesScreens.h"

#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Palette.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Screen/UIKit.h"
#include "Platform/GamesServices/GamesPlatform.h"
#include "Platform/GamesServices/NameEditor.h"
#include "Platform/GamesServices/ServicesTables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::GamesServices::detail {
namespace {

namespace Palette = Engine::Palette;
namespace UIKit = Engine::UIKit;
using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;

// Opaque, unlike the game's 96 % surfaces: this card lies over the game's own dialog.
constexpr Color kCard = Palette::WithAlpha(Palette::Surface, 1);
// Wells sunk into the card: the tab bar, the close and rename buttons.
constexpr Color kSunken = Palette::BackgroundBottom;
// For the title of the selected tab, which lies on the accent colour.
constexpr Color kOnAccent = Palette::BackgroundTop;
constexpr int kRadius = 16;

// Build makes one more row for the player's own score, and Relayout allots two more slots, as the
// gap takes one too.
constexpr int kTopRows = 8;

// A label on a new node, its text and size set later.
Engine::Text* AddLabel(SceneObject* o, Color c, TextAnchor align, Engine::FontKind font = Engine::FontKind::Text) {
    return UIKit::AddLabel(o, "", 14, c, align, font);
}

// A sunken button with a centred label.
SceneObject* AddButton(const char* name, const char* labelName, SceneObject* parent, std::function<void()> onClick,
                       Engine::Text** label) {
    SceneObject* o = UIKit::Node(name, parent);
    UIKit::AddRounded(o, kSunken, kRadius);
    auto* b = o->AddComponent<Engine::Button>();
    b->SetTransition(Engine::Button::Transition::ColorTint);
    b->onClick().AddListener(std::move(onClick));
    SceneObject* t = UIKit::Node(labelName, o);
    UIKit::Fill(t);
    *label = AddLabel(t, Palette::Text, TextAnchor::MiddleCenter);
    return o;
}

// Views of one list line, made by MakeRow and refilled by Fill. detail stays null on leaderboards,
// and Relayout tests it to choose between one and two lines of text.
struct RowView {
    SceneObject* object = nullptr;
    Engine::Image* background = nullptr;
    Engine::Text* rank = nullptr;
    Engine::Text* name = nullptr;
    Engine::Text* value = nullptr;
    Engine::Text* detail = nullptr; // an achievement's line on what it asks for
    std::string fullName;           // the name before it was shortened to fit
    std::string fullDetail;
    bool own = false;
};

// Entry i of tabs belongs to entry i of the catalog's leaderboards. The achievements screen has no
// tabs at all.
struct TabView {
    SceneObject* object = nullptr;
    Engine::Image* fill = nullptr;
    Engine::Text* text = nullptr;
};

// The screen's root behaviour: keeps the views, fills them from the records, lays them out for
// the window size, and closes on its button or the back key.
class ServicesScreen : public Engine::Behaviour {
public:
    ScreenKind kind = ScreenKind::Leaderboards;
    // Has to be set before Build, which counts the catalog's entries to make tabs and rows.
    // catalog and tables are used without a null test; localName and rename may be left unset.
    ScreenSource source;
    // Index into both tabs and the catalog's leaderboards.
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

    NameEditor editor;

    void Build();
    void ShowEditing(bool editing);
    void Fill();
    void Relayout();
    void Select(int index) {
        tab = index;
        Fill();
    }

protected:
    void Update() override {
        editor.TakeTypedText();
        if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) return;
        // Escape closes one layer at a time: the open editor first, and the screen on the next
        // press.
        if (editor.editing())
            editor.Stop();
        else
            GamesPlatform::CloseScreen();
    }
    void OnDestroy() override {
        // Start turned text input on, so a screen destroyed in the middle of an edit has to turn
        // it off. The editor's own Stop would also update the views and run Fill.
        if (editor.editing()) Engine::Input::StopTextInput();
    }
    void LateUpdate() override {
        // The stored values start at 0 and are those of the last layout, so work is done only when
        // the window or the reserved strip has changed.
        if (Engine::Screen::width() != _w || Engine::Screen::height() != _h || Engine::Screen::reservedTop() != _top)
            Relayout();
    }

private:
    RowView MakeRow(SceneObject* parent, int index);
    void ShowRow(RowView& r, const std::string& rank, const std::string& name, const std::string& value, bool own,
                 Color valueColor = Palette::Text);
    int _w = 0, _h = 0;
    // This and the other stored fonts are zero until the first Relayout. Build runs Fill before
    // that, and text is then set as it is, without fitting.
    int _rowFont = 0;
    int _smallFont = 0;
    int _detailFont = 0;
    float _detailWidth = 0;
    float _nameWidth = 0, _footerWidth = 0;
    int _titleFont = 0, _emptyFont = 0;
    float _titleWidth = 0, _emptyWidth = 0;
    float _top = 0; // the strip the platform holds at the top, at the last layout
    void SetTitle(const std::string& text) {
        if (_titleFont > 0)
            UIKit::FitLabel(title, text, _titleFont, _titleWidth);
        else
            title->SetText(text);
    }
    void SetEmpty(const std::string& text) {
        if (_emptyFont > 0)
            UIKit::FitLabel(empty, text, _emptyFont, _emptyWidth);
        else
            empty->SetText(text);
    }
    // The whole footer line, kept so that each Relayout fits it afresh and not from a text already
    // shortened.
    std::string _footerText;
};

// kind must be set by now: it picks the emoji font for the first column and decides whether there
// is a second line. Rows start hidden, and ShowRow turns on those that have data.
RowView ServicesScreen::MakeRow(SceneObject* parent, int index) {
    RowView r;
    r.object = UIKit::Node(("Row" + std::to_string(index)).c_str(), parent);
    r.background = UIKit::AddRounded(r.object, Color::clear(), kRadius);
    r.rank = AddLabel(UIKit::Node("Rank", r.object), Palette::TextSecondary, TextAnchor::MiddleLeft,
                      kind == ScreenKind::Achievements ? Engine::FontKind::Emoji : Engine::FontKind::Text);
    r.name = AddLabel(UIKit::Node("Name", r.object), Palette::Text, TextAnchor::MiddleLeft);
    r.value = AddLabel(UIKit::Node("Score", r.object), Palette::Text, TextAnchor::MiddleRight);
    if (kind == ScreenKind::Achievements)
        r.detail = AddLabel(UIKit::Node("Asks", r.object), Palette::TextSecondary, TextAnchor::MiddleLeft);
    r.object->SetActive(false);
    return r;
}

// Sets each part of a row except its detail line, so nothing of the record it showed before is
// left over. Fill writes the detail itself.
void ServicesScreen::ShowRow(RowView& r, const std::string& rank, const std::string& name, const std::string& value,
                             bool own, Color valueColor) {
    r.rank->SetText(rank);
    r.fullName = name;
    if (_rowFont > 0)
        UIKit::FitLabel(r.name, name, _rowFont, _nameWidth);
    else
        r.name->SetText(name);
    r.value->SetText(value);
    r.value->SetColor(valueColor);
    r.own = own;
    r.background->SetColor(own ? Palette::WithAlpha(Palette::Accent, 0.22f) : Color::clear());
    r.name->SetColor(own ? Palette::Accent : Palette::Text);
    r.object->SetActive(true);
}

void ServicesScreen::Build() {
    SceneObject* root = gameObject();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    // With a constant scale of 1, a layout unit is a window pixel, so Relayout can use the
    // window's width and height directly.
    canvas->SetScaleMode(Engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(1);
    canvas->SetSortingOrder(kScreenSortingOrder);

    SceneObject* backdrop = UIKit::Node("Backdrop", root);
    UIKit::Fill(backdrop);
    auto* dim = backdrop->AddComponent<Engine::Image>();
    dim->SetColor(Palette::Backdrop);
    dim->SetRaycastTarget(true); // the game below takes no touches while the screen is up

    shadow = UIKit::Node("Shadow", root);
    UIKit::AddRounded(shadow, Color{0, 0, 0, 0.35f}, kRadius);
    card = UIKit::Node("Card", root);
    UIKit::AddRounded(card, kCard, kRadius)->SetRaycastTarget(true);

    icon = UIKit::Node("Icon", card);
    AddLabel(icon, Palette::Text, TextAnchor::MiddleCenter, Engine::FontKind::Emoji)
        ->SetText(kind == ScreenKind::Leaderboards ? "\xF0\x9F\x8F\x86" : "\xF0\x9F\x8F\x85");
    title = AddLabel(UIKit::Node("Title", card), Palette::Text, TextAnchor::MiddleLeft, Engine::FontKind::Bold);
    title->SetText(kind == ScreenKind::Leaderboards ? "Leaderboards" : "Achievements");

    close = AddButton(
        "Close", "X", card, [] { GamesPlatform::CloseScreen(); }, &closeText);
    closeText->SetText("\xC3\x97");

    if (kind == ScreenKind::Leaderboards) {
        tabBar = UIKit::Node("Tabs", card);
        UIKit::AddRounded(tabBar, kSunken, kRadius);
        const auto& boards = source.catalog->leaderboards;
        for (int i = 0; i < static_cast<int>(boards.size()); ++i) {
            TabView t;
            t.object = UIKit::Node(("Tab" + std::to_string(i)).c_str(), tabBar);
            t.fill = UIKit::AddRounded(t.object, Color::clear(), kRadius);
            auto* b = t.object->AddComponent<Engine::Button>();
            b->SetTransition(Engine::Button::Transition::None);
            // The index is captured by value, so each button keeps its own after the loop has
            // moved on.
            b->onClick().AddListener([this, i] { Select(i); });
            t.text = AddLabel(UIKit::Node("Text", t.object), Palette::TextSecondary, TextAnchor::MiddleCenter);
            UIKit::Fill(t.text->gameObject());
            t.text->SetText(DisplayText(boards[static_cast<size_t>(i)].title, 16));
            tabs.push_back(t);
            // When no board matches openOn, the screen opens on the first tab.
            if (boards[static_cast<size_t>(i)].id == source.openOn) tab = i;
        }
    }

    listHead = UIKit::Node("Head", card);
    // The headings double as node names. The first one is empty for achievements, whose first
    // column holds just an icon.
    const char* heads[] = {kind == ScreenKind::Leaderboards ? "Rank" : "",
                           kind == ScreenKind::Leaderboards ? "Player" : "Achievement",
                           kind == ScreenKind::Leaderboards ? "Score" : "State"};
    Engine::TextAnchor aligns[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, TextAnchor::MiddleRight};
    for (int i = 0; i < 3; ++i) {
        auto* t = AddLabel(UIKit::Node(heads[i], listHead), Palette::TextSecondary, aligns[i]);
        t->SetText(heads[i]);
        headTexts.push_back(t);
    }

    // Nine rows for leaderboards, or one for each achievement in the catalog. The number is fixed
    // here, which is why Fill also bounds its achievements loop by rows.size().
    int rowCount =
        kind == ScreenKind::Leaderboards ? kTopRows + 1 : static_cast<int>(source.catalog->achievements.size());
    for (int i = 0; i < rowCount; ++i) rows.push_back(MakeRow(card, i));
    gap = UIKit::Node("Gap", card);
    AddLabel(gap, Palette::TextSecondary, TextAnchor::MiddleCenter)->SetText("\xE2\x8B\xAF");
    gap->SetActive(false);
    empty = AddLabel(UIKit::Node("Empty", card), Palette::TextSecondary, TextAnchor::MiddleCenter);
    footer = AddLabel(UIKit::Node("Footer", card), Palette::TextSecondary, TextAnchor::MiddleLeft);
    renameButton = AddButton(
        "Rename", "Text", card,
        [this] {
            if (source.rename) editor.Start();
        },
        &renameText);
    renameText->SetText("Change name");
    // Tests whether a rename function was given; without one the button stays hidden.
    renameButton->SetActive(static_cast<bool>(source.rename));
    // The editor gets copies of the two functions, so source.localName can still be used for the
    // footer and the player's own row.
    editor.Build(card, {source.localName, source.rename, [this](bool editing) { ShowEditing(editing); }});
    // Fill comes first because Relayout chooses font sizes by measuring the names already stored
    // in the rows.
    Fill();
    Relayout();
}

// Runs after each change in the editor, key presses included, so repeated calls with the same
// value are normal.
void ServicesScreen::ShowEditing(bool editing) {
    // The gap keeps the state it had when the editor is closed, and the Fill below then decides on
    // it. The rename button comes back only if there is a rename function.
    for (SceneObject* o : {listHead, gap, empty->gameObject(), footer->gameObject(), renameButton})
        if (o) o->SetActive(!editing && (o != gap || gap->activeSelf()) && (o != renameButton || source.rename));
    if (tabBar) tabBar->SetActive(!editing);
    // Rows are only hidden here; the Fill at the end brings back those with data.
    for (RowView& r : rows)
        if (editing) r.object->SetActive(false);
    SetTitle(editing ? "Your name" : kind == ScreenKind::Leaderboards ? "Leaderboards" : "Achievements");
    // Also picks up a name that was just saved. It works because the editor clears its editing
    // flag before it calls here.
    if (!editing) Fill();
}

void ServicesScreen::Fill() {
    // A refresh during an edit would switch rows on under the editor. Nothing is lost, since
    // closing the editor fills the screen again.
    if (editor.editing()) return;
    // All rows go off first, so a list that is now shorter leaves no old lines behind.
    for (RowView& r : rows) r.object->SetActive(false);
    gap->SetActive(false);
    SetEmpty("");
    _footerText = "Signed in as " + DisplayText(source.localName ? source.localName() : "", 28);
    if (_smallFont > 0)
        UIKit::FitLabel(footer, _footerText, _smallFont, _footerWidth);
    else
        footer->SetText(_footerText);

    if (kind == ScreenKind::Achievements) {
        const auto& list = source.catalog->achievements;
        if (list.empty()) SetEmpty("No achievements");
        for (size_t i = 0; i < list.size() && i < rows.size(); ++i) {
            const AchievementInfo& a = list[i];
            // When the player has no record of this achievement, one made from just the id takes
            // its place, so the achievement still gets a row.
            AchievementRecord r =
                source.tables->Achievement(source.localPlayerId, a.id).value_or(AchievementRecord{a.id});
            std::string state = "Locked";
            Color stateColor = Palette::TextSecondary;
            // Unlocked wins over progress, and steps come before the percentage. 3 steps out of 10
            // read "3 / 10"; with no steps to show, a percent of 42.7 reads "42 %", as the cast
            // drops the fraction.
            if (r.unlocked) {
                state = "Unlocked";
                stateColor = Palette::Good;
            } else if (a.totalSteps > 0 && r.steps > 0) {
                state = std::to_string(r.steps) + " / " + std::to_string(a.totalSteps);
                stateColor = Palette::Accent;
            } else if (r.percent > 0) {
                state = std::to_string(static_cast<int>(r.percent)) + " %";
                stateColor = Palette::Accent;
            }
            ShowRow(rows[i], r.unlocked ? "\xF0\x9F\x8F\x85" : "\xF0\x9F\x94\x92", DisplayText(a.name, 34), state,
                    false, stateColor);
            if (Engine::Text* d = rows[i].detail) {
                rows[i].fullDetail = DisplayText(a.description, 60);
                if (_detailFont > 0)
                    UIKit::FitLabel(d, rows[i].fullDetail, _detailFont, _detailWidth);
                else
                    d->SetText(rows[i].fullDetail);
            }
        }
        return;
    }

    const auto& boards = source.catalog->leaderboards;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        bool on = i == tab;
        tabs[static_cast<size_t>(i)].fill->SetColor(on ? Palette::Accent : Color::clear());
        tabs[static_cast<size_t>(i)].text->SetColor(on ? kOnAccent : Palette::TextSecondary);
    }
    // This return has to come before the clamp: with no boards the upper bound would be -1, below
    // the lower one, which std::clamp does not allow.
    if (boards.empty()) {
        SetEmpty("No leaderboards");
        return;
    }
    // An index past the end falls back to the last board: 3 becomes 1 when there are two.
    tab = std::clamp(tab, 0, static_cast<int>(boards.size()) - 1);
    const std::string& id = boards[static_cast<size_t>(tab)].id;
    // Writing to rows[i] below relies on getting no more than kTopRows records back.
    std::vector<ScoreRecord> top = source.tables->TopScores(id, kTopRows);
    bool ownShown = false;
    for (size_t i = 0; i < top.size(); ++i) {
        // A score whose player can't be found still gets its row, under the name "?".
        std::optional<PlayerRecord> p = source.tables->FindPlayer(top[i].playerId);
        bool own = top[i].playerId == source.localPlayerId;
        ownShown = ownShown || own;
        ShowRow(rows[i], std::to_string(top[i].rank), DisplayText(p ? p->displayName : "?"), GroupDigits(top[i].value),
                own);
    }
    if (top.empty()) SetEmpty("No scores yet. Play a game to set one!");
    // The ninth row is for a player who has a score on this board but isn't among the best.
    // Someone ranked 57th appears in rows[8], below the gap, with rank 57.
    if (!ownShown)
        if (std::optional<ScoreRecord> mine = source.tables->PlayerScore(id, source.localPlayerId)) {
            gap->SetActive(true);
            ShowRow(rows[kTopRows], std::to_string(mine->rank), DisplayText(source.localName ? source.localName() : ""),
                    GroupDigits(mine->value), true);
        }
}

// Works down the card, with y as the top of the next free strip in pixels. It changes places,
// sizes and fitted text but shows or hides nothing, so it can also run while the editor is open.
void ServicesScreen::Relayout() {
    _w = Engine::Screen::width();
    _h = Engine::Screen::height();
    const float W = static_cast<float>(_w), H = static_cast<float>(_h);
    const float s = std::min(W, H);
    // The strip the platform holds at the top (an ad banner) takes its height from the card's
    // room, so the title and the close button stay in sight.
    _top = Engine::Screen::reservedTop();
    // Even sizes keep the centred card on whole pixels.
    const float cw = 2 * std::floor(std::min(560.0f, 0.9f * W) / 2);
    // In a window 700 high with a strip of 60, 0.92 * 640 is 588.8, which is rounded down to the
    // even 588.
    const float ch = 2 * std::floor(std::min(0.92f * (H - _top), 680.0f) / 2);
    // About half the strip, which centres the card in the room below it. A strip of 60 moves the
    // card down by 30, one of 50 by 24, as the result is kept even.
    const float down = 2 * std::floor(_top / 4);
    const float pad = std::max(12.0f, 0.035f * s);
    const float titleSize = UIKit::WholePixels(0.06f * s, 12), textSize = UIKit::WholePixels(0.035f * s, 12),
                smallSize = UIKit::WholePixels(0.025f * s, 12);

    UIKit::Place(card, UIKit::Anchor::Center, {cw, ch}, {0, -down});
    // 8 larger than the card and 6 lower, so it shows 4 pixels at either side and 10 below, and
    // nothing above.
    UIKit::Place(shadow, UIKit::Anchor::Center, {cw + 8, ch + 8}, {0, -6 - down});

    float y = pad;
    const float headH = titleSize * 1.5f;
    UIKit::PlaceTopLeft(icon, pad, y, headH, headH);
    icon->GetComponent<Engine::Text>()->SetFontSize(static_cast<int>(titleSize));
    // The width leaves out the icon, the close button, the outer padding and half a pad on either
    // side of the title.
    UIKit::PlaceTopLeft(title->gameObject(), pad + headH + pad * 0.5f, y, cw - 3 * pad - 2 * headH, headH);
    // Font and width must be stored before SetTitle, which fits the text only when the font is
    // above zero.
    _titleFont = static_cast<int>(titleSize);
    _titleWidth = cw - 3 * pad - 2 * headH;
    SetTitle(title->text());
    UIKit::PlaceTopLeft(close, cw - pad - headH, y, headH, headH);
    closeText->SetFontSize(static_cast<int>(titleSize));
    y += headH + pad * 0.75f;
    // The editor starts right under the title, in the place of the tab bar, which is hidden during
    // an edit.
    const float editorTop = y;

    if (tabBar && !tabs.empty()) {
        const float tabH = textSize * 2.0f;
        UIKit::PlaceTopLeft(tabBar, pad, y, cw - 2 * pad, tabH);
        const float inset = 3;
        const float tw = (cw - 2 * pad - 2 * inset) / static_cast<float>(tabs.size());
        // One size for every tab: the size at which the widest title fits.
        int tabFont = static_cast<int>(textSize);
        for (size_t i = 0; i < tabs.size(); ++i) {
            UIKit::PlaceTopLeft(tabs[i].object, inset + tw * static_cast<float>(i), inset, tw, tabH - 2 * inset);
            UIKit::FitLabel(tabs[i].text, DisplayText(source.catalog->leaderboards[i].title, 16),
                            static_cast<int>(textSize), tw - 12);
            tabFont = std::min(tabFont, tabs[i].text->fontSize());
        }
        // A second pass, because the smallest size is known only after each title has been
        // measured. If three titles fit at 20, 17 and 19, all of them are set at 17.
        for (size_t i = 0; i < tabs.size(); ++i)
            UIKit::FitLabel(tabs[i].text, DisplayText(source.catalog->leaderboards[i].title, 16), tabFont, tw - 12);
        y += tabH + pad * 0.6f;
    }

    const float footH = smallSize * 2.0f;
    const float listTop = y;
    const float listBottom = ch - pad - footH - pad * 0.5f;
    const float rankW = kind == ScreenKind::Leaderboards ? textSize * 2.6f : textSize * 1.8f;
    const float valueW = (cw - 2 * pad) * 0.32f;
    const float inner = cw - 2 * pad;
    const float headRowH = smallSize * 1.8f;
    UIKit::PlaceTopLeft(listHead, pad, y, inner, headRowH);
    // The same columns as in the rows below, whose nodes also start at pad and are inner wide.
    // Changing one set without the other puts the headings out of line.
    float hx[] = {pad * 0.5f, pad * 0.5f + rankW, inner - valueW - pad * 0.5f};
    float hw[] = {rankW, inner - rankW - valueW - pad, valueW};
    for (int i = 0; i < 3; ++i) {
        UIKit::PlaceTopLeft(headTexts[static_cast<size_t>(i)]->gameObject(), hx[i], 0, hw[i], headRowH);
        headTexts[static_cast<size_t>(i)]->SetFontSize(static_cast<int>(smallSize));
    }
    y += headRowH;

    // Ten slots on leaderboards: with 300 pixels of room and a textSize of 20, a row gets 30 and
    // not the 40 it would like. The max below avoids dividing by zero when there are no
    // achievements.
    const int slots =
        kind == ScreenKind::Leaderboards ? kTopRows + 2 : static_cast<int>(rows.size()); // the gap takes one
    // An achievement's row has a second line: what it asks for.
    const float rowH = std::min(textSize * (kind == ScreenKind::Achievements ? 3.0f : 2.0f),
                                (listBottom - y) / static_cast<float>(std::max(1, slots)));
    for (size_t i = 0; i < rows.size(); ++i) {
        float ry = y + rowH * static_cast<float>(i);
        // The gap takes the ninth slot and pushes the player's own row into the tenth. Both places
        // are reserved even when they stay hidden, so rows don't move when the tab changes.
        if (kind == ScreenKind::Leaderboards && static_cast<int>(i) == kTopRows) {
            UIKit::PlaceTopLeft(gap, pad, ry, inner, rowH);
            gap->GetComponent<Engine::Text>()->SetFontSize(static_cast<int>(textSize));
            ry += rowH;
        }
        RowView& r = rows[i];
        // One pixel is left free above and below, so the backgrounds of neighbouring rows don't
        // touch.
        UIKit::PlaceTopLeft(r.object, pad, ry + 1, inner, rowH - 2);
        UIKit::PlaceTopLeft(r.rank->gameObject(), pad * 0.5f, 0, rankW, rowH - 2);
        // An achievement's name and state share the upper line; what it asks for runs below both.
        const float lineH = r.detail ? (rowH - 2) * 0.56f : rowH - 2;
        UIKit::PlaceTopLeft(r.name->gameObject(), pad * 0.5f + rankW, 0, inner - rankW - valueW - pad, lineH);
        if (r.detail)
            UIKit::PlaceTopLeft(r.detail->gameObject(), pad * 0.5f + rankW, (rowH - 2) * 0.52f, inner - rankW - pad,
                                (rowH - 2) * 0.44f);
        UIKit::PlaceTopLeft(r.value->gameObject(), inner - valueW - pad * 0.5f, 0, valueW, lineH);
        // A 30-pixel line gives 16 on leaderboards; on achievements it gives 24, as far as
        // textSize allows. Below 12 the size is raised to 12.
        const int fs = static_cast<int>(std::min(textSize, (r.detail ? 0.8f : 0.55f) * lineH));
        for (Engine::Text* t : {r.rank, r.value}) t->SetFontSize(std::max(12, fs));
        // Rows of one screen have equal heights, so each pass stores the same values. They stay in
        // the members for ShowRow and Fill.
        _rowFont = std::max(12, fs);
        _nameWidth = inner - rankW - valueW - pad;
        _detailWidth = inner - rankW - pad;
        _detailFont = static_cast<int>(std::max(12.0f, std::min(smallSize, rowH * 0.28f)));
    }
    // One size for every row's name (and every line under it), the size the longest one fits.
    for (RowView& r : rows) {
        // Only achievements bring all names down to the smallest size found. On leaderboards
        // _rowFont stays as it is, and FitLabel deals with each long name by itself.
        const int size = UIKit::LargestFittingSize(r.fullName, _rowFont, _nameWidth, r.name->font());
        if (kind == ScreenKind::Achievements) _rowFont = std::min(_rowFont, size);
        if (r.detail)
            _detailFont = UIKit::LargestFittingSize(r.fullDetail, _detailFont, _detailWidth, r.detail->font());
    }
    // Needs the final sizes, so it can't be merged into the loop above. An achievement's state is
    // set again to match its name's size.
    for (RowView& r : rows) {
        if (r.detail) r.value->SetFontSize(_rowFont);
        UIKit::FitLabel(r.name, r.fullName, _rowFont, _nameWidth);
        if (r.detail) UIKit::FitLabel(r.detail, r.fullDetail, _detailFont, _detailWidth);
    }
    // Placed a little above the middle of the list's room.
    UIKit::PlaceTopLeft(empty->gameObject(), pad, listTop + (listBottom - listTop) * 0.4f, inner, textSize * 2);
    _emptyFont = static_cast<int>(textSize);
    _emptyWidth = inner;
    SetEmpty(empty->text());
    // The footer text gets what the rename button leaves, less half a pad between them.
    const float renameW = std::min(inner * 0.42f, smallSize * 11.0f);
    UIKit::PlaceTopLeft(footer->gameObject(), pad, ch - pad - footH, inner - renameW - pad * 0.5f, footH);
    _smallFont = static_cast<int>(smallSize);
    _footerWidth = inner - renameW - pad * 0.5f;
    UIKit::FitLabel(footer, _footerText, _smallFont, _footerWidth);
    UIKit::PlaceTopLeft(renameButton, cw - pad - renameW, ch - pad - footH, renameW, footH);
    renameText->SetFontSize(static_cast<int>(smallSize));
    // Laid out even while hidden, so Start has no layout to do. Its room runs down over the footer
    // and the rename button, which are hidden during an edit.
    editor.Layout(cw, editorTop, ch - pad, pad, textSize);
}

// Gives null for a null screen and for an object without a ServicesScreen, which both callers
// below test.
ServicesScreen* ScreenOf(SceneObject* screen) { return screen ? screen->GetComponent<ServicesScreen>() : nullptr; }

} // namespace

// The caller gets the root object and hands it back to RefreshScreen and ReadScreen, which find
// the component on it again.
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

// Does nothing for a null screen. During an edit the new records appear once the editor closes.
void RefreshScreen(SceneObject* screen) {
    if (ServicesScreen* s = ScreenOf(screen)) s->Fill();
}

// Reads back the texts as displayed, so a name shortened to fit comes back shortened. Without a
// screen the result is a default ScreenContents.
ScreenContents ReadScreen(SceneObject* screen) {
    ScreenContents c;
    ServicesScreen* s = ScreenOf(screen);
    if (!s) return c;
    c.title = s->title->text();
    c.editing = s->editor.editing();
    c.draft = s->editor.draft();
    c.hint = s->editor.hint();
    if (!s->tabs.empty()) c.tab = s->tabs[static_cast<size_t>(s->tab)].text->text();
    // Hidden rows are left out, so the list is empty during an edit. The player's own row, when it
    // is shown below the gap, comes last.
    for (const RowView& r : s->rows)
        if (r.object->activeSelf())
            c.rows.push_back(
                {r.rank->text(), r.name->text(), r.value->text(), r.own, r.detail ? r.detail->text() : ""});
    return c;
}

} // namespace Platform::GamesServices::detail
