/*
 * Checks ReadRegularFile against real files in a temporary folder. A read succeeds with every byte
 * when the size is at or under the limit. Each refusal carries a ReadFailure reason and returns no
 * bytes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/RegularFile.h"
#include "support/TempDir.h"

namespace {

using platform::ReadFailure;
using platform::ReadRegularFile;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

TEST(ReadRegularFile, ReadsUpToTheLimitInclusive) {
    TempDir dir;
    // The last two bytes, a NUL and 0xff, need the explicit length 2. They show the read is binary
    // and does not stop at a zero byte.
    const std::string content = std::string(5000, 'k') + std::string("\0\xff", 2);
    WriteFileBytes(dir / "key", content);
    WriteFileBytes(dir / "empty", "");

    // A limit equal to the size, 5002 here, is accepted, so the limit is inclusive.
    const platform::ReadResult exact = ReadRegularFile(dir / "key", content.size());
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact.bytes, content);

    const platform::ReadResult roomy = ReadRegularFile(dir / "key", 1 << 20);
    ASSERT_TRUE(roomy.ok());
    EXPECT_EQ(roomy.bytes, content);

    // An empty file with limit 0 succeeds with no bytes, so a zero limit is not an error in
    // itself.
    const platform::ReadResult empty = ReadRegularFile(dir / "empty", 0);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

// Each refusal says why, so that callers can keep their own status for it;
// none of them blocks (a FIFO with no writer would hang a blocking open).
TEST(ReadRegularFile, RefusalsTellWhy) {
    TempDir dir;
    WriteFileBytes(dir / "big", std::string(4097, 'x'));
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);

    struct Case {
        std::filesystem::path path;
        std::size_t limit;
        ReadFailure expected;
    };
    // 4097 bytes exceed 4096 by one, and any non-empty file exceeds limit 0. The folder, the FIFO
    // and the character device /dev/zero all count as not regular.
    const Case cases[] = {
        {dir / "missing", 100, ReadFailure::kCannotOpen},
        {dir / "big", 4096, ReadFailure::kTooBig},
        {dir / "big", 0, ReadFailure::kTooBig},
        {dir / "folder", 100, ReadFailure::kNotRegular},
        {dir / "fifo", 100, ReadFailure::kNotRegular},
        {"/dev/zero", 100, ReadFailure::kNotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const platform::ReadResult result = ReadRegularFile(c.path, c.limit);
        EXPECT_EQ(result.failure, c.expected);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(ReadRegularFile, UnreadableFileCannotBeOpened) {
    // Permission bits do not stop the superuser, so the mode-0 file would open and kCannotOpen
    // could not be seen.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    TempDir dir;
    WriteFileBytes(dir / "secret", "x");
    ASSERT_EQ(chmod((dir / "secret").c_str(), 0), 0);
    EXPECT_EQ(ReadRegularFile(dir / "secret", 100).failure, ReadFailure::kCannotOpen);
}

}  // namespace
