/*
 * Break decodes the text and gathers code points into paragraphs at newlines, then hands each one
 * to BreakParagraph when wrapping, or straight to LineBuilder::Emit when not. Pieces cuts a
 * paragraph into units, which BreakParagraph packs greedily onto lines. Finished lines collect in
 * the LineBuilder, which also carries the metrics, size and weight used for the whole call.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/text_metrics.h"
#include "engine/ui/utf8.h"

namespace sc {

namespace {

struct LineBuilder {
    const TextMetrics& metrics;
    float fontSize;
    bool bold;
    std::vector<TextLayout::Line> lines;

    float Width(const std::u32string& s) const {
        float w = 0.0f;
        for (char32_t c : s) w += metrics.Advance(c, fontSize, bold);
        return w;
    }
    // Trailing spaces leave both the text and the width, so a line of spaces comes out empty with
    // width 0.
    void Emit(std::u32string s) {
        while (!s.empty() && s.back() == U' ') s.pop_back();
        std::vector<char32_t> cps(s.begin(), s.end());
        lines.push_back({Utf8::Encode(cps), Width(s)});
    }
};

// Units that a line may break between: words with their trailing spaces, and single wide
// characters.
std::vector<std::u32string> Pieces(const std::vector<char32_t>& text) {
    std::vector<std::u32string> pieces;
    std::u32string current;
    for (char32_t c : text) {
        if (Utf8::IsWide(c)) {
            // A moved-from string has an unspecified value, hence the clear before it is reused.
            if (!current.empty()) pieces.push_back(std::move(current)), current.clear();
            pieces.push_back(std::u32string(1, c));
        } else if (c == U' ') {
            // "ab cd" gives "ab " and "cd"; a second space in a row becomes a piece of its own.
            current.push_back(c);
            pieces.push_back(std::move(current)), current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return pieces;
}

void BreakParagraph(LineBuilder& b, const std::vector<char32_t>& paragraph, float maxWidth) {
    std::u32string line;
    float lineWidth = 0.0f;
    for (std::u32string piece : Pieces(paragraph)) {
        std::u32string trimmed = piece;
        while (!trimmed.empty() && trimmed.back() == U' ') trimmed.pop_back();
        const float pieceWidth = b.Width(piece);
        // The width without trailing spaces decides, since Emit drops them at a line's end: with
        // 60 used of 100, a word of 40 still fits whatever its space adds.
        if (!line.empty() && lineWidth + b.Width(trimmed) > maxWidth) {
            b.Emit(line);
            line.clear();
            lineWidth = 0.0f;
        }
        if (line.empty() && b.Width(trimmed) > maxWidth) {
            // A word wider than the line: break it between letters.
            for (char32_t c : piece) {
                const float w = b.metrics.Advance(c, b.fontSize, b.bold);
                // A line takes at least one character, so a letter wider than maxWidth is still
                // placed. Spaces never start a new line here.
                if (!line.empty() && lineWidth + w > maxWidth && c != U' ') {
                    b.Emit(line);
                    line.clear();
                    lineWidth = 0.0f;
                }
                line.push_back(c);
                lineWidth += w;
            }
            // The tail of the word stays in `line`, and the next piece may follow it.
            continue;
        }
        line += piece;
        lineWidth += pieceWidth;
    }
    // Also runs for an empty paragraph, which keeps blank lines.
    b.Emit(line);
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::Break(std::string_view utf8, float fontSize, bool bold,
                                                float maxWidth, bool wrap,
                                                const TextMetrics& metrics) {
    LineBuilder b{metrics, fontSize, bold, {}};
    std::vector<char32_t> paragraph;
    auto flush = [&] {
        if (wrap && maxWidth > 0.0f) {
            BreakParagraph(b, paragraph, maxWidth);
        } else {
            b.Emit(std::u32string(paragraph.begin(), paragraph.end()));
        }
        paragraph.clear();
    };
    for (char32_t c : Utf8::Decode(utf8)) {
        // Dropped so that "\r\n" breaks once and the return is not measured.
        if (c == U'\r') continue;
        if (c == U'\n') {
            flush();
            continue;
        }
        paragraph.push_back(c);
    }
    // Closes the paragraph that no newline ended; "a\n" therefore gives two lines, the second
    // empty.
    flush();
    return b.lines;
}

}  // namespace sc
