#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Game/Common/EventDefines.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/DialogUIObjects.h"
#include "Game/UI/DialogUIParts.h"
#include "Game/UI/Look.h"
#include "Game/UI/RandomChar.h"
#include "Game/UI/UIButtonEvent.h"

// The building of the dialog's widget tree: the card with its main content, its button column
// and the reward offer, each widget wired to its touch event. Sizes are set by the layout.

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using namespace DialogUIParts;
namespace UIKit = Engine::UIKit;

namespace {
// The names on the tabs; the stored keys keep the enumeration's names.
const char* StyleLabel(GameStyle s) {
    switch (s) {
    case GameStyle::Timing: return "Timing";
    case GameStyle::Quest: return "Quest";
    default: return "Classic";
    }
}

// A segmented control: a raised track with equal segments side by side.
SceneObject* SegmentRow(SceneObject* row) {
    UIKit::AddRounded(row, Look::Hex(0x1B2033), 12);
    return row;
}
} // namespace

Engine::Text* DialogUI::Label(SceneObject* parent, const std::string& name, const std::string& text, Size size,
                              Color color, TextAnchor align, float width) {
    SceneObject* o = UIKit::Node(name, parent);
    UIKit::Fill(o);
    Engine::Text* t = UIKit::AddLabel(o, text, 16, color, align);
    _texts.push_back({t, size, width});
    return t;
}

SceneObject* DialogUI::Row(const std::string& name, SceneObject* parent, float height) {
    SceneObject* o = UIKit::Node(name, parent);
    _rows.push_back({o, height});
    return o;
}

Engine::PushButton* DialogUI::MakeButton(const std::string& name, SceneObject* parent, const std::string& label,
                                         const char* eventName, bool primary) {
    Engine::PushButton* pb =
        Engine::PushButton::Create(name, parent, label, primary ? Look::Primary() : Look::Secondary(), 12);
    auto* ev = pb->gameObject()->AddComponent<UIButtonEvent>();
    ev->eventName = eventName;
    _pushButtons.push_back(pb);
    if (pb->label()) _texts.push_back({pb->label(), Size::Button, 0.9f});
    _rows.push_back({pb->gameObject(), 0.085f});
    return pb;
}

void DialogUI::BuildMain(SceneObject* content) {
    SceneObject* titleRow = Row("Title", content, 0.085f);
    views.title = Label(titleRow, "Text", "velk", Size::Title, Look::Text, TextAnchor::MiddleCenter, 1.0f);
    // A tile picture beside the title, changing now and then.
    SceneObject* picture = UIKit::Node("RandomChar", titleRow);
    Engine::Image* image = picture->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetSprite(Engine::Fonts::EmojiSprite("\xF0\x9F\x8D\x8E"));
    picture->AddComponent<RandomChar>();
    _titlePicture = picture;
    // The summary panels: the last play (its notice, style and mode, rounds), or a note for a
    // new game or a pause. The last play and the new-game note are of one height, so the main
    // dialog keeps its size whichever the style shows.
    SceneObject* summary = UIKit::Node("Summary", content);
    summary->AddComponent<Engine::VerticalList>();
    _summary = summary;
    DialogUIObjects* o = gameObject()->AddComponent<DialogUIObjects>();
    objects = o;
    SceneObject* finished = Row("FinishedGameBox", summary, 0.045f);
    UIKit::AddRounded(finished, Look::Hex(0x1B2033), 10);
    o->finishedGameBox = finished;
    struct Part {
        const char* name;
        float from, to;
        Engine::Ref<SceneObject>* slot;
        Size size;
        Color color;
    };
    const Part parts[] = {{"NoticeState", 0.0f, 0.3f, &o->gameUITexts.noticeState, Size::Small, Look::Accent},
                          {"Mode", 0.3f, 0.64f, &o->gameUITexts.mode, Size::Small, Look::Text},
                          {"Level", 0.64f, 1.0f, &o->gameUITexts.level, Size::Small, Look::TextSecondary}};
    for (const Part& part : parts) {
        SceneObject* box = UIKit::Node(part.name, finished);
        UIKit::Stretch(box, {part.from, 0}, {part.to, 1});
        Engine::Text* t = Label(box, "Value", "", part.size, part.color, TextAnchor::MiddleCenter, part.to - part.from);
        if (part.slot == &o->gameUITexts.noticeState) _boldTexts.push_back(t);
        *part.slot = box;
    }
    SceneObject* newBox = Row("NewGameBox", summary, 0.045f);
    Label(newBox, "Text", "Join matching tiles with at most two turns", Size::Small, Look::TextSecondary,
          TextAnchor::MiddleCenter, 1.0f);
    o->newGameBox = newBox;
    SceneObject* pauseBox = Row("PauseGameBox", summary, 0.045f);
    Label(pauseBox, "Text", "The clock stops until you come back", Size::Small, Look::TextSecondary,
          TextAnchor::MiddleCenter, 1.0f);
    o->pauseGameBox = pauseBox;
    newBox->SetActive(false);
    pauseBox->SetActive(false);

    SceneObject* factsRow = Row("Facts", content, 0.04f);
    _factsRow = factsRow;
    views.facts = Label(factsRow, "Text", "", Size::Small, Look::TextSecondary, TextAnchor::MiddleCenter, 1.0f);

    // Style tabs.
    SceneObject* styles = SegmentRow(Row("Styles", content, 0.07f));
    _stylesRow = styles;
    UISpriteState* tabs[] = {&classicTab, &timingTab, &questTab};
    for (int i = 0; i < 3; ++i) {
        const GameStyle style = kStyles[i];
        Engine::PushButton* pb = Engine::PushButton::Create(std::string(StyleLabel(style)) + "Tab", styles,
                                                            StyleLabel(style), Look::Segment(), 10);
        PlaceSegment(pb->gameObject(), i, 3);
        // The face shows one of two pictures: clear (not selected) or accent-filled (selected).
        pb->SetColors({Color::white(), Color(0.9f, 0.9f, 0.9f, 1), Color::white(), Look::Text, Look::DisabledText});
        tabs[i]->on = UIKit::RoundedSprite(10, Color(1, 1, 1, 0));
        tabs[i]->off = UIKit::RoundedSprite(10, Look::Accent);
        tabs[i]->state = pb->face();
        auto* ev = pb->gameObject()->AddComponent<StyleUIButtonEvent>();
        ev->eventName = EventDefines::DidTouchStyleGame;
        ev->style = style;
        buttons.Style(style) = pb->button();
        _pushButtons.push_back(pb);
        _texts.push_back({pb->label(), Size::Button, 0.3f});
    }

    // Mode segments: the selected one shows its "Focus" fill and takes no touch.
    SceneObject* modes = SegmentRow(Row("Modes", content, 0.065f));
    _modesRow = modes;
    for (int i = 0; i < 4; ++i) {
        const GameMode mode = kModes[i];
        Engine::PushButton* pb = Engine::PushButton::Create(ToString(mode), modes, ToString(mode), Look::Segment(), 10);
        pb->showsDisabledLook = false;
        PlaceSegment(pb->gameObject(), i, 4);
        SceneObject* focus = UIKit::Node("Focus", pb->gameObject());
        UIKit::Fill(focus);
        UIKit::AddRounded(focus, Look::Accent, 10);
        focus->SetSiblingIndex(0);
        focus->SetActive(false);
        auto* ev = pb->gameObject()->AddComponent<ModeUIButtonEvent>();
        ev->eventName = EventDefines::DidTouchModeGame;
        ev->mode = mode;
        buttons.Mode(mode) = pb->button();
        _pushButtons.push_back(pb);
        _texts.push_back({pb->label(), Size::Small, 0.23f});
    }

    // Score, best score and level, side by side.
    SceneObject* stats = Row("Stats", content, 0.1f);
    const char* captions[] = {"Score", "Best", "Level"};
    Engine::Ref<Engine::Text>* values[] = {&views.score, &views.bestScore, &views.levels};
    for (int i = 0; i < 3; ++i) {
        SceneObject* cell = UIKit::Node(captions[i], stats);
        PlaceSegment(cell, i, 3);
        // The value is the cell's first child, so the cell is also the summary's label.
        SceneObject* val = UIKit::Node("Value", cell);
        if (i == 0) {
            // A best score just set is marked "New".
            SceneObject* mark = UIKit::Node("New", cell);
            UIKit::Stretch(mark, {0.78f, 0.55f}, {1, 1});
            _texts.push_back({UIKit::AddLabel(mark, "", 12, Look::Good, TextAnchor::MiddleLeft), Size::Small, 0.12f});
            o->gameUITexts.score = cell;
        } else if (i == 1)
            o->gameUITexts.bestScore = cell;
        SceneObject* cap = UIKit::Node("Caption", cell);
        UIKit::Stretch(cap, {0, 0.55f}, {1, 1});
        Engine::Text* c = UIKit::AddLabel(cap, captions[i], 12, Look::TextSecondary, TextAnchor::MiddleCenter);
        _texts.push_back({c, Size::Small, 0.3f});
        UIKit::Stretch(val, {0, 0}, {1, 0.6f});
        Engine::Text* v = UIKit::AddLabel(val, "0", 16, Look::Text, TextAnchor::MiddleCenter);
        _texts.push_back({v, Size::Counter, 0.3f});
        *values[i] = v;
    }

    // Progress through the level list.
    SceneObject* levelBar = Row("LevelBar", content, 0.014f);
    levelBar->AddComponent<Engine::Image>()->SetColor(Look::Track);
    SceneObject* levelFill = UIKit::Node("Fill", levelBar);
    levelFill->AddComponent<Engine::Image>()->SetColor(Look::Accent);
    levelFill->rectTransform().SetOffsetMin({0, 0});
    levelFill->rectTransform().SetOffsetMax({0, 0});
    auto* lb = levelBar->AddComponent<Engine::Slider>();
    lb->SetFillRect(levelFill);
    views.levelBar = lb;

    // Pictures beyond the base set: a caption, a thin bar and the count.
    SceneObject* extend = Row("Extend", content, 0.04f);
    Engine::Button* extendButton = extend->AddComponent<Engine::Button>();
    extendButton->SetTransition(Engine::Button::Transition::None);
    extendButton->SetInteractable(false);
    buttons.extendButton = extendButton;
    SceneObject* extCap = UIKit::Node("Caption", extend);
    UIKit::Stretch(extCap, {0, 0}, {0.42f, 1});
    _texts.push_back(
        {UIKit::AddLabel(extCap, "New pictures", 12, Look::TextSecondary, TextAnchor::MiddleLeft), Size::Small, 0.4f});
    SceneObject* extBar = UIKit::Node("Bar", extend);
    UIKit::Stretch(extBar, {0.44f, 0.38f}, {0.8f, 0.62f});
    extBar->AddComponent<Engine::Image>()->SetColor(Look::Track);
    SceneObject* extFill = UIKit::Node("Fill", extBar);
    extFill->AddComponent<Engine::Image>()->SetColor(Look::Good);
    extFill->rectTransform().SetOffsetMin({0, 0});
    extFill->rectTransform().SetOffsetMax({0, 0});
    auto* eb = extBar->AddComponent<Engine::Slider>();
    eb->SetFillRect(extFill);
    views.extendBar = eb;
    SceneObject* extText = UIKit::Node("Count", extend);
    UIKit::Stretch(extText, {0.82f, 0}, {1, 1});
    Engine::Text* et = UIKit::AddLabel(extText, "00/00", 12, Look::TextSecondary, TextAnchor::MiddleRight);
    _texts.push_back({et, Size::Small, 0.18f});
    views.extendText = et;

    // The leaderboard list: a caption and five rows, each hidden until filled.
    SceneObject* list = UIKit::Node("Leaderboard", content);
    _list = list;
    auto* vl = list->AddComponent<Engine::VerticalList>();
    vl->spacing = 2;
    SceneObject* head = Row("Header", list, 0.036f);
    _texts.push_back(
        {UIKit::AddLabel(head, "Top scores", 12, Look::TextSecondary, TextAnchor::MiddleLeft), Size::Small, 1.0f});
    for (int i = 0; i < 5; ++i) {
        // Each row has a slot of its own that keeps its room while the row is hidden.
        SceneObject* slot = Row("Slot" + std::to_string(i + 1), list, 0.036f);
        if (i == 0) {
            Engine::Text* empty =
                Label(slot, "Empty", "No scores yet", Size::Small, Look::TextSecondary, TextAnchor::MiddleCenter, 1.0f);
            _listEmpty = empty;
        }
        SceneObject* row = UIKit::Node("Row" + std::to_string(i + 1), slot);
        UIKit::Fill(row);
        UIKit::AddRounded(row, Look::Hex(0x1B2033), 8);
        SceneObject* rank = UIKit::Node("Rank", row);
        UIKit::Stretch(rank, {0, 0}, {0.12f, 1});
        _texts.push_back({UIKit::AddLabel(rank, std::to_string(i + 1), 12, Look::Accent), Size::Small, 0.12f});
        SceneObject* name = UIKit::Node("Name", row);
        UIKit::Stretch(name, {0.12f, 0}, {0.66f, 1});
        _texts.push_back({UIKit::AddLabel(name, "", 12, Look::Text, TextAnchor::MiddleLeft), Size::Small, 0.54f});
        SceneObject* score = UIKit::Node("Score", row);
        UIKit::Stretch(score, {0.66f, 0}, {1, 1}, {0, 0, 10, 0});
        _texts.push_back({UIKit::AddLabel(score, "", 12, Look::Text, TextAnchor::MiddleRight), Size::Small, 0.32f});
        views.listHighScore.push_back(row);
        row->SetActive(false);
    }
}

void DialogUI::BuildButtons(SceneObject* column) {
    // Continue has a slot that keeps its room: without a game to continue it says so, and the
    // buttons below stay where they are as the player switches styles.
    SceneObject* slot = Row("ContinueSlot", column, 0.085f);
    _continueSlot = slot;
    Engine::Text* note = Label(slot, "Note", "No game to continue in this style", Size::Small, Look::TextSecondary,
                               TextAnchor::MiddleCenter, 1.0f);
    _continueNote = note;
    Engine::PushButton* cont = MakeButton("Continue", slot, "Continue", EventDefines::DidTouchContinueGame, true);
    _rows.pop_back(); // sized by its slot
    UIKit::Fill(cont->gameObject());
    buttons.playGame = cont->button();
    buttons.resumeGame = MakeButton("Resume", column, "Resume", EventDefines::DidTouchResumeGame, true)->button();
    buttons.nextLevel = MakeButton("NextLevel", column, "Next level", EventDefines::DidTouchNextLevel, true)->button();
    buttons.retryGame = MakeButton("Retry", column, "Retry level", EventDefines::DidTouchRetryGame, true)->button();
    buttons.newGame = MakeButton("NewGame", column, "New game", EventDefines::DidTouchNewGame, false)->button();
    buttons.exitGame = MakeButton("Exit", column, "Exit to menu", EventDefines::DidTouchQuitGame, false)->button();

    // Round icon buttons: music, sound, leaderboard, achievements.
    SceneObject* icons = Row("Icons", column, 0.085f);
    _iconRow = icons;
    struct IconButton {
        const char* name;
        Engine::SpritePtr icon;
        const char* eventName;
        UISpriteState* state;
        Engine::Ref<Engine::Button>* slot;
    };
    IconButton iconButtons[] = {
        {"Music", Look::MusicIcon(), EventDefines::DidTouchToggleMusic, &music, &buttons.toggleMusic},
        {"Sound", Look::SoundIcon(), EventDefines::DidTouchToggleSound, &sound, &buttons.toggleSound},
        {"Leaderboard", Look::TrophyIcon(), EventDefines::DidTouchShowLeaderboard, nullptr, &buttons.showLeaderboard},
        {"Achievements", Look::MedalIcon(), EventDefines::DidTouchShowAchievements, nullptr, &buttons.showAchievements},
        {"Login", Look::PlayerIcon(), EventDefines::DidTouchLoginLeaderboard, nullptr, &buttons.loginLeaderboard},
    };
    for (IconButton& entry : iconButtons) {
        Engine::PushButton* pb = Engine::PushButton::Create(entry.name, icons, "", Look::Secondary(), 32, entry.icon);
        auto* ev = pb->gameObject()->AddComponent<UIButtonEvent>();
        ev->eventName = entry.eventName;
        *entry.slot = pb->button();
        _pushButtons.push_back(pb);
        _iconButtons.push_back(pb->gameObject());
        // Shown once the games service says the player is signed out (ShowLeaderboard).
        if (entry.slot == &buttons.loginLeaderboard) pb->gameObject()->SetActive(false);
        if (Engine::Image* icon = pb->icon()) {
            UIKit::Stretch(icon->gameObject(), {0.22f, 0.22f}, {0.78f, 0.78f});
        }
        if (entry.state) {
            // On: the picture as it is; off: the same picture, dimmed, under a red slash (the mask).
            entry.state->state = pb->icon();
            entry.state->on = entry.icon;
            entry.state->off = entry.icon;
            SceneObject* slash = UIKit::Node("Slash", pb->gameObject());
            UIKit::Fill(slash, UIKit::Insets::All(6));
            slash->AddComponent<Engine::Image>()->SetSprite(Look::SlashIcon());
            auto* mask = slash->AddComponent<Engine::Mask>();
            mask->SetShowMaskGraphic(false);
            entry.state->mask = mask;
        }
    }
}

void DialogUI::BuildReward(SceneObject* content) {
    SceneObject* titleRow = Row("Title", content, 0.085f);
    _offerTitle = Label(titleRow, "Text", "Time is up", Size::Title, Look::Bad, TextAnchor::MiddleCenter, 1.0f);
    SceneObject* text = Row("Offer", content, 0.11f);
    Engine::Text* t = Label(text, "Text", "", Size::Button, Look::Text, TextAnchor::MiddleCenter, 1.0f);
    t->SetHorizontalOverflow(Engine::Text::HorizontalOverflow::Wrap);
    _offerText = t;
    buttons.watchReward = MakeButton("Watch", content, "Watch video", EventDefines::ShowRewardVideo, true)->button();
    // Why the watch button waits (an ad closed early, the next one still loading).
    SceneObject* noteRow = Row("Note", content, 0.04f);
    _offerNote = Label(noteRow, "Text", "", Size::Small, Look::TextSecondary, TextAnchor::MiddleCenter, 1.0f);
    buttons.declineReward =
        MakeButton("Decline", content, "No thanks", EventDefines::CloseRewardVideo, false)->button();
    SetOffer(OfferKind::TimeOut);
}

DialogUI* DialogUI::Build(SceneObject* canvas) {
    // The behaviour sits on an object that stays active, so that it keeps its layout and its
    // close routine while the dialog itself is hidden.
    SceneObject* holder = UIKit::Node("DialogUI", canvas);
    UIKit::Fill(holder);
    DialogUI* ui = holder->AddComponent<DialogUI>();
    SceneObject* root = UIKit::Node("Dialog", holder);
    UIKit::Fill(root);
    ui->dialogRoot = root;

    // Dimmed backdrop that takes every touch outside the card.
    SceneObject* backdrop = UIKit::Node("Backdrop", root);
    UIKit::Fill(backdrop);
    // It takes every touch; the board below is dimmed by the play screen (a full-screen blend every
    // frame would cost the software renderer most of its time while the demonstration board moves).
    Engine::Image* dim = backdrop->AddComponent<Engine::Image>();
    dim->SetColor(Engine::Color(0, 0, 0, 0));
    dim->SetRaycastTarget(true);
    ui->_backdrop = backdrop;

    // Fit scales the card down when a small window cannot hold it; Pop carries the animator, so
    // the shadow opens and closes with the card.
    SceneObject* fit = UIKit::Node("Fit", root);
    UIKit::Place(fit, UIKit::Anchor::Center, {0, 0});
    ui->_fit = fit;
    SceneObject* pop = UIKit::Node("Pop", fit);
    UIKit::Place(pop, UIKit::Anchor::Center, {0, 0});
    SceneObject* shadow = UIKit::Node("Shadow", pop);
    ui->_shadow = shadow;
    shadow->AddComponent<Engine::Image>()->SetType(Engine::Image::Type::Sliced);
    SceneObject* card = UIKit::Node("Card", pop);
    UIKit::Place(card, UIKit::Anchor::Center, {560, 400});
    ui->_card = card;
    // Opaque, so its middle is copied rather than blended.
    UIKit::AddRounded(card, Engine::Color(Look::Surface.r, Look::Surface.g, Look::Surface.b, 1), 16)
        ->SetRaycastTarget(true);
    card->AddComponent<Engine::VerticalList>();

    Engine::Animator* animator = pop->AddComponent<Engine::Animator>();
    animator->AddState("Idle", Engine::AnimationClip{{{0, {1, 1}, 1}}, true, ""});
    // Ease-out from 0.9 and transparent, 0.2 s; closing runs it backwards.
    animator->AddState("Open", Engine::AnimationClip{{{0, {0.9f, 0.9f}, 0},
                                                      {0.05f, {0.958f, 0.958f}, 0.58f},
                                                      {0.1f, {0.988f, 0.988f}, 0.875f},
                                                      {0.2f, {1, 1}, 1}},
                                                     true,
                                                     ""});
    animator->AddState("Close", Engine::AnimationClip{{{0, {1, 1}, 1},
                                                       {0.1f, {0.988f, 0.988f}, 0.875f},
                                                       {0.15f, {0.958f, 0.958f}, 0.58f},
                                                       {0.2f, {0.9f, 0.9f}, 0}},
                                                      true,
                                                      ""});
    for (const char* t : {"Idle", "Open", "Close"}) animator->AddTrigger(t, t);
    animator->SetDefaultState("Idle");
    ui->_animator = animator;

    SceneObject* main = UIKit::Node("MainContent", card);
    main->AddComponent<Engine::VerticalList>();
    ui->mainContent = main;
    ui->BuildMain(main);
    SceneObject* mainButtons = UIKit::Node("MainButtons", card);
    mainButtons->AddComponent<Engine::VerticalList>();
    ui->mainButtons = mainButtons;
    ui->BuildButtons(mainButtons);
    SceneObject* reward = UIKit::Node("RewardContent", card);
    reward->AddComponent<Engine::VerticalList>();
    ui->rewardContent = reward;
    ui->BuildReward(reward);
    // The summary panels' buttons are the dialog's own; the dialog's shape has the last word on
    // the ones both show and hide.
    GameUIButton& g = ui->objects->gameUIButtons;
    const UIButton& b = ui->buttons;
    g.newGame = b.newGame;
    g.continuteGame = b.playGame;
    g.retryGame = b.retryGame;
    g.nextGame = b.nextLevel;
    g.quitGame = b.exitGame;
    g.resume = b.resumeGame;
    g.toggleSound = b.toggleSound;
    g.toggleMusic = b.toggleMusic;
    g.loginLeaderboard = b.loginLeaderboard;
    g.showAchievements = b.showAchievements;
    g.showLeaderboard = b.showLeaderboard;
    g.classic = b.classic;
    g.timing = b.timing;
    g.quest = b.quest;
    g.easy = b.easy;
    g.normal = b.normal;
    g.hard = b.hard;
    g.hardcore = b.hardcore;
    ui->objects->blackBG = dim;
    ui->objects->gameUITexts.gameTitle = ui->views.title->gameObject()->parent();
    reward->SetActive(false);
    ui->Relayout();
    root->SetActive(false);
    return ui;
}
