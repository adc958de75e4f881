#include "tool/files/DocumentInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "tool/common/Messages.h"
#include "tool/files/OutputFile.h"
#include "tool/files/WebPage.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow {

namespace {

// Why a file of this kind is no input; nullptr when it may be read.
const char* RefusedKind(const struct stat& info, int fd) {
    if (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) return nullptr;
    if (S_ISDIR(info.st_mode)) return "a directory, not a document";
    if (S_ISCHR(info.st_mode) && isatty(fd)) return nullptr;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device, not a document";
    return "not a regular file";
}

std::string TooLarge(const std::string& amount) {
    return amount + " bytes, not a document: one is at most " + std::to_string(LargestInput) +
           " bytes (four times the " + std::to_string(LargestText) + " bytes of text a document holds)";
}

// Up to limit bytes, or fewer at the end of the input; the buffer grows as
// the input comes, from expected bytes on.
bool ReadUpTo(int fd, size_t limit, size_t expected, std::vector<uint8_t>& bytes) {
    constexpr size_t FirstBuffer = 64 * 1024;
    bytes.resize(std::min(limit, std::max(expected, FirstBuffer)));
    size_t have = 0;
    while (have < limit) {
        if (have == bytes.size()) bytes.resize(std::min(limit, 2 * bytes.size()));
        const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    const std::string name = Printable(path);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = name + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    const char* refused = fstat(fd, &info) != 0 ? std::strerror(errno) : RefusedKind(info, fd);
    if (!refused && S_ISREG(info.st_mode) && info.st_size > off_t(LargestInput)) {
        error = name + ": " + TooLarge(std::to_string(info.st_size));
        close(fd);
        return false;
    }
    const size_t expected = S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) + 1 : 0;
    const bool read = !refused && ReadUpTo(fd, LargestInput + 1, expected, bytes);
    const int readErrno = errno;
    close(fd);
    if (refused || !read) {
        error = name + ": " + (refused ? refused : std::strerror(readErrno));
        return false;
    }
    if (bytes.size() > LargestInput) {
        error = name + ": " + TooLarge("more than " + std::to_string(LargestInput));
        return false;
    }
    RememberInput(info.st_dev, info.st_ino);
    return true;
}

bool LooksLikeImage(const std::vector<uint8_t>& bytes) {
    constexpr size_t HeaderBytes = 64;
    if (FindPayloadPlace(bytes).TrailerEnd) return true;  // a viewer stub with the document behind it
    if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    for (size_t i = 2; i < bytes.size() && i < HeaderBytes; ++i)
        if (bytes[i] == 0) return true;
    return false;
}

DocumentKind KindOf(const std::vector<uint8_t>& bytes) {
    constexpr uint8_t Elf[] = {0x7F, 'E', 'L', 'F'};
    if (bytes.size() >= sizeof Elf && std::memcmp(bytes.data(), Elf, sizeof Elf) == 0) return DocumentKind::Executable;
    if (LooksLikeImage(bytes)) return DocumentKind::DosImage;
    return LooksLikeWebPage(bytes) ? DocumentKind::WebPage : DocumentKind::Source;
}

bool ImageFromBytes(const std::vector<uint8_t>& bytes, const BuildSettings& settings, LoadedDocument& loaded,
                    std::string& error, const std::string& path) {
    const DocumentKind kind = KindOf(bytes);
    if (kind != DocumentKind::Source) {
        const bool read = kind == DocumentKind::DosImage     ? ImageFromFile(bytes, loaded, error)
                          : kind == DocumentKind::Executable ? ImageFromNativeExecutable(bytes, loaded, error)
                                                             : ImageFromWebPage(bytes, loaded, error);
        if (read && settings.PageGiven) loaded.Page = settings.Reading.Page;
        if (read && !settings.Language.empty()) loaded.Language = settings.Language;
        return read;
    }
    std::string chosen;
    const BuildSettings read = SettingsForSource(bytes, settings, chosen);
    ConvertedSource converted;
    ConvertSource(bytes, read, converted);
    std::string described;
    for (const Finding& f : converted.Findings)
        if (f.Level == Severity::Error) described += (described.empty() ? "" : "\n") + DescribeFinding(path, f);
    if (!converted.Made) {
        error = described;
        return false;
    }
    // A converted source is shown whatever it lacks ("?" in its place): a reader wants to read it.
    if (!described.empty()) std::cerr << described << "\n";
    if (!ImageFromCodePageText(converted.Text, read, loaded, error)) return false;
    if (settings.Language.empty()) loaded.Language = converted.Language;
    return true;
}

bool LoadDocument(const std::string& path, const BuildSettings& given, LoadedDocument& loaded,
                  std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    const std::string name = Printable(path);
    BuildSettings settings = given;
    settings.Reading.From = SourceFormatFor(path, given.Reading.From);
    settings.SourceName = SourceNameOf(path);
    if (!ImageFromBytes(bytes, settings, loaded, error, name)) {
        error = error.rfind(name + ":", 0) == 0 ? error : name + ": " + error;
        return false;
    }
    const ImageCheck check = ValidateImage(loaded.Doc);
    if (check.Fault != ImageFault::None) {
        error = name + ": " + DescribeImageCheck(check);
        return false;
    }
    return true;
}

void KeepUnpackedImage(LoadedDocument& loaded) {
    DocumentImage& doc = loaded.Doc;
    if (doc.Layout == DocumentLayout::Classic || doc.Segment == loaded.Segment.get()) return;
    loaded.Segment = std::make_unique<uint8_t[]>(doc.Extent);
    std::memcpy(loaded.Segment.get(), doc.Segment, doc.Extent);
    doc.Segment = loaded.Segment.get();
}

bool TakeRecordedCodePage(uint16_t number, LoadedDocument& loaded, std::string& error) {
    if (FindCodePage(number, loaded.Page)) return true;
    error = "its code page field holds " + std::to_string(number) + ", which is none of the code pages " +
            CodePageList();
    return false;
}

}  // namespace selfshow
