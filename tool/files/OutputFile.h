#pragma once
// Files the tool writes are there whole or not at all, and no write destroys
// anything: a target that exists must be a regular file that is not one of
// the files this run reads; a device node, a directory, a named pipe or a
// symbolic link is refused, never replaced. The rules and the writing are the
// terminal viewer's (backends/terminal/WholeFile.h), whose T key keeps them too.
#include <csignal>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "backends/terminal/WholeFile.h"

namespace selfshow {

using terminal::FileMode;

// While one lives, a write past the file size limit (ulimit -f) fails with
// EFBIG, to be told and cleaned up after, instead of ending the tool by
// SIGXFSZ with its temporary file left behind. The signal's action is given
// back after, so that programs the viewer starts get it as it was.
class FileSizeLimitTold {
public:
    FileSizeLimitTold();
    ~FileSizeLimitTold();
    FileSizeLimitTold(const FileSizeLimitTold&) = delete;
    FileSizeLimitTold& operator=(const FileSizeLimitTold&) = delete;

private:
    struct sigaction Saved {};
};

// A failed write's errno in words; EFBIG names the limit.
std::string DescribeWriteError(int error);

// A file read in this run (by device and inode): no output may replace it.
void RememberInput(dev_t device, ino_t inode);

// Writes bytes to standard output and flushes it; false, with error naming
// the cause, when the write fails (a full disk, a closed pipe, the file size
// limit), so that a command never ends in success with its output cut short.
bool WriteStandardOutput(const void* bytes, size_t size, std::string& error);

// The path without the extension of its last component, from which an
// output's default name is made.
std::string WithoutExtension(const std::string& path);

// Whether path may be written; error names the cause when not.
bool CheckOutputTarget(const std::string& path, std::string& error);

// Checks the target, writes bytes under a temporary name in the same folder,
// then renames it over path; on failure path is left as it was and error
// names the cause. An existing file keeps its permission bits (an executable
// gains execute permission where it has read permission) but never its
// set-user-ID, set-group-ID or sticky bit, and the new file is the writer's;
// a new one gets the
// usual permissions under the umask, with the execute bits for an executable.
bool WriteFileWhole(const std::string& path, const uint8_t* bytes, size_t size, FileMode mode, std::string& error);

}  // namespace selfshow
