// WriteWholeFile, GetFileSize and ReadWholeFile.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "KeyTestSupport.h"
#include "crypto/CryptoSession.h"
#include "support/TempDir.h"

using crypto::CryptoSession;

namespace {

// The explicit length of 12 keeps the embedded zero bytes, which building the string from the
// literal alone would cut off at the first one.
const std::string kBinary("\x30\x82\x00\xff\r\n\x1a\x00tail", 12);

// Each test gets its own session and its own temporary folder, so files written in one test do not
// show up in another.
class WholeFileTest : public ::testing::Test {
  protected:
    CryptoSession session_;
    testsupport::TempDir dir_;
};

TEST_F(WholeFileTest, RoundTripsRawBytes) {
    const auto path = dir_ / "r.req";
    ASSERT_TRUE(session_.WriteWholeFile(path, kBinary));
    EXPECT_EQ(testsupport::ReadFileBytes(path), kBinary);

    std::uint64_t size = 0;
    ASSERT_TRUE(session_.GetFileSize(path, size));
    EXPECT_EQ(size, kBinary.size());

    std::vector<unsigned char> buffer(kBinary.size(), 0);
    std::size_t length = buffer.size();  // exactly the file size
    // ReadWholeFile takes length as the capacity on entry and sets it to the number of bytes read.
    // A capacity equal to the file size is enough.
    ASSERT_TRUE(session_.ReadWholeFile(path, buffer, length));
    EXPECT_EQ(length, kBinary.size());
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), kBinary);

    std::string bytes;
    // The string form takes the largest size it will accept as its third argument and fills the
    // string with the file's bytes.
    ASSERT_TRUE(session_.ReadWholeFile(path, bytes, kBinary.size()));
    EXPECT_EQ(bytes, kBinary);

    // An existing file is replaced, and an empty file reads as empty.
    ASSERT_TRUE(session_.WriteWholeFile(path, ""));
    length = buffer.size();
    ASSERT_TRUE(session_.ReadWholeFile(path, buffer, length));
    EXPECT_EQ(length, 0u);
}

TEST_F(WholeFileTest, FailuresLeaveTheCallersDataAlone) {
    const auto path = dir_ / "r.req";
    ASSERT_TRUE(session_.WriteWholeFile(path, kBinary));
    std::vector<unsigned char> buffer(64, 0xAA);
    const std::vector<unsigned char> untouched = buffer;

    // Larger than the capacity given, or than the buffer itself.
    std::size_t length = kBinary.size() - 1;
    // A capacity one byte short of the file must fail and leave length as it was. The same holds
    // when length claims more room than the vector really has.
    EXPECT_FALSE(session_.ReadWholeFile(path, buffer, length));
    EXPECT_EQ(length, kBinary.size() - 1);
    std::vector<unsigned char> small(kBinary.size() - 1, 0xAA);
    length = 4096;
    EXPECT_FALSE(session_.ReadWholeFile(path, small, length));
    EXPECT_EQ(length, 4096u);
    std::string bytes = "before";
    EXPECT_FALSE(session_.ReadWholeFile(path, bytes, kBinary.size() - 1));
    EXPECT_EQ(bytes, "before");

    // Missing files, folders and a FIFO (which must not block the read).
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // For a missing file, a folder and a FIFO, every call must fail and leave size, length, buffer
    // and string untouched. A FIFO opened for reading would wait for a writer, so it has to be
    // refused without blocking.
    for (const auto& missing : {dir_ / "none.req", dir_.path(), dir_ / "fifo"}) {
        std::uint64_t size = 77;
        EXPECT_FALSE(session_.GetFileSize(missing, size));
        EXPECT_EQ(size, 77u);
        length = buffer.size();
        EXPECT_FALSE(session_.ReadWholeFile(missing, buffer, length));
        EXPECT_EQ(length, buffer.size());
        EXPECT_FALSE(session_.ReadWholeFile(missing, bytes, 4096));
    }
    EXPECT_EQ(buffer, untouched);
    EXPECT_EQ(bytes, "before");
}

TEST_F(WholeFileTest, FailedWritesKeepTheEarlierFile) {
    EXPECT_FALSE(session_.WriteWholeFile(dir_ / "missing" / "r.req", kBinary));

    const auto path = dir_ / "r.req";
    testsupport::WriteFileBytes(path, "earlier");
    const auto before = keytest::FolderNames(dir_.path());
    {
        // Within this scope, writes past 100 bytes fail, so the 4096-byte write cannot complete.
        // The earlier file must survive, and the unchanged folder listing shows that no leftover
        // file was created.
        const keytest::ScopedFileSizeLimit limit(100);
        EXPECT_FALSE(session_.WriteWholeFile(path, std::string(4096, 'x')));
    }
    EXPECT_EQ(testsupport::ReadFileBytes(path), "earlier");
    EXPECT_EQ(keytest::FolderNames(dir_.path()), before);
}

}  // namespace
