// A page's document as a browser finds it: the first element whose id is d,
// which is what the page's script reads. A page edited by hand either gives
// the tool the browser's element, or is refused.
#include <gtest/gtest.h>

#include "tool/files/WebPage.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

// Splices markup around the document block of a freshly built page, or in its place, and reads the
// result back through ImageFromWebPage. Document makes an image from text with default settings,
// BlockOf cuts the Base64 out of a page built from such an image, and FirstLine tells afterwards
// whose document was read. Each case expects either that line or a refusal whose message holds a
// given phrase.
LoadedDocument Document(const std::string& text) {
    LoadedDocument loaded;
    std::string error;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(text.begin(), text.end()), BuildSettings{}, loaded, error)) << error;
    return loaded;
}

// The Base64 of a page's document block.
std::string BlockOf(const std::string& page) {
    // The size less one is the marker's length without its closing null. That holds only while
    // DocumentBlock is an array; for a pointer, sizeof would give the pointer's size.
    const size_t start = page.find(DocumentBlock) + sizeof DocumentBlock - 1;
    return page.substr(start, page.find(BlockEnd, start) - start);
}

std::string FirstLine(const LoadedDocument& loaded) {
    const DocumentImage& doc = loaded.Doc;
    return std::string(doc.Segment + doc.LineStart(0), doc.Segment + doc.LineStart(1) - 2);
}

TEST(WebPageRead, TheDocumentIsTheElementABrowserFinds) {
    if (*WebPageUnavailable()) GTEST_SKIP() << WebPageUnavailable();
    const std::string page = WebPage(Document("Ours\n"));
    // A real document too, so that picking the wrong element shows "Another" instead of failing as
    // bad data.
    const std::string other = BlockOf(WebPage(Document("Another\n")));
    const std::string ours = DocumentBlock + BlockOf(page) + BlockEnd;
    const struct {
        const char* Name;
        std::string Before, Block, After;  // written in place of our block
        const char* Shows;                 // the first line read, or nullptr for a refusal
        const char* Says = "";
    } cases[] = {
        {"as written", "", ours, "", "Ours"},
        {"a div of another document in front", "<div id='d'>" + other + "</div>", ours, "", nullptr, "2 elements with the id d"},
        {"ours in a comment, another behind it", "<!-- ", ours, " --><script type=text/plain id=d>" + other + "</script>",
         "Another"},
        {"ours in a template, another named by a reference", "<template>", ours,
         "</template><script type=\"text/plain\" ID=&#100;>" + other + "</script>", "Another"},
        {"ours as a textarea's text", "<textarea>", ours, "</textarea><script type=\"text/plain\" id=\"&#x64\">" + other +
         "</script>", "Another"},
        {"the first id of a tag counts", "<script type=\"text/plain\" id=\"x\" id=\"d\">" + other + "</script>", ours, "",
         "Ours"},
        {"an id in a title is text", "<title>id=d</title><p title='<b id=d>'>", ours, "", "Ours"},
        {"a div holds the id", "<div id=d>" + other + "</div>", "", "", nullptr, "is a <div>"},
        {"none at all", "", "", "", nullptr, "no element with the id d"},
        {"svg content", "<svg><style><b id=x></b></style></svg>", ours, "", nullptr, "<svg>"},
        {"a script's comment escape", "<script>var a = '<!--';</script>", ours, "", nullptr, "<!--"},
        {"CDATA", "<![CDATA[ x ]]>", ours, "", nullptr, "CDATA"},
    };
    const size_t at = page.find(ours);
    ASSERT_NE(at, std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The original block is cut out here, so a case with an empty Block leaves only what
        // Before and After hold.
        const std::string edited = page.substr(0, at) + c.Before + c.Block + c.After + page.substr(at + ours.size());
        LoadedDocument loaded;
        std::string error;
        const bool read = ImageFromWebPage(std::vector<uint8_t>(edited.begin(), edited.end()), loaded, error);
        if (c.Shows) {
            // Ends the test on a refusal, since FirstLine needs a loaded image.
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(FirstLine(loaded), c.Shows);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(c.Says), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace selfshow
