#include "tool/files/BuiltFile.h"

#include <algorithm>
#include <fstream>

#include "backends/windows/PeImage.h"
#include "tool/common/Messages.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/PayloadPlace.h"
#include "tool/files/WholeInput.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

struct KindNames {
    const char* Label;
    const char* Description;
};

constexpr KindNames Names[] = {
    {"DOS", "a DOS file"},
    {"DOS and Windows", "a DOS and Windows file"},
    {"Windows", "a Windows program"},
    {"native", "a native executable"},
    {"web page", "a web page"},
    {"other", "a file that no build of selfshow writes"},
};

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

const char* KindLabel(BuiltKind kind) { return Names[static_cast<size_t>(kind)].Label; }
const char* KindDescription(BuiltKind kind) { return Names[static_cast<size_t>(kind)].Description; }

BuiltKind KindOfFile(const std::vector<uint8_t>& bytes) {
    const DocumentKind kind = KindOf(bytes);
    if (kind == DocumentKind::Source || bytes.size() > LargestInput) return BuiltKind::Other;
    LoadedDocument loaded;
    std::string error;
    if (!ImageFromBytes(bytes, BuildSettings{}, loaded, error, "")) return BuiltKind::Other;
    if (kind == DocumentKind::WebPage) return BuiltKind::Page;
    if (kind == DocumentKind::Executable) return BuiltKind::Native;
    // An MZ file: a viewer stub with the document behind it is a Windows
    // program; a DOS image with a PE behind its load module runs on both.
    if (FindPayloadPlace(bytes).TrailerEnd) return BuiltKind::Windows;
    return windows::PeHeaderPosition(bytes.data(), bytes.size()) ? BuiltKind::DosWindows : BuiltKind::Dos;
}

bool ReplacesOtherKind(const std::string& path, BuiltKind kind, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadTarget(path, bytes) || bytes.empty()) return false;
    const BuiltKind there = KindOfFile(bytes);
    if (there == kind) return false;
    error = Printable(path) + " is " + KindDescription(there) + "; this build would replace it with " +
            KindDescription(kind) + " (--force replaces it)";
    return true;
}

}  // namespace selfshow
