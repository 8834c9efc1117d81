#include "Game/UI/UIButtonEvent.h"

#include "ZFramework/Implement/ZF.h"

void UIButtonEvent::Start() {
    _button = GetComponent<Engine::Button>();
    _animator = GetComponent<Engine::Animator>();
    if (Engine::Button* b = _button.get()) _listener = b->onClick().AddListener([this] { OnClick(); });
}

void UIButtonEvent::OnClick() {
    if (Engine::Animator* a = _animator.get())
        if (!a->GetCurrentAnimatorStateInfo(0).IsName("Pressed")) a->SetTrigger("Pressed");
    // Each press raises its own event, so two quick presses raise it twice.
    Invoke([this] { OnTouch(); }, TouchDelay);
}

void UIButtonEvent::OnTouch() { ZF::GE()->RaiseEvent(eventName, this, {}); }
