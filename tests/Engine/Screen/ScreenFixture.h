#pragma once
// The test world's window with a canvas, and small builders for screen elements.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Runtime/Engine.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/GameWindow.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Screen.h"
#include "ScreenTestUtil.h"
#include "Support/World.h"

namespace ScreenTest {

class ScreenFixture : public Support::WindowTest {
protected:
    // The test world with a black window of this size and a canvas on it.
    void Open(int w, int h) {
        Support::StoreTest::SetUp();
        screenOptions.clearColor = Engine::Color::black();
        OpenWindow(w, h);
        canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    void SetUp() override { Open(1280, 720); }

    // A rectangle under parent with anchors, pivot, offsets (min, max).
    Engine::SceneObject* MakeRect(const char* name, Engine::SceneObject* parent, Engine::Vector2 amin,
                                  Engine::Vector2 amax, Engine::Vector2 omin, Engine::Vector2 omax,
                                  Engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto* o = Engine::SceneObject::Create(name, parent);
        auto& t = o->rectTransform();
        t.SetAnchors(amin, amax);
        t.SetPivot(pivot);
        t.SetOffsetMin(omin);
        t.SetOffsetMax(omax);
        return o;
    }
    // A centred box of the given size at an offset from the parent's centre.
    Engine::SceneObject* Box(const char* name, Engine::SceneObject* parent, Engine::Vector2 pos, Engine::Vector2 size) {
        auto* o = Engine::SceneObject::Create(name, parent);
        o->rectTransform().SetSizeDelta(size);
        o->rectTransform().SetAnchoredPosition(pos);
        return o;
    }
    Engine::Image* Paint(Engine::SceneObject* o, Engine::Color c) {
        auto* img = o->AddComponent<Engine::Image>();
        img->SetColor(c);
        return img;
    }
    SurfacePixels Frame() {
        host->Step();
        return SurfacePixels{window->ReadFrame()};
    }

    Engine::SceneObject* canvas = nullptr;
};

} // namespace ScreenTest
