// The page the tool writes around the viewer: the language it names, what
// printing it gives, and the keys it takes from the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/files/DocumentInput.h"
#include "tool/files/WebPage.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/SourceConversion.h"
#include "tool/sources/TextReading.h"

namespace selfshow::testing {
namespace {

// Builds pages from short sources and option lists and checks the text of the HTML: the html tag,
// and the hidden block with the title and the plain lines. PageOf takes a PageCase through the
// options, the image and WebPage, as the tests of whole pages need. Other tests read a page back
// with ImageFromBytes, or stop earlier, at the option or the source conversion, to see what
// becomes of a bad language tag.
struct PageCase {
    const char* Name;
    std::string Source;
    SourceFormat From;
    std::vector<std::pair<std::string, std::string>> Options;
    std::string HtmlTag;  // how the page begins its html element
};

// ReadBackKeepsItsLanguage takes entry 3 by its index and expects uk, so a case added in front of
// it shifts that test to another language.
const PageCase LanguageCases[] = {
    {"a code page of many languages: not known", "Text\n", SourceFormat::Text, {}, "<html lang=\"und\">"},
    {"a code page of one language names it", "Text\n", SourceFormat::Text, {{"--codepage", "866"}}, "<html lang=\"ru\">"},
    {"the Greek code page", "Text\n", SourceFormat::Text, {{"--codepage", "737"}}, "<html lang=\"el\">"},
    {"--lang over the code page's", "Text\n", SourceFormat::Text, {{"--codepage", "866"}, {"--lang", "uk"}},
     "<html lang=\"uk\">"},
    {"a front matter's lang:", "---\ntitle: Notes\nlang: pt-BR\n---\nText\n", SourceFormat::Markdown, {},
     "<html lang=\"pt-BR\">"},
    {"--lang over the front matter's", "---\nlang: pt-BR\n---\nText\n", SourceFormat::Markdown, {{"--lang", "fr"}},
     "<html lang=\"fr\">"},
    {"a front matter lang: that is no tag: not known", "---\nlang: \"<b>\"\n---\nText\n", SourceFormat::Markdown, {},
     "<html lang=\"und\">"},
};

// Options are applied in the order listed, after the source format is set. A failed step is
// reported but does not stop the function, so a page is still returned.
std::string PageOf(const PageCase& c) {
    BuildSettings settings;
    settings.Reading.From = c.From;
    std::string error;
    for (const auto& [name, value] : c.Options) EXPECT_TRUE(TakeDocumentOption(name, value, settings, error)) << error;
    LoadedDocument loaded;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(c.Source.begin(), c.Source.end()), settings, loaded, error)) << error;
    return WebPage(loaded);
}

TEST(WebPage, NamesTheDocumentsLanguage) {
    if (*WebPageUnavailable()) GTEST_SKIP() << WebPageUnavailable();
    for (const PageCase& c : LanguageCases) {
        const std::string page = PageOf(c);
        const size_t html = page.find("<html");
        // The + 1 takes in the closing bracket: the whole tag is compared, and an added attribute
        // would fail the case.
        EXPECT_EQ(page.substr(html, page.find('>', html) + 1 - html), c.HtmlTag) << c.Name;
    }
}

// A page read back keeps the language it names; --lang holds over it.
TEST(WebPage, ReadBackKeepsItsLanguage) {
    if (*WebPageUnavailable()) GTEST_SKIP() << WebPageUnavailable();
    const std::string page = PageOf(LanguageCases[3]);  // uk
    const std::vector<uint8_t> bytes(page.begin(), page.end());
    // An empty first value means that no --lang is given, so the page's own uk must come through;
    // with be given, be replaces it.
    for (const auto& [given, expected] : {std::pair<std::string, std::string>{"", "uk"}, {"be", "be"}}) {
        BuildSettings settings;
        std::string error;
        if (!given.empty()) {
            ASSERT_TRUE(TakeDocumentOption("--lang", given, settings, error));
        }
        LoadedDocument loaded;
        ASSERT_TRUE(ImageFromBytes(bytes, settings, loaded, error, "page.html")) << error;
        EXPECT_EQ(loaded.Language, expected) << given;
        // Writing the page once more shows that the language reaches the new html tag and not only
        // the loaded document.
        const std::string again = WebPage(loaded);
        EXPECT_NE(again.find("<html lang=\"" + expected + "\">"), std::string::npos) << given;
    }
}

TEST(WebPage, TakesOnlyLanguageTags) {
    // Among these are a first subtag that is too short or made of digits, an underscore, a hyphen
    // at either end, and a subtag of 13 characters where a language tag allows 8.
    for (const char* bad : {"", "r", "ru_RU", "ru-", "-ru", "123", "ru-toolongsubtag", "ru RU", "\"ru\""}) {
        BuildSettings settings;
        std::string error;
        EXPECT_FALSE(TakeDocumentOption("--lang", bad, settings, error)) << bad;
        EXPECT_NE(error.find("--lang takes a language tag"), std::string::npos) << bad;
    }
    // Digits are fine behind the first subtag, as in 1996, though 123 alone is refused above.
    for (const char* good : {"ru", "pt-BR", "zh-Hant-TW", "de-CH-1996"}) EXPECT_TRUE(IsLanguageTag(good)) << good;
}

TEST(WebPage, WarnsOfAFrontMatterLanguageThatIsNoTag) {
    BuildSettings settings;
    settings.Reading.From = SourceFormat::Markdown;
    const std::string source = "---\nlang: Russian language\n---\nText\n";
    ConvertedSource converted;
    ConvertSource(std::vector<uint8_t>(source.begin(), source.end()), settings, converted);
    if (!converted.Made) GTEST_SKIP() << "this selfshow reads no Markdown";
    // Must hold before Findings[0] is read below.
    ASSERT_FALSE(converted.Findings.empty());
    EXPECT_EQ(converted.Findings[0].Level, Severity::Warning);
    EXPECT_NE(converted.Findings[0].Message.find("\"Russian language\" is no language tag"), std::string::npos);
    EXPECT_EQ(converted.Language, "");
}

// Printing gives the title and every line as a reader sees it: codes gone,
// literal tildes and the markup's characters as text.
TEST(WebPage, PrintsTheLinesWithoutCodes) {
    if (*WebPageUnavailable()) GTEST_SKIP() << WebPageUnavailable();
    // Here ~1E, ~/Q and ~70 vanish and ~~ becomes one tilde, so the first line prints as "one
    // <two> & ~three", with the brackets and the ampersand escaped in the HTML. HtmlTag stays
    // empty because this test does not compare it.
    const PageCase c{"print", "~1Eone ~/Q<two> & ~~three\n~70four\n", SourceFormat::Text, {{"--title", "Pond"}}, ""};
    const std::string page = PageOf(c);
    EXPECT_NE(page.find("<div id=\"r\" hidden><h1>Pond</h1><pre>one &lt;two&gt; &amp; ~three\nfour\n</pre></div>"),
              std::string::npos);
}

}  // namespace
}  // namespace selfshow::testing
