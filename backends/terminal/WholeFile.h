#pragma once
// Writing a file so that no write destroys anything: a target that exists
// must be a regular file that is not one of the files being read (a device,
// a terminal, a directory, a named pipe or a symbolic link is refused, never
// replaced), and the bytes go to a temporary name in the target's folder,
// renamed over the target only once all of them are written and synced. The
// T key of the terminal viewer and the tool's outputs keep the same rules.
// Uses only the C library (no heap), so the native stub links it too.
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

namespace selfshow::terminal {

enum class FileMode : uint8_t { Plain, Executable };

// A file by device and inode, as stat gives them.
struct FileIdentity {
    dev_t Device;
    ino_t Inode;
};

enum class TargetFault : uint8_t {
    None,
    CannotInspect,  // lstat failed for another reason than a missing file (errno)
    SymbolicLink,
    Directory,
    Device,  // a character or block device: a terminal, a disk, /dev/null
    NamedPipe,
    NotRegular,  // a socket, or any other kind
    BeingRead,   // one of the files being read
};

// "a symbolic link", "a directory", ...: what the target is, for a message
// that says "NAME: is ..."; nullptr for None, CannotInspect and BeingRead,
// which each caller words itself.
const char* DescribeTargetKind(TargetFault fault);

// What is found at a target that may be written.
struct OutputTarget {
    bool Exists;
    mode_t Mode;  // of the existing file
};

// Whether path may be written; reading lists the files being read.
TargetFault InspectOutputTarget(const char* path, const FileIdentity* reading, size_t readingCount,
                                OutputTarget& target);

// A file being written under its temporary name.
struct WholeFile {
    int Fd = -1;
    bool Failed = false;  // a write went wrong: the file is never renamed into place
    int Error = 0;        // the failed write's errno
    mode_t Permissions = 0;
    char Temporary[PATH_MAX] = {};
    char Target[PATH_MAX] = {};
};

// Makes the temporary file beside an inspected target; false (errno set)
// when it cannot be made. An existing file's permission bits are kept (an
// executable gains execute permission where it has read permission), but not
// its set-user-ID, set-group-ID and sticky bits; the file that replaces it
// belongs to whoever writes it. A new
// file gets the usual ones under the umask, execute bits for an executable.
bool BeginWholeFile(const char* path, const OutputTarget& target, FileMode mode, WholeFile& file);
// Appends bytes; false (and the file marked failed) when not all were written.
bool WriteToWholeFile(WholeFile& file, const uint8_t* bytes, size_t length);
// Sets the permissions, syncs, closes and renames the file over its
// target; on any failure (errno set) the temporary file is removed and the
// target is as it was.
bool FinishWholeFile(WholeFile& file);
// Removes the temporary file: the target stays as it was.
void AbandonWholeFile(WholeFile& file);

}  // namespace selfshow::terminal
