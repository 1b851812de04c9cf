/*
 * Cuts a text at its line feeds and fills lines word by word, closing a line when the next word no
 * longer fits. wrapText() hands each paragraph to wrapParagraph(), which appends at least one line
 * to the shared list. The text is not copied, so it must outlive the returned slices.
 */
#include "engine/text_wrap.h"

namespace engine {
namespace {

void wrapParagraph(std::string_view paragraph, float maxWidth,
                   const std::function<float(std::string_view)>& measure,
                   std::vector<std::string_view>& lines) {
    // Written as a negation so that a NaN width also means no wrapping; the paragraph then keeps
    // its spaces.
    if (!(maxWidth > 0.0f)) {
        lines.push_back(paragraph);
        return;
    }
    size_t lineStart = std::string_view::npos;
    size_t lineEnd = 0;
    float lineWidth = 0.0f;
    size_t at = 0;
    while (true) {
        const size_t wordStart = paragraph.find_first_not_of(' ', at);
        if (wordStart == std::string_view::npos) {
            break;
        }
        // The last word has no space after it, so npos is cut down to the paragraph's end.
        const size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
        at = wordEnd;
        if (lineStart == std::string_view::npos) {
            lineStart = wordStart;
            lineEnd = wordEnd;
            lineWidth = measure(paragraph.substr(wordStart, wordEnd - wordStart));
            continue;
        }
        // Glyph advances add up, so the line grows by the gap and the word.
        const float grown = lineWidth + measure(paragraph.substr(lineEnd, wordEnd - lineEnd));
        // With characters 1 wide and maxWidth 5, "ab cd ef" grows from 2 to 5 and still fits; "
        // ef" would make it 8, so "ab cd" is closed and "ef" opens the next line.
        if (grown > maxWidth) {
            lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
            lineStart = wordStart;
            lineEnd = wordEnd;
            lineWidth = measure(paragraph.substr(wordStart, wordEnd - wordStart));
        } else {
            lineEnd = wordEnd;
            lineWidth = grown;
        }
    }
    // Adds the line still open, or an empty one for a paragraph without words, so blank lines
    // survive.
    lines.push_back(lineStart == std::string_view::npos ? paragraph.substr(0, 0)
                                                        : paragraph.substr(lineStart, lineEnd - lineStart));
}

}  // namespace

std::vector<std::string_view> wrapText(std::string_view text, float maxWidth,
                                       const std::function<float(std::string_view)>& measure) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t feed = text.find('\n', start);
        wrapParagraph(
            text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start),
            maxWidth, measure, lines);
        if (feed == std::string_view::npos) {
            return lines;
        }
        // After a final line feed this equals the text's size, so "a\n" gives "a" and an empty
        // line.
        start = feed + 1;
    }
}

}  // namespace engine
