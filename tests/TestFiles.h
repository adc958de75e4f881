#pragma once
// Files and bytes for the tests: a folder of its own for each test, whole
// files read and written, the output of a command, and the little-endian
// words of DOS files.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace selfshow::testing {

// A folder made for one test (mkdtemp under the temporary folder), removed
// with everything in it when the test is done, so that tests running at once,
// here or in another clone, never share a file.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Dir() const { return Folder; }
    // The path of a file in the folder.
    std::string Path(const std::string& name) const { return Folder + "/" + name; }
    // Writes the file and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string Folder;
};

void WriteText(const std::string& path, const std::string& text);
// The whole file; empty when it cannot be read.
std::string ReadText(const std::string& path);

// A row of a screen as text, without the blanks that end it.
inline std::string WithoutTrailingBlanks(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}
inline std::vector<uint8_t> ReadBytes(const std::string& path) { return Bytes(ReadText(path)); }

// What a shell command writes to its standard output, and its wait status
// (-1 when it could not be started).
std::string CommandOutput(const std::string& command, int& status);

inline uint16_t WordAt(const uint8_t* bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}
inline uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) { return WordAt(bytes.data(), offset); }
inline void PutWordAt(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace selfshow::testing
