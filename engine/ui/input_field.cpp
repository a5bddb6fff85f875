/*
 * Turns typed text and keys into edits of a UTF-8 string, filtered by content type and length. An
 * edit decodes the string to code points, so that the caret and the limit count characters rather
 * than bytes, and encodes it back. Typing and keys act only while the field has focus, which
 * ActivateInputField gives and EndEdit takes away. Edits that alter the text finish in Changed,
 * which updates the shown text before it notifies; text set from code passes the same filter.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace sc {

namespace {

std::u32string ToU32(const std::string& s) {
    const auto cps = Utf8::Decode(s);
    return std::u32string(cps.begin(), cps.end());
}

std::string FromU32(const std::u32string& s) {
    return Utf8::Encode(std::vector<char32_t>(s.begin(), s.end()));
}

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

InputField* InputField::Focused() {
    if (!Engine::HasCurrent()) return nullptr;
    return EventSystem::Current().FocusedInputField();
}

// `at` is the index where `c` would be inserted into `current`, which the sign rules depend on.
bool InputField::Accepts(char32_t c, const std::u32string& current, std::size_t at) const {
    // Control characters, line breaks and tabs among them, are refused for every content type.
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit))
        return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Alphanumeric:
            return IsAsciiDigit(c) || IsAsciiLetter(c);
        case ContentType::IntegerNumber:
            if (c == U'-') return at == 0 && current.find(U'-') == std::u32string::npos;
            // No digit may go in front of a minus: with "-5" and the caret at 0, typing 3 is
            // refused, since "3-5" is not a number.
            return IsAsciiDigit(c) && !(at == 0 && !current.empty() && current[0] == U'-');
        case ContentType::DecimalNumber:
            if (c == U'-') return at == 0 && current.find(U'-') == std::u32string::npos;
            if (c == U'.') return current.find(U'.') == std::u32string::npos;
            return IsAsciiDigit(c) && !(at == 0 && !current.empty() && current[0] == U'-');
    }
    return false;
}

// A limit of 0 or less means no limit.
bool InputField::AtLimit(const std::u32string& current) const {
    return characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit);
}

// Each character is judged against what has been kept so far, so for an integer "12-3" becomes
// "123". `bCut` is only ever set to true, so the caller must start it at false. With a limit of 3,
// "12345" gives "123" and sets it.
std::string InputField::Sanitize(const std::string& value, bool& bCut) const {
    std::u32string out;
    for (char32_t c : ToU32(value)) {
        if (Accepts(c, out, out.size()))
            out.push_back(c);
        else if (AtLimit(out))
            bCut = true;
    }
    return FromU32(out);
}

void InputField::SetText(std::string value) {
    bool bCut = false;
    std::string clean = Sanitize(value, bCut);
    // Comes before the comparison, so an overlong value is reported even when its cut form equals
    // the present text.
    if (bCut) onCharacterLimitReached.Invoke();
    if (clean == text_) return;
    text_ = std::move(clean);
    caret_ = Utf8::Length(text_);
    Changed();
}

void InputField::SetTextWithoutNotify(std::string value) {
    // Needed only for the call: the limit event stays silent here too.
    bool bCut = false;
    text_ = Sanitize(value, bCut);
    caret_ = Utf8::Length(text_);
    RefreshDisplay();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept so that Escape can bring this text back.
    textAtFocus_ = text_;
    caret_ = Utf8::Length(text_);
    EventSystem::Current().SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit();
}

void InputField::EndEdit() {
    // Cleared before the event, so a handler that calls DeactivateInputField returns at once
    // instead of ending the edit twice.
    focused_ = false;
    const std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::u32string current = ToU32(text_);
    // The insertion below needs a caret within the text.
    caret_ = std::min(caret_, current.size());
    bool changed = false;
    bool cut = false;
    for (char32_t c : ToU32(utf8)) {
        if (!Accepts(c, current, caret_)) {
            cut = cut || AtLimit(current);
            continue;
        }
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        ++caret_;
        changed = true;
    }
    // Fires at most once per call, however many characters were refused, and before text_ takes
    // the accepted ones.
    if (cut) onCharacterLimitReached.Invoke();
    if (!changed) return;
    text_ = FromU32(current);
    Changed();
}

void InputField::OnKey(Key key) {
    if (!focused_) return;
    std::u32string current = ToU32(text_);
    caret_ = std::min(caret_, current.size());
    switch (key) {
        case Key::Backspace:
            if (caret_ == 0) return;
            // Steps back first, then erases there: in "abcd" with the caret at 3, "c" goes and the
            // caret ends at 2.
            current.erase(--caret_, 1);
            break;
        case Key::Delete:
            if (caret_ >= current.size()) return;
            current.erase(caret_, 1);
            break;
        case Key::Left:
            if (caret_ > 0) --caret_;
            // Caret moves return early, as the text is unchanged and nobody needs notifying.
            return;
        case Key::Right:
            caret_ = std::min(caret_ + 1, current.size());
            return;
        case Key::Home:
            caret_ = 0;
            return;
        case Key::End:
            caret_ = current.size();
            return;
        case Key::Enter:
            EndEdit();
            return;
        case Key::Escape:
            // An undone edit is a change of value too, so onValueChanged fires before onEndEdit.
            if (text_ != textAtFocus_) {
                text_ = textAtFocus_;
                Changed();
            }
            EndEdit();
            return;
    }
    text_ = FromU32(current);
    Changed();
}

void InputField::Changed() {
    RefreshDisplay();
    // A copy, so the value passed on stays the same if a handler sets the text again.
    const std::string value = text_;
    onValueChanged.Invoke(value);
}

void InputField::RefreshDisplay() {
    if (Text* t = textComponent.Get()) {
        // One star per code point, not per byte, so the mask does not grow with multi-byte
        // characters.
        t->text =
            contentType == ContentType::Password ? std::string(Utf8::Length(text_), '*') : text_;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    RefreshDisplay();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Drops focus without onEndEdit; the text typed so far stays.
    focused_ = false;
}

void InputField::Pressed(const PointerEventData& /*data*/) {
    ActivateInputField();
}

}  // namespace sc
