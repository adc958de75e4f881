#include "tool/files/BuiltFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tool/common/Messages.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/PayloadPlace.h"
#include "tool/files/WholeInput.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

// In FileKind's order. What runs here (the native file, and the Windows
// ones under wine) is written executable; the DOS file and the page plain.
constexpr KindFacts Facts[] = {
    {"source", "a source text", ".txt", FileMode::Plain},
    {"DOS", "a DOS file", ".EXE", FileMode::Plain},
    {"DOS and Windows", "a DOS and Windows file", ".EXE", FileMode::Executable},
    {"Windows", "a Windows program", ".exe", FileMode::Executable},
    {"native", "a native executable", "", FileMode::Executable},
    {"web page", "a web page", ".html", FileMode::Plain},
    {"other", "a file that no build of selfshow writes", "", FileMode::Plain},
};
static_assert(std::size(Facts) == static_cast<size_t>(FileKind::Other) + 1);

// At most the most a document can take, and a byte more: a larger file is
// none that a build writes. Read plainly: the file is a target, not an input.
bool ReadTarget(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    in.seekg(0);
    const size_t wanted = size < 0 ? 0 : std::min(static_cast<size_t>(size), LargestInput) + 1;
    bytes.resize(wanted);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

}  // namespace

const KindFacts& FactsOf(FileKind kind) { return Facts[static_cast<size_t>(kind)]; }

FileKind KindOfFile(const std::vector<uint8_t>& bytes) {
    const FileKind kind = KindOf(bytes);
    if (kind == FileKind::Source || bytes.size() > LargestInput) return FileKind::Other;
    LoadedDocument loaded;
    std::string error;
    return ImageFromBytes(bytes, BuildSettings{}, loaded, error, "") ? kind : FileKind::Other;
}

bool ReplacesOtherKind(const std::string& path, FileKind kind, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadTarget(path, bytes) || bytes.empty()) return false;
    const FileKind there = KindOfFile(bytes);
    if (there == kind) return false;
    error = Printable(path) + " is " + FactsOf(there).Description + "; this build would replace it with " +
            FactsOf(kind).Description + " (--force replaces it)";
    return true;
}

}  // namespace selfshow
