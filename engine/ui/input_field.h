#pragma once

#include <cstddef>
#include <string>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace sc {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; while focused it takes the platform's text
// input (OnTextInput with UTF-8, OnKey for editing keys; the SDL event feed sends them to
// InputField::Focused()). Enter, a press elsewhere, or DeactivateInputField ends the edit and
// fires onEndEdit once with the text. Escape restores the text from before the edit, then
// ends it the same way. Characters the content type does not allow and characters past
// characterLimit (counted in code points, 0 = no limit) are dropped. A field switched off
// while focused loses focus without onEndEdit.
class InputField : public Selectable {
  public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
    enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // Fired when characters were dropped because the text is at characterLimit (typed, pasted
    // or set), so that the one who typed them can be told.
    Event<> onCharacterLimitReached;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;

    const std::string& GetText() const { return text_; }
    // Limit and content type apply; fires onValueChanged when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Code points before the caret.
    std::size_t CaretPosition() const { return caret_; }

    void OnTextInput(const std::string& utf8);
    void OnKey(Key key);
    void Backspace() { OnKey(Key::Backspace); }
    void Submit() { OnKey(Key::Enter); }

    // The focused field of the current engine, if any.
    static InputField* Focused();

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void Pressed(const PointerEventData& data) override;

  private:
    bool Accepts(char32_t c, const std::u32string& current, std::size_t at) const;
    // `bCut` is set when characters were dropped for the limit.
    std::string Sanitize(const std::string& value, bool& bCut) const;
    bool AtLimit(const std::u32string& current) const;
    void Changed();
    void RefreshDisplay();
    void EndEdit();

    std::string text_;
    std::string textAtFocus_;
    std::size_t caret_ = 0;
    bool focused_ = false;
};

}  // namespace sc
