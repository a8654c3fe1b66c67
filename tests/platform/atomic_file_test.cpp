#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

TEST(AtomicFile, ReplacesWithPermissionsAndLeavesNoTemporary) {
    TempDir dir;
    const auto target = dir / "out.key";
    WriteFileBytes(target, "old");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new bytes", 0600));
    EXPECT_EQ(ReadFileBytes(target), "new bytes");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicFile, FailureKeepsEarlierFileAndLeavesNothingBehind) {
    TempDir dir;
    const auto target = dir / "out.req";
    WriteFileBytes(target, "earlier");
    {
        platform::AtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        file.Write("partial");
        // Dropped without Commit: as after a failure half-way.
    }
    EXPECT_EQ(ReadFileBytes(target), "earlier");
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "missing" / "x.req", "x"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
