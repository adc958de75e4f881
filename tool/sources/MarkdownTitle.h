#pragma once
// The title bar of a Markdown document: the best of the names the document
// gives itself (its front matter's title, its first level-1 heading, its
// first heading, an HTML block's heading or logo), else the file's name.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/DocumentOptions.h"
#include "tool/sources/MarkdownNodes.h"

namespace selfshow::markdown {

class TitleChoice {
public:
    // A front matter's title, in the code page's bytes; empty for none.
    void FromFrontMatter(const std::vector<uint8_t>& title);
    // A heading's text, in the code page's bytes.
    void FromHeading(int level, const std::vector<uint8_t>& text, Place at);
    // The heading or top image of an HTML block, as UTF-8.
    void FromHtml(const std::string& heading, const CodePage& page, Place at);
    // The title once the whole document is read, falling back to the file's
    // name; check says where it came from, unless --title gives it.
    void Take(const BuildSettings& settings, const Notes& notes);
    const std::vector<uint8_t>& Text() const { return Title; }

private:
    // Where the title bar's text came from, best first.
    enum class Source : uint8_t { None, FrontMatter, LevelOneHeading, Heading, HtmlHeading, FileName };
    static const char* Describe(Source from);

    // The best source of a title met so far, and the first heading of any
    // kind, which a document without a level-1 heading takes.
    std::vector<uint8_t> Title;
    Source TitleFrom = Source::None;
    Place TitleAt;
    std::vector<uint8_t> FirstHeading;
    Source FirstHeadingFrom = Source::None;
    Place FirstHeadingAt;
};

}  // namespace selfshow::markdown
