/*
 * Keeps two candidates while a document is read, the title proper and a fallback heading, and
 * settles between them in Take. Front matter has to be given first, because it overwrites Title
 * whatever is there, and Take comes last. Headings and HTML blocks compete for the fallback in the
 * order they are met.
 */
#include "tool/sources/MarkdownTitle.h"

#include "tool/sources/Encoding.h"

namespace selfshow::markdown {

const char* TitleChoice::Describe(Source from) {
    switch (from) {
    case Source::FrontMatter: return "the front matter's title";
    case Source::LevelOneHeading: return "the first level-1 heading";
    case Source::Heading: return "the first heading, as no level-1 heading is";
    case Source::HtmlHeading: return "the heading or top image of an HTML block, as no level-1 heading is";
    case Source::FileName: return "the file's name, as no front matter or heading names the document";
    default: return "";
    }
}

void TitleChoice::FromFrontMatter(const std::vector<uint8_t>& title) {
    Title = title;
    if (!Title.empty()) TitleFrom = Source::FrontMatter;
}

void TitleChoice::FromHeading(int level, const std::vector<uint8_t>& text, Place at) {
    // A level-1 heading that comes after a title is set can only land in the fallback, where it
    // changes nothing: Take reads that only when no title was found.
    if (level == 1 && TitleFrom == Source::None) {
        Title = text;
        TitleFrom = Source::LevelOneHeading;
        TitleAt = at;
    } else if (FirstHeadingFrom == Source::None) {
        FirstHeading = text;
        FirstHeadingFrom = Source::Heading;
        FirstHeadingAt = at;
    }
}

void TitleChoice::FromHtml(const std::string& heading, const CodePage& page, Place at) {
    // HTML met before the first ordinary heading takes the fallback slot and keeps it; a level-1
    // heading still beats it.
    if (heading.empty() || FirstHeadingFrom != Source::None) return;
    std::string ignored;
    FirstHeading.clear();
    Utf8ToCodePage(std::vector<uint8_t>(heading.begin(), heading.end()), page, FirstHeading, ignored);
    FirstHeadingFrom = Source::HtmlHeading;
    FirstHeadingAt = at;
}

void TitleChoice::Take(const BuildSettings& settings, const Notes& notes) {
    if (TitleFrom == Source::None && FirstHeadingFrom != Source::None) {
        Title = FirstHeading;
        TitleFrom = FirstHeadingFrom;
        TitleAt = FirstHeadingAt;
    }
    if (TitleFrom == Source::None && !settings.SourceName.empty()) {
        std::string ignored;
        const std::string& name = settings.SourceName;
        Utf8ToCodePage(std::vector<uint8_t>(name.begin(), name.end()), settings.Reading.Page, Title, ignored);
        TitleFrom = Source::FileName;
    }
    // The title has been chosen by now, so Text() holds the document's own name even then; only
    // the note is left out.
    if (settings.HasTitle) return;
    if (TitleFrom == Source::None) {
        notes.Note(Place{}, "the title bar is blank: no front matter, heading or file name names the document (--title does)");
        return;
    }
    notes.Note(TitleAt, "the title bar shows \"" + CodePageToUtf8(settings.Reading.Page, Title.data(), Title.size()) +
                            "\", " + Describe(TitleFrom));
}

}  // namespace selfshow::markdown
