#pragma once
// The colours a Markdown document is laid out in: a blue page, on which each
// construct has its own colour in mode 3. In mode 7 a monochrome display
// shows what is bright as bright and the rest as normal text, and nothing in
// the palette is dark on dark there: headings, strong text, emphasis,
// inline code and links stand out, code blocks read as normal text.
#include <cstdint>

namespace selfshow::MarkdownPalette {

constexpr uint8_t Text = 0x17;          // light grey on blue: paragraphs, list items, table cells
constexpr uint8_t Heading = 0x1E;       // yellow: level 1, and the contents block's heading
constexpr uint8_t Subheading = 0x1F;    // white: level 2
constexpr uint8_t MinorHeading = 0x1B;  // light cyan: levels 3 to 6
constexpr uint8_t Rule = 0x13;          // cyan: the rules under headings, thematic breaks
constexpr uint8_t Emphasis = 0x1B;      // light cyan
constexpr uint8_t Strong = 0x1F;        // white
constexpr uint8_t Struck = 0x16;        // brown: strikethrough
constexpr uint8_t InlineCode = 0x1A;    // light green
constexpr uint8_t CodeBlock = 0x07;     // light grey on black, never wrapped
constexpr uint8_t Link = 0x1D;          // light magenta: a link's text
constexpr uint8_t Address = 0x15;       // magenta: the address after it
constexpr uint8_t Image = 0x1D;         // [image: alt text]
constexpr uint8_t Quote = 0x13;         // cyan: a block quote's text
constexpr uint8_t QuoteBar = 0x1B;      // light cyan: the bar in front of it
constexpr uint8_t Bullet = 0x1E;        // bullets, numbers and task marks
constexpr uint8_t TableRule = 0x13;     // a table's borders
constexpr uint8_t TableHeading = 0x1F;  // a table's heading row
constexpr uint8_t Key = 0x1E;           // the F keys in the contents block

}  // namespace selfshow::MarkdownPalette
