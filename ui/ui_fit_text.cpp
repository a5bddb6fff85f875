/*
 * Shrinks a label's font step by step until the text fits its rectangle. The first fit runs in
 * Awake and later ones in LateUpdate when the text differs from the one last fitted. Each starts
 * again from the largest size, so a shorter text can grow back.
 */
#include "ui/ui_fit_text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sc {

void UIFitText::Awake() {
    m_text = GetGameObject().GetComponent<Text>();
    if (m_text && m_fMaxSize <= 0.0f) m_fMaxSize = m_text->fontSize;
    Refit();
}

void UIFitText::LateUpdate() {
    if (m_text && (!m_bDone || m_text->text != m_strFitted)) Refit();
}

namespace {

constexpr float kSlack = 0.94f;

// The widest word unwrapped: a word must never be broken across lines to fit.
float WidestWord(Text& text) {
    // The label itself does the measuring, so its text and overflow mode are borrowed here and put
    // back at the end.
    const std::string whole = text.text;
    const Text::HorizontalOverflow overflow = text.horizontalOverflow;
    text.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    float widest = 0.0f;
    std::size_t from = 0;
    while (from <= whole.size()) {
        // With no separator left the search gives npos; min turns it into the length, so the last
        // word is measured and the loop ends.
        const std::size_t end = std::min(whole.find_first_of(" \n", from), whole.size());
        if (end > from) {
            text.text = whole.substr(from, end - from);
            widest = std::max(widest, text.PreferredSize().x);
        }
        from = end + 1;
    }
    text.text = whole;
    text.horizontalOverflow = overflow;
    return widest;
}

}  // namespace

void UIFitText::Refit() {
    if (!m_text) return;
    // A little room to spare: glyphs drawn at a smaller screen's pixel size round wider.
    const glm::vec2 box = RectTransform::Of(GetGameObject()).SizeDelta() * kSlack;
    const bool wraps = m_text->horizontalOverflow == Text::HorizontalOverflow::Wrap;
    m_text->fontSize = m_fMaxSize;
    while (m_text->fontSize > m_fMinSize) {
        const glm::vec2 need = m_text->PreferredSize();
        const bool wordsWhole = !wraps || WidestWord(*m_text) <= box.x + 0.5f;
        if (wordsWhole && need.x <= box.x + 0.5f && need.y <= box.y + 0.5f) break;
        // From 40 the steps are 36.8, then about 33.9; reaching the minimum ends the loop, fitting
        // or not.
        m_text->fontSize = std::max(m_fMinSize, m_text->fontSize * 0.92f);
    }
    m_strFitted = m_text->text;
    m_bDone = true;
}

}  // namespace sc
