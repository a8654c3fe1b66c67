#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

using platform::FileAccess;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

long EntriesIn(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder),
                         std::filesystem::directory_iterator());
}

unsigned ModeOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

TEST(AtomicFile, ReplacesWithPermissionsAndLeavesNoTemporary) {
    TempDir dir;
    const auto target = dir / "out.key";
    WriteFileBytes(target, "old");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new bytes", FileAccess::kOwnerOnly));
    EXPECT_EQ(ReadFileBytes(target), "new bytes");
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

TEST(AtomicFile, FailureKeepsEarlierFileAndLeavesNothingBehind) {
    TempDir dir;
    const auto target = dir / "out.req";
    WriteFileBytes(target, "earlier");
    {
        platform::AtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Write("partial"));
        // Dropped without Commit: as after a failure half-way.
    }
    EXPECT_EQ(ReadFileBytes(target), "earlier");
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "missing" / "x.req", "x"));
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

// An existing file keeps its permission bits; a key file is always 0600; a
// new file gets the usual bits less the process's umask.
TEST(AtomicFile, PermissionsOfExistingNewAndKeyFiles) {
    TempDir dir;
    struct Case {
        const char* name;
        int existingMode;  // -1: no earlier file
        FileAccess access;
        unsigned expected;
    };
    const mode_t mask = umask(022);
    const Case cases[] = {
        {"kept.req", 0640, FileAccess::kShared, 0640u},
        {"wide.sdg", 0666, FileAccess::kShared, 0666u},
        {"new.req", -1, FileAccess::kShared, 0644u},
        {"shared.key", 0644, FileAccess::kOwnerOnly, 0600u},
        {"new.key", -1, FileAccess::kOwnerOnly, 0600u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = dir / c.name;
        if (c.existingMode >= 0) {
            WriteFileBytes(target, "earlier");
            ASSERT_EQ(chmod(target.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        ASSERT_TRUE(platform::WriteFileAtomically(target, "later", c.access));
        EXPECT_EQ(ReadFileBytes(target), "later");
        EXPECT_EQ(ModeOf(target), c.expected);
    }
    EXPECT_EQ(umask(mask), 022u) << "the umask must be left alone";
}

// A file nobody may write (0444) is refused like a file that cannot be
// opened, for every user, root included.
TEST(AtomicFile, ReadOnlyTargetIsRefusedAndKept) {
    TempDir dir;
    const auto target = dir / "locked.key";
    WriteFileBytes(target, "earlier");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    for (const FileAccess access : {FileAccess::kShared, FileAccess::kOwnerOnly}) {
        platform::AtomicFile file(target, access);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFileBytes(target), "earlier");
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

// A normal user may not replace another user's file even where the folder
// lets them create files. Run as root, the check runs in a child that has
// become "nobody".
TEST(AtomicFile, FileOfAnotherUserIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const auto target = dir / "root.req";
    WriteFileBytes(target, "root's");
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(!dropped ? 2 : platform::WriteFileAtomically(target, "nobody's") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 2: could not become nobody";
    EXPECT_EQ(ReadFileBytes(target), "root's");
    EXPECT_EQ(EntriesIn(dir.path()), 1);
}

// Saving through a symbolic link replaces the file it names and keeps the
// link, also when the link is relative, chained or names no file yet.
TEST(AtomicFile, SymbolicLinkTargetIsFollowedAndKept) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteFileBytes(dir / "real" / "data.req", "earlier");
    ASSERT_EQ(chmod((dir / "real" / "data.req").c_str(), 0640), 0);
    std::filesystem::create_symlink("real/data.req", dir / "link.req");
    std::filesystem::create_symlink(dir / "link.req", dir / "chain.req");
    std::filesystem::create_symlink("real/later.req", dir / "dangling.req");

    ASSERT_TRUE(platform::WriteFileAtomically(dir / "link.req", "through link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.req"));
    EXPECT_EQ(ReadFileBytes(dir / "real" / "data.req"), "through link");
    EXPECT_EQ(ModeOf(dir / "real" / "data.req"), 0640u);

    ASSERT_TRUE(platform::WriteFileAtomically(dir / "chain.req", "through chain"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain.req"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.req"));
    EXPECT_EQ(ReadFileBytes(dir / "real" / "data.req"), "through chain");

    ASSERT_TRUE(platform::WriteFileAtomically(dir / "dangling.req", "created"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.req"));
    EXPECT_EQ(ReadFileBytes(dir / "real" / "later.req"), "created");

    EXPECT_EQ(EntriesIn(dir.path()), 4);
    EXPECT_EQ(EntriesIn(dir / "real"), 2);
}

// A link to a file nobody may write is refused like the file itself.
TEST(AtomicFile, LinkToReadOnlyFileIsRefused) {
    TempDir dir;
    WriteFileBytes(dir / "locked.key", "earlier");
    ASSERT_EQ(chmod((dir / "locked.key").c_str(), 0444), 0);
    std::filesystem::create_symlink("locked.key", dir / "link.key");
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "link.key", "later"));
    EXPECT_EQ(ReadFileBytes(dir / "locked.key"), "earlier");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.key"));
}

// Names up to the file system's 255-byte limit can be written and replaced.
TEST(AtomicFile, LongestNamesWork) {
    TempDir dir;
    for (const std::size_t length : {248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const auto target = dir / (std::string(length - 4, 'n') + ".req");
        ASSERT_TRUE(platform::WriteFileAtomically(target, "first"));
        ASSERT_TRUE(platform::WriteFileAtomically(target, "second"));
        EXPECT_EQ(ReadFileBytes(target), "second");
    }
    EXPECT_EQ(EntriesIn(dir.path()), 3);
}

}  // namespace
