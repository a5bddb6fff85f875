/*
 * Lowers a label's fontSize until its laid-out size fits the rectangle and, when it wraps, no
 * unbreakable word is wider than the rectangle. Each word is measured by putting it into the label
 * for a moment, so words and whole text go through the same PreferredSize.
 */
#include "engine/ui/text_fit.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sc::TextFit {

namespace {

// The words of a text that must not be broken: runs without spaces of single-byte letters
// (CJK text may break between any two of its characters).
std::vector<std::string> UnbreakableWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool wide = false;
    // The added space closes the last word.
    for (char c : text + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty() && !wide) words.push_back(word);
            word.clear();
            wide = false;
            continue;
        }
        // Lead bytes from 0xE3 up start code points from U+3000 on; one of them makes the whole
        // run count as breakable.
        if (static_cast<unsigned char>(c) >= 0xE3) wide = true;
        word += c;
    }
    return words;
}

float UnwrappedWidth(Text& label, const std::string& text) {
    const std::string whole = label.text;
    const auto overflow = label.horizontalOverflow;
    label.text = text;
    // Overflow turns wrapping off, so the width is that of the word on one line.
    label.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    const float width = label.PreferredSize().x;
    label.text = whole;
    label.horizontalOverflow = overflow;
    return width;
}

bool Fits(Text& label, glm::vec2 room) {
    const glm::vec2 laidOut = label.PreferredSize();
    if (laidOut.y > room.y || laidOut.x > room.x) return false;
    if (label.horizontalOverflow == Text::HorizontalOverflow::Overflow) return true;
    // The words are copies, which matters because UnwrappedWidth overwrites label.text during the
    // loop.
    for (const std::string& word : UnbreakableWords(label.text))
        if (UnwrappedWidth(label, word) > room.x) return false;
    return true;
}

}  // namespace

void ShrinkToFit(Text& label, float minFontSize) {
    const glm::vec2 room = RectTransform::Of(label.GetGameObject()).Size();
    while (label.fontSize > minFontSize && !Fits(label, room)) label.fontSize -= 2.0f;
}

}  // namespace sc::TextFit
