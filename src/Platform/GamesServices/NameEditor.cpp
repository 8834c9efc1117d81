/*
 * Edits a player's name on a card, from on-screen keys and from the real keyboard. Build makes the
 * views once and leaves them hidden, Start opens them on the current name, and Stop or a
 * successful Save closes them. Both kinds of input change one draft, which Show then copies into
 * the views along with the shift and open states before telling the owner through the shown hand.
 * The buttons capture this, so the object must stay at one address after Build.
 */
#include "Platform/GamesServices/NameEditor.h"

#include <algorithm>

#include "Engine/Base/Strings.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Input.h"
#include "Engine/Screen/Palette.h"
#include "Engine/Screen/UIKit.h"
#include "Platform/GamesServices/ServicesText.h"

namespace Platform::GamesServices::detail {

namespace {

namespace Palette = Engine::Palette;
namespace UIKit = Engine::UIKit;
using Engine::SceneObject;

constexpr Engine::Color kKeyFace = Palette::Hex(0x343D5C);
// Counted in characters, not bytes, by DraftLength: an accented letter that takes two bytes uses
// up one of the 20.
constexpr size_t kMaxNameLength = 20;

// A rounded button with a centred label.
SceneObject* AddButton(const std::string& name, SceneObject* parent, Engine::Color face, Engine::Color text,
                       const std::string& label, std::function<void()> onClick, Engine::Text** labelOut) {
    SceneObject* o = UIKit::Node(name, parent);
    UIKit::AddRounded(o, face, 16);
    auto* b = o->AddComponent<Engine::Button>();
    b->SetTransition(Engine::Button::Transition::ColorTint);
    b->onClick().AddListener(std::move(onClick));
    SceneObject* t = UIKit::Node("Text", o);
    UIKit::Fill(t);
    *labelOut = UIKit::AddLabel(t, label, 14, text);
    return o;
}

// The size test keeps named keys such as "shift" and "back" out of the case changes.
bool IsLower(const std::string& key) { return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z'; }

} // namespace

void NameEditor::Build(SceneObject* card, Hands hands) {
    _hands = std::move(hands);
    _root = UIKit::Node("Editor", card);
    UIKit::Fill(_root);
    _field = UIKit::Node("Field", _root);
    UIKit::AddRounded(_field, Palette::BackgroundBottom, 16);
    _fieldText = UIKit::AddLabel(UIKit::Node("Text", _field), "", 14, Palette::Text, Engine::TextAnchor::MiddleLeft);
    _hint = UIKit::AddLabel(UIKit::Node("Hint", _root), "", 14, Palette::TextSecondary, Engine::TextAnchor::MiddleLeft);
    auto addKey = [this](const std::string& key, const std::string& label) {
        Key k;
        k.key = key;
        k.object = AddButton(
            "Key " + key, _root, kKeyFace, Palette::Text, label, [this, key] { Type(key); }, &k.text);
        _keys.push_back(k);
    };
    for (const char* row : {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm._"})
        for (const char* c = row; *c; ++c) addKey(std::string(1, *c), std::string(1, *c));
    // Named keys go in after the 39 single-character ones: Layout ends its ten-column grid at the
    // first key longer than one byte.
    addKey("shift", "Aa");
    addKey("space", "space");
    addKey("back", "\xE2\x86\x90");
    // The labels of Save and Cancel aren't kept; Layout finds them by their child name "Text".
    Engine::Text* unused = nullptr;
    _save = AddButton(
        "Save", _root, Palette::Accent, Palette::BackgroundTop, "Save", [this] { Save(); }, &unused);
    _cancel = AddButton(
        "Cancel", _root, Palette::BackgroundBottom, Palette::Text, "Cancel", [this] { Stop(); }, &unused);
    _root->SetActive(false);
}

void NameEditor::Start() {
    _editing = true;
    _shift = false;
    // A current name over the limit is kept whole; it can't grow until enough of it is deleted.
    _draft = _hands.currentName ? _hands.currentName() : "";
    _hint->SetText("");
    Engine::Input::StartTextInput();
    Show();
}

void NameEditor::Stop() {
    if (_editing) Engine::Input::StopTextInput();
    // Cleared before Show, because the shown hand leads to the screen's Fill, which returns at
    // once while editing() is true.
    _editing = false;
    Show();
}

size_t NameEditor::DraftLength() const { return Engine::CountUtf8(_draft); }

void NameEditor::Type(const std::string& key) {
    if (key == "shift") {
        _shift = !_shift;
    } else if (key == "back") {
        // One whole character, however many bytes it takes.
        if (!_draft.empty()) _draft.erase(Engine::Utf8Boundary(_draft, _draft.size() - 1));
    } else {
        std::string c = key == "space" ? " " : key;
        if (_shift && IsLower(c)) c[0] = static_cast<char>(c[0] - 'a' + 'A');
        if (DraftLength() < kMaxNameLength) _draft += c;
        // Shift lasts for one character. It is cleared even when the draft is full and the key is
        // dropped.
        _shift = false;
    }
    _hint->SetText("");
    Show();
}

void NameEditor::TakeTypedText() {
    if (_editing && !Engine::Input::inputString().empty()) TypeText(Engine::Input::inputString());
}

void NameEditor::TypeText(const std::string& typed) {
    // A running count saves recounting the draft for each character. Type("back") shortens the
    // draft itself, so there the count is taken again.
    size_t points = DraftLength();
    for (size_t i = 0; i < typed.size() && _editing;) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            Type("back");
            points = DraftLength();
            ++i;
            continue;
        }
        if (c == '\n') {
            // Save has either closed the editor or set its hint, and going on would clear that
            // hint at the end. Text after the line break is dropped.
            Save();
            return;
        }
        // At least one byte, so the loop moves on even if the length comes back as 0.
        const size_t n = std::max<size_t>(1, Engine::Utf8Length(typed[i]));
        const std::string one = typed.substr(i, n);
        i += n;
        if (c < 0x20 || c == 0x7F) continue; // no control characters in a name
        if (points < kMaxNameLength) {
            _draft += one;
            ++points;
        }
    }
    if (!_editing) return;
    _shift = false;
    _hint->SetText("");
    Show();
}

void NameEditor::Save() {
    // An unset hand counts as a refusal. After a refusal the editor stays open with the draft as
    // it was.
    if (_hands.save && _hands.save(_draft)) {
        Stop();
        return;
    }
    _hint->SetText("A name needs at least one letter or digit.");
}

void NameEditor::Show() {
    _root->SetActive(_editing);
    _fieldText->SetText(DisplayText(_draft, 40) + "|");
    // Only the labels change with shift; k.key stays lower case, and Type makes the capital
    // itself.
    for (Key& k : _keys)
        if (k.key == "shift") {
            k.object->GetComponent<Engine::Image>()->SetColor(_shift ? Palette::Accent : kKeyFace);
            k.text->SetColor(_shift ? Palette::BackgroundTop : Palette::Text);
        } else if (IsLower(k.key))
            k.text->SetText(std::string(1, _shift ? static_cast<char>(k.key[0] - 'a' + 'A') : k.key[0]));
    if (_hands.shown) _hands.shown(_editing);
}

void NameEditor::Layout(float cw, float top, float bottom, float pad, float textSize) {
    const float inner = cw - 2 * pad;
    const float fieldH = textSize * 2.0f;
    UIKit::PlaceTopLeft(_field, pad, top, inner, fieldH);
    UIKit::PlaceTopLeft(_fieldText->gameObject(), pad * 0.5f, 0, inner - pad, fieldH);
    _fieldText->SetFontSize(static_cast<int>(textSize));
    float y = top + fieldH + pad * 0.3f;
    const float hintH = textSize * 1.3f;
    UIKit::PlaceTopLeft(_hint->gameObject(), pad, y, inner, hintH);
    _hint->SetFontSize(UIKit::WholePixels(textSize * 0.7f, 12));
    y += hintH + pad * 0.3f;
    // Ten keys to a row; the last row holds shift, space and backspace.
    const float gapX = std::max(3.0f, inner * 0.012f);
    const float keyW = (inner - 9 * gapX) / 10;
    const float actionH = textSize * 1.9f;
    // Five rows and the four gaps between them have to fit above the action buttons, so on a low
    // card the height limits the keys, not their width.
    const float keyH = std::min(keyW * 1.1f, (bottom - y - actionH - pad * 0.6f - 4 * gapX) / 5);
    const int keyFont = static_cast<int>(std::max(12.0f, std::min(textSize, keyH * 0.5f)));
    size_t i = 0;
    int row = 0;
    for (; i < _keys.size() && _keys[i].key.size() == 1; ++i) {
        row = static_cast<int>(i / 10);
        int col = static_cast<int>(i % 10);
        UIKit::PlaceTopLeft(_keys[i].object, pad + col * (keyW + gapX), y + row * (keyH + gapX), keyW, keyH);
        _keys[i].text->SetFontSize(keyFont);
    }
    const float lastY = y + (row + 1) * (keyH + gapX);
    // Two keys and the gap between them, so shift and back line up with the outer two columns.
    // With inner 400 the gap is 4.8, a key 35.68 and wide 76.16, which leaves 238.08 for space.
    const float wide = keyW * 2 + gapX;
    for (; i < _keys.size(); ++i) {
        float x = _keys[i].key == "shift" ? pad : _keys[i].key == "back" ? pad + inner - wide : pad + wide + gapX;
        float w = _keys[i].key == "space" ? inner - 2 * (wide + gapX) : wide;
        UIKit::PlaceTopLeft(_keys[i].object, x, lastY, w, keyH);
        _keys[i].text->SetFontSize(keyFont);
    }
    const float actionsY = std::max(lastY + keyH + pad * 0.6f, bottom - actionH);
    const float actionW = (inner - pad) / 2;
    UIKit::PlaceTopLeft(_cancel, pad, actionsY, actionW, actionH);
    UIKit::PlaceTopLeft(_save, pad + actionW + pad, actionsY, actionW, actionH);
    for (SceneObject* o : {_cancel, _save})
        o->FindChild("Text")->GetComponent<Engine::Text>()->SetFontSize(static_cast<int>(textSize));
}

} // namespace Platform::GamesServices::detail
