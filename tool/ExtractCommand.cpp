// `selfshow extract`: a document's text, as stored or as a reader sees it.
#include <cstdio>
#include <iostream>

#include "render/Render.h"
#include "tool/Commands.h"
#include "tool/DocumentFile.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow extract DOC [--plain] [--encoding utf-8|cp437] [--tabs N|keep]\n"
    "Writes the document's text to standard output.\n"
    "  (default)  the text as stored in the image: code page 437, CR LF line ends,\n"
    "             codes included\n"
    "  --plain    the text with every code taken out (colours, anchors, commands\n"
    "             and their arguments), in UTF-8 with LF line ends\n";

int Fail(const std::string& message) {
    std::cerr << "selfshow extract: " << message << "\n";
    return 2;
}

int UsageError(const std::string& message) { return Fail(message + "\ntry 'selfshow extract --help'"); }

}  // namespace

int ExtractCommand(const Arguments& args) {
    std::string path, error;
    bool plain = false;
    BuildSettings settings;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage << DocumentOptionsHelp;
            return 0;
        }
        if (arg == "--plain") {
            plain = true;
        } else if (IsDocumentOption(arg)) {
            if (i + 1 >= args.size()) return UsageError(arg + " needs a value");
            if (!TakeDocumentOption(arg, args[++i], settings, error)) return UsageError(error);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else if (!path.empty()) {
            return UsageError("unexpected argument '" + arg + "'");
        } else {
            path = arg;
        }
    }
    if (path.empty()) return UsageError("no document given");
    LoadedDocument loaded;
    if (!LoadDocument(path, settings, loaded, error)) return Fail(error);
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
