#pragma once
// The name editor of the leaderboards screen: a field, an on-screen keyboard (ten keys to a row,
// then shift, space and backspace), Cancel and Save. Text typed on the real keyboard goes into
// the field too: Backspace takes one character back, Enter saves.
#include <functional>
#include <string>
#include <vector>

#include "Engine/Runtime/SceneObject.h"
#include "Engine/Screen/Graphic.h"

namespace Platform::GamesServices::detail {

class NameEditor {
public:
    struct Hands {
        std::function<std::string()> currentName;
        // True when the name was taken.
        std::function<bool(const std::string&)> save;
        // After every change of what the editor shows; editing tells whether it is up.
        std::function<void(bool editing)> shown;
    };

    // Builds the editor over the whole card, hidden.
    void Build(Engine::SceneObject* card, Hands hands);
    void Start();
    void Stop();
    // Takes what was typed on the keyboard this frame (while editing).
    void TakeTypedText();
    // The card's width, the room from top to bottom (pixels down from the card's top edge), the
    // padding and the text size.
    void Layout(float cardWidth, float top, float bottom, float pad, float textSize);

    bool editing() const { return _editing; }
    const std::string& draft() const { return _draft; }
    std::string hint() const { return _hint ? _hint->text() : ""; }

private:
    struct Key {
        Engine::SceneObject* object = nullptr;
        Engine::Text* text = nullptr;
        std::string key; // a character, or "shift", "back", "space"
    };

    void Type(const std::string& key);
    void TypeText(const std::string& typed);
    void Save();
    void Show();
    size_t DraftLength() const;

    Hands _hands;
    Engine::SceneObject* _root = nullptr;
    Engine::SceneObject* _field = nullptr;
    Engine::Text* _fieldText = nullptr;
    Engine::Text* _hint = nullptr;
    std::vector<Key> _keys;
    Engine::SceneObject* _save = nullptr;
    Engine::SceneObject* _cancel = nullptr;
    std::string _draft;
    bool _editing = false;
    bool _shift = false;
};

} // namespace Platform::GamesServices::detail
