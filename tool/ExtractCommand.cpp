// `selfshow extract`: a document's text, as stored or as a reader sees it.
#include <cstdio>
#include <iostream>

#include "render/Render.h"
#include "tool/Commands.h"
#include "tool/DocumentFile.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow extract DOC [--plain]\n"
    "Writes the document's text to standard output.\n"
    "  (default)  the text as stored in the image: code page 437, CR LF line ends,\n"
    "             codes included\n"
    "  --plain    the text with every code taken out (colours, anchors, commands\n"
    "             and their arguments), in UTF-8 with LF line ends\n";

int Fail(const std::string& message) {
    std::cerr << "selfshow extract: " << message << "\n";
    return 2;
}

}  // namespace

int ExtractCommand(const Arguments& args) {
    std::string path;
    bool plain = false;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--plain") {
            plain = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail("unknown option '" + arg + "'\n" + Usage);
        } else if (!path.empty()) {
            return Fail("unexpected argument '" + arg + "'\n" + Usage);
        } else {
            path = arg;
        }
    }
    if (path.empty()) return Fail(std::string("no document given\n") + Usage);
    LoadedDocument loaded;
    std::string error;
    if (!LoadDocument(path, BuildSettings{}, loaded, error)) return Fail(error);
    const uint8_t* text = loaded.Doc.Segment + loaded.Doc.TextStart;
    const std::vector<uint8_t> stored(text, text + loaded.Doc.DocumentLength);
    if (plain) {
        std::string out;
        WritePlainUtf8(stored.data(), stored.size(),
                       PlainSink{&out, [](void* to, uint8_t b) { static_cast<std::string*>(to)->push_back(char(b)); }});
        std::cout << out;
    } else {
        std::fwrite(stored.data(), 1, stored.size(), stdout);
    }
    std::cout.flush();
    return 0;
}

}  // namespace selfshow
