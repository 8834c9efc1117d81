// Frame cost of a full board screen: 144 picture buttons with labels, a top bar with counters,
// a time bar and two sliders, drawn by the software renderer offscreen. Reports the process's
// resident memory as counters.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Input.h"

using namespace Engine;

namespace {

// Reads the second field of statm, the resident page count, and scales it by the page size: 25600
// pages of 4096 bytes give 100 MiB. If the file can't be opened or parsed, the result is 0, so a
// zero counter means "not measured".
double RssMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The first number is read only to reach the second. Both must convert, otherwise the
        // count is put back to 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Anchors are fractions of the parent and offsets are distances from those anchors. The top bar's
// anchors {0, 1} and {1, 1} with offsets {0, -64} and {0, 0} make a strip as wide as the parent
// and 64 high, hanging from its top edge.
SceneObject* Stretch(const char* name, SceneObject* parent, Vector2 amin, Vector2 amax, Vector2 omin, Vector2 omax) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->rectTransform().SetAnchors(amin, amax);
    o->rectTransform().SetOffsetMin(omin);
    o->rectTransform().SetOffsetMax(omax);
    return o;
}

// Builds the whole scene in its constructor and keeps raw, non-owning pointers to the parts the
// benchmarks touch. Members are destroyed in reverse order, so the window goes before the host;
// keep them declared this way round. The buttons are stored row by row, so row r, column c is at
// index r * 12 + c.
struct BoardScreen {
    std::unique_ptr<Host> host;
    std::unique_ptr<GameWindow> window;
    std::vector<Button*> buttons;
    Image* timeBar = nullptr;
    Text* score = nullptr;

    explicit BoardScreen(int w = 1280, int h = 720) {
        host = std::make_unique<Host>();
        ScreenOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        window = std::make_unique<GameWindow>(o);
        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<Canvas>();

        SceneObject* top = Stretch("Top", root, {0, 1}, {1, 1}, {0, -64}, {0, 0});
        top->AddComponent<Image>()->SetColor(Color(0.16f, 0.32f, 0.75f, 1));
        const char* labels[] = {"Score", "Level", "Shuffles"};
        for (int i = 0; i < 3; ++i) {
            // Each label takes a third of the bar, less 8 at either side. The float divisor
            // matters: with integers both fractions would round down.
            SceneObject* l = Stretch(labels[i], top, {i / 3.0f, 0}, {(i + 1) / 3.0f, 1}, {8, 0}, {-8, 0});
            Text* t = l->AddComponent<Text>();
            t->SetText(std::string(labels[i]) + " 12,340");
            t->SetFontSize(26);
            t->SetAlignment(TextAnchor::MiddleCenter);
            if (i == 0) score = t;
        }
        SceneObject* bar = Stretch("Time", root, {0, 0}, {1, 0}, {0, 0}, {0, 20});
        bar->AddComponent<Image>()->SetColor(Color(0.25f, 0.25f, 0.25f, 1));
        timeBar = Stretch("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
        timeBar->SetType(Image::Type::Filled);
        timeBar->SetColor(Color(1, 0.6f, 0, 1));
        for (int i = 0; i < 2; ++i) {
            // The sliders span 0.05 to 0.45 and 0.55 to 0.95 of the width, from 28 to 40 up, clear
            // of the time bar's 20.
            SceneObject* s = Stretch("Slider", root, {0.05f + i * 0.5f, 0}, {0.45f + i * 0.5f, 0}, {0, 28}, {0, 40});
            s->AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.3f, 1));
            SceneObject* f = Stretch("Fill", s, {0, 0}, {1, 1}, {0, 0}, {0, 0});
            f->AddComponent<Image>()->SetColor(Color(0.3f, 0.8f, 0.3f, 1));
            Slider* slider = s->AddComponent<Slider>();
            slider->SetFillRect(f);
            slider->SetValue(0.4f);
        }

        SpritePtr bg = Sprite::Draw(
            96, 96,
            [](Pixmap& p) {
                p.FillRoundedRect(0, 0, 96, 96, 14, Color(0.7f, 0.62f, 0.45f, 1));
                p.FillRoundedRect(4, 4, 88, 88, 10, Color(0.96f, 0.92f, 0.82f, 1));
            },
            "bg");
        const char* pictures[] = {"\xF0\x9F\x8D\x8E", "\xF0\x9F\x8D\x8B", "\xF0\x9F\x8D\x87", "\xF0\x9F\x8D\x89",
                                  "\xF0\x9F\x8D\x92", "\xF0\x9F\xA5\x9D", "\xF0\x9F\x8D\x91", "\xF0\x9F\x8D\x8D",
                                  "\xF0\x9F\xA5\xA5", "\xF0\x9F\x8D\x93", "\xF0\x9F\x8D\x8C", "\xF0\x9F\x8D\x90"};
        // Leaves a gap of 10 above the sliders, which end at 40, and below the top bar, which is
        // 64 high.
        SceneObject* board = Stretch("Board", root, {0, 0}, {1, 1}, {10, 50}, {-10, -74});
        const int n = 12;
        const float cell = 50;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                SceneObject* t = SceneObject::Create("Cell", board);
                t->rectTransform().SetSizeDelta({cell - 2, cell - 2});
                // Cell centres run from -275 to 275 on both axes, symmetric about zero: column 0
                // gives -300 + 25 and column 11 gives -300 + 575.
                t->rectTransform().SetAnchoredPosition(
                    {-n * cell / 2 + cell * (c + 0.5f), -n * cell / 2 + cell * (r + 0.5f)});
                t->AddComponent<Image>()->SetSprite(bg);
                buttons.push_back(t->AddComponent<Button>());
                Image* icon = Stretch("Icon", t, {0, 0}, {1, 1}, {5, 5}, {-5, -5})->AddComponent<Image>();
                // With 12 columns the index comes down to c, so a column repeats one picture and
                // the board shows 12 different ones.
                icon->SetSprite(Fonts::EmojiSprite(pictures[(r * n + c) % 12]));
                icon->SetPreserveAspect(true);
                Text* label = Stretch("Label", t, {0, 0}, {1, 0}, {0, 0}, {0, 14})->AddComponent<Text>();
                // Every cell has its own number, 0 to 143, so the labels are 144 different
                // strings.
                label->SetText(std::to_string(r * n + c));
                label->SetFontSize(11);
                label->SetAlignment(TextAnchor::LowerRight);
                label->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
            }
        // Runs before any caller's timing loop, which keeps these first-use costs out of the
        // figures.
        host->Run(2); // textures uploaded, fonts opened
    }
};

void BM_BoardFrame(benchmark::State& state) {
    BoardScreen s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Drives both changes: the score cycles through 1000 to 1499 and repeats after 500 frames,
    // while the bar climbs from 0 to 0.99 every 100.
    int frame = 0;
    for (auto _ : state) {
        // Changing counters as in play: new text every frame for the score, a moving bar.
        s.score->SetText("Score " + std::to_string(1000 + frame % 500));
        s.timeBar->SetFillAmount((frame % 100) / 100.0f);
        s.host->Step();
        ++frame;
    }
    // Read while the screen is still alive. The figure covers the whole process, including
    // whatever earlier benchmarks in the same run left resident.
    state.counters["rss_MiB"] = RssMiB();
    state.counters["cached_strings"] = static_cast<double>(Fonts::cachedStrings());
}
// Landscape and portrait. Wall time is used because the default, the main thread's CPU time, would
// miss waiting and work on other threads.
BENCHMARK(BM_BoardFrame)->Args({1280, 720})->Args({720, 1280})->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: an empty screen cleared and presented at the same size, offscreen (arg 0) and in a
// real window (arg 1, when a display can show one: presenting is what a window pays for).
void BM_EmptyFrame(benchmark::State& state) {
    const bool windowed = state.range(0) == 1;
    std::string why;
    if (windowed && !GameWindow::FindDisplay(why)) {
        // SkipWithError doesn't leave the function, so the return is needed to avoid opening a
        // window.
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    auto host = std::make_unique<Host>();
    ScreenOptions o;
    o.headless = !windowed;
    auto window = std::make_unique<GameWindow>(o);
    Renderer& r = window->renderer();
    for (auto _ : state) {
        host->Step();
        r.Clear(Color(0.1f, 0.1f, 0.12f, 1));
        r.Present();
    }
    state.SetLabel(windowed ? "window" : "offscreen");
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayoutPass(benchmark::State& state) {
    BoardScreen s;
    for (auto _ : state) Layout::Run();
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_TouchHitTest(benchmark::State& state) {
    BoardScreen s;
    // Button 77 is row 6, column 5, next to the middle of the board. The point is worked out once,
    // so only the hit test is timed.
    Vector2 p = Layout::WorldPosition(s.buttons[77]->gameObject());
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::HitTest(p));
}
BENCHMARK(BM_TouchHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
