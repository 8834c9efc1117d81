#pragma once
// What the dialog's state, building and layout files share: small helpers and the order of the
// style tabs and mode segments.

#include "Engine/Runtime/SceneObject.h"
#include "Engine/Screen/Button.h"
#include "Game/Level/GameMode.h"
#include "Game/Level/GameStyle.h"

namespace DialogUIParts {
inline constexpr GameStyle kStyles[] = {GameStyle::PCClassic, GameStyle::Timing, GameStyle::Quest};
inline constexpr GameMode kModes[] = {GameMode::Easy, GameMode::Normal, GameMode::Hard, GameMode::Hardcore};

inline void SetShown(const Engine::Ref<Engine::Button>& b, bool on) {
    if (Engine::Button* p = b.get()) p->gameObject()->SetActive(on);
}

inline void SetShown(const Engine::Ref<Engine::SceneObject>& o, bool on) {
    if (Engine::SceneObject* p = o.get()) p->SetActive(on);
}

inline void SetTouchable(const Engine::Ref<Engine::Button>& b, bool on) {
    if (Engine::Button* p = b.get()) p->SetInteractable(on);
}

// One of count equal segments side by side, 3 px apart.
inline void PlaceSegment(Engine::SceneObject* o, int index, int count) {
    Engine::RectTransform& t = o->rectTransform();
    t.SetAnchors({static_cast<float>(index) / count, 0}, {static_cast<float>(index + 1) / count, 1});
    t.SetPivot({0.5f, 0.5f});
    t.SetOffsetMin({3, 3});
    t.SetOffsetMax({-3, -3});
}
} // namespace DialogUIParts
