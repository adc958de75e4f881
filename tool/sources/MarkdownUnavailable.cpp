// A tool built without cmark-gfm: Markdown sources are refused with what to install.
#include "tool/sources/SourceConversion.h"

namespace selfshow {

bool MarkdownAvailable() { return false; }

void ConvertMarkdown(const std::vector<uint8_t>&, const BuildSettings&, ConvertedSource& out) {
    out.Findings.push_back(Finding{1, 1, Severity::Error, MarkdownMissing});
}

}  // namespace selfshow
