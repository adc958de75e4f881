/*
 * Tells what kind of file some bytes are, reads them as that kind and checks the result.
 * LoadDocument reads the file and settles the source format and name; ImageFromBytes asks KindOf
 * and then unpacks a built file or converts a source; ValidateImage comes last. A step that fails
 * leaves its reason in the error string and stops the rest.
 */
#include "tool/files/DocumentInput.h"

#include <cstring>
#include <iostream>

#include "backends/windows/PeImage.h"
#include "tool/common/Messages.h"
#include "tool/files/ImageFile.h"
#include "tool/files/PayloadPlace.h"
#include "tool/files/WebPage.h"
#include "tool/files/WholeInput.h"
#include "tool/sources/SourceConversion.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

bool LooksLikeImage(const std::vector<uint8_t>& bytes) {
    constexpr size_t HeaderBytes = 64;
    if (FindPayloadPlace(bytes).TrailerEnd) return true;  // a viewer stub with the document behind it
    if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    // Only the first 64 bytes count: a NUL further on does not turn a text that begins with MZ
    // into an image.
    for (size_t i = 2; i < bytes.size() && i < HeaderBytes; ++i)
        if (bytes[i] == 0) return true;
    return false;
}

// The order of the tests decides: the web page test is reached only by bytes that are neither ELF
// nor an image, and what no test claims is a source.
FileKind KindOf(const std::vector<uint8_t>& bytes) {
    constexpr uint8_t Elf[] = {0x7F, 'E', 'L', 'F'};
    if (bytes.size() >= sizeof Elf && std::memcmp(bytes.data(), Elf, sizeof Elf) == 0) return FileKind::Native;
    if (!LooksLikeImage(bytes)) return LooksLikeWebPage(bytes) ? FileKind::Page : FileKind::Source;
    // A viewer stub with the document behind it is a Windows program; a DOS
    // image with a PE behind its load module runs on both.
    if (FindPayloadPlace(bytes).TrailerEnd) return FileKind::Windows;
    return windows::PeHeaderPosition(bytes.data(), bytes.size()) ? FileKind::DosWindows : FileKind::Dos;
}

bool ImageFromBytes(const std::vector<uint8_t>& bytes, const BuildSettings& settings, LoadedDocument& loaded,
                    std::string& error, const std::string& path) {
    const FileKind kind = KindOf(bytes);
    if (kind != FileKind::Source) {
        const bool read = kind == FileKind::Native ? ImageFromNativeExecutable(bytes, loaded, error)
                          : kind == FileKind::Page ? ImageFromWebPage(bytes, loaded, error)
                                                   : ImageFromFile(bytes, loaded, error);
        // What the caller asks for overrides what the file recorded, so it is applied after the
        // read. Bright backgrounds can only be switched on here: without the setting the file's
        // own flag stays.
        if (read && settings.PageGiven) loaded.Page = settings.Reading.Page;
        if (read && settings.BrightBackgrounds) loaded.Settings.DisplayFlags |= BrightBackgroundsFlag;
        if (read && !settings.Language.empty()) loaded.Language = settings.Language;
        return read;
    }
    std::string chosen;
    const BuildSettings read = SettingsForSource(bytes, settings, chosen);
    ConvertedSource converted;
    ConvertSource(bytes, read, converted);
    std::string described;
    // Only errors are gathered, one to a line; warnings and notes are passed over.
    for (const Finding& f : converted.Findings)
        if (f.Level == Severity::Error) described += (described.empty() ? "" : "\n") + DescribeFinding(path, f);
    if (!converted.Made) {
        error = described;
        return false;
    }
    // A converted source is shown whatever it lacks ("?" in its place): a reader wants to read it.
    if (!described.empty()) std::cerr << described << "\n";
    if (!ImageFromCodePageText(converted.Text, ShownAsAsked(read, converted), loaded, error)) return false;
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
        // A source's errors already begin with the name, since DescribeFinding got it as the path;
        // others get it here, so that it does not appear twice.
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

}  // namespace selfshow
