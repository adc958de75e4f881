// Text from a pipe against any bytes: whatever comes, text or not, it is
// made into a document text that becomes an image (or is refused only for
// its size), and nothing in it is a code: the linter finds no error in it,
// and read from any byte on, as a view cut sideways reads it, it brings no
// code alive.
#include <cstdio>
#include <cstdlib>

#include "fuzz/CutReading.h"
#include "tool/files/PipedText.h"
#include "tool/lint/Lint.h"

namespace {

void Require(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "pipe: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace selfshow;
    using fuzzing::FirstCodeACutBringsAlive;
    const std::vector<uint8_t> piped(data, data + size);
    ConvertedSource converted;
    ConvertPipedText(piped, BuildSettings{}, converted);
    Require(converted.Made, "made no document");
    const std::string alive = FirstCodeACutBringsAlive(converted.Text, [](size_t) { return false; });
    Require(alive.empty(), "a cut brings a code alive:", alive);
    LoadedDocument loaded;
    std::string error;
    if (!ImageFromCodePageText(converted.Text, BuildSettings{}, loaded, error)) {
        Require(error.rfind("document too large", 0) == 0, "refused for another reason than its size:", error);
        return 0;
    }
    for (const Finding& f : LintText(StoredText(loaded)))
        Require(f.Level != Severity::Error, "the piped text has an error:", std::to_string(f.Line) + ": " + f.Message);
    // Shown whatever it is: as an image when it reads as one, else as piped bytes.
    Require(LoadPipedDocument(piped, BuildSettings{}, loaded, error), "refused:", error);
    return 0;
}
