// The tool's outputs: a replaced file keeps its permission bits but never
// set-user-ID, set-group-ID or sticky, and a write past the file size limit
// is told, with nothing left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/TestFiles.h"
#include "tool/files/OutputFile.h"

namespace selfshow::testing {
namespace {

// Joins the entry names with a space after each, in the order readdir gives them, so two listings
// of a folder can be compared as strings. Dot names are passed over, "." and ".." among them,
// except those that begin with ".selfshow-", so that a temporary file left behind shows up.
std::string Names(const ScratchFolder& folder) {
    std::string names;
    DIR* dir = opendir(folder.Dir().c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.' || std::string(entry->d_name).rfind(".selfshow-", 0) == 0)
            names += std::string(entry->d_name) + " ";
    closedir(dir);
    return names;
}

TEST(OutputFile, AReplacedFileKeepsItsPermissionsButNoSetIdOrStickyBit) {
    // Existing is the mode before the write, Written the mode expected after it. With 0600 and
    // Executable the owner gains execute, giving 0700, while group and others, who had nothing,
    // still get nothing.
    const struct {
        mode_t Existing;
        FileMode Mode;
        mode_t Written;
    } cases[] = {
        {06777, FileMode::Executable, 0777},
        {04755, FileMode::Executable, 0755},
        {02750, FileMode::Executable, 0750},
        {01644, FileMode::Plain, 0644},
        {06640, FileMode::Plain, 0640},
        {0600, FileMode::Executable, 0700},
    };
    const ScratchFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.Write("target", "old");
        // Set after the content is written, because the umask trims the mode of a new file and a
        // write may clear the set-ID bits.
        ASSERT_EQ(chmod(path.c_str(), c.Existing), 0);
        std::string error;
        const uint8_t bytes[] = {'n', 'e', 'w'};
        ASSERT_TRUE(WriteFileWhole(path, bytes, sizeof bytes, c.Mode, error)) << error;
        struct stat written {};
        ASSERT_EQ(stat(path.c_str(), &written), 0);
        // The mask drops the file type but keeps the three special bits, so equality with 0777
        // also shows that 06777 lost both set-ID bits.
        EXPECT_EQ(written.st_mode & 07777, c.Written) << std::oct << c.Existing;
        EXPECT_EQ(written.st_uid, geteuid()) << "the new file is the writer's";
    }
}

// Every command that writes a file, under a limit of 512 bytes: the limit
// is told, the old file stays, and no temporary file is left.
TEST(OutputFile, APastTheSizeLimitIsToldAndLeavesNothing) {
    const ScratchFolder folder;
    const std::string text = folder.Write("doc.txt", std::string(40, 'x') + "\n" + std::string(2000, 'y') + "\n");
    const std::string markdown = folder.Write("doc.md", "# Title\n\n" + std::string(2000, 'z') + "\n");
    const std::string commands[] = {
        "build doc.txt -o out --target native --force",
        "build doc.txt -o out.html --target html --force",
        "convert doc.md -o out.txt",
        "screenshot doc.txt -o out.html",
    };
    for (const std::string& command : commands) {
        // The longer names are tried first, since "out" is found in all four commands.
        const std::string target = folder.Write(command.find("out.html") != std::string::npos ? "out.html"
                                                : command.find("out.txt") != std::string::npos ? "out.txt"
                                                                                                : "out",
                                                "old");
        const std::string before = Names(folder);
        int status = 0;
        // The limit is set in the command's own shell, so the test can still write its files.
        const std::string out = CommandOutput("cd '" + folder.Dir() + "' && ulimit -f 1 && '" SELFSHOW_BINARY "' " +
                                                  command + " 2>&1",
                                              status);
        // Passing the limit raises SIGXFSZ, which by default ends a process before it can report
        // anything.
        ASSERT_TRUE(WIFEXITED(status)) << command << ": ended by a signal";
        EXPECT_NE(WEXITSTATUS(status), 0) << command;
        EXPECT_NE(out.find("file size limit (ulimit -f)"), std::string::npos) << command << ": " << out;
        EXPECT_EQ(ReadText(target), "old") << command;
        EXPECT_EQ(Names(folder), before) << command;
    }
}

}  // namespace
}  // namespace selfshow::testing
