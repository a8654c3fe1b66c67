// The envelope's archive, checked with unzip and zipinfo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "archive/CompressFiles.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

using archive::CompressFiles;
using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::WriteFileBytes;

std::string Q(const std::filesystem::path& p) {
    return ShellQuote(p.string());
}

class CompressTest : public ::testing::Test {
  protected:
    std::filesystem::path Make(const std::string& relative, const std::string& bytes) {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path, bytes);
        return path;
    }
    testsupport::TempDir dir_;
    const std::filesystem::path archive_ = dir_ / "envelope.pso";
};

TEST_F(CompressTest, EntriesAreBareNamesInReverseOrderDeflatedAndStamped) {
    const platform::FixedClock clock({2004, 11, 23, 4, 39, 10}, {2004, 11, 23, 10, 39, 10});
    const platform::ScopedClock pinned(clock);
    std::string big;
    for (int i = 0; i < 100000; ++i) {
        big += "linea " + std::to_string(i % 97) + "\r\n";
    }
    const auto a = Make("a/ABC010101AB1_0411230439.req", std::string("\x30\x82\0\x01", 4));
    const auto b = Make("b/ABC010101AB1_0411230439.req", big);
    const auto c = Make("c/Sucursal.req", "");
    WriteFileBytes(archive_, std::string(50000, 'x'));  // replaced, not appended to
    ASSERT_EQ(CompressFiles(a.string() + "|" + b.string() + "|" + c.string(), archive_, false),
              archive::kCompressOk);

    const auto test = RunCommand("unzip -t " + Q(archive_));
    EXPECT_EQ(test.exitCode, 0) << test.output;
    const auto info = RunCommand("zipinfo -T " + Q(archive_));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    const auto first = info.output.find(" Sucursal.req");
    const auto second = info.output.find("ABC010101AB1_0411230439.req");
    const auto third = info.output.find("ABC010101AB1_0411230439.req", second + 1);
    ASSERT_NE(first, std::string::npos) << info.output;
    EXPECT_LT(first, second);
    ASSERT_NE(third, std::string::npos) << info.output;
    EXPECT_EQ(info.output.find("/ABC"), std::string::npos) << "no folders in names";
    // Deflate at the default level, the local time of packing (DOS time
    // keeps even seconds).
    EXPECT_EQ(
        RunCommand("zipinfo -T " + Q(archive_) + " | grep -c ' defN 20041123.043910 '").output,
        "3\n")
        << info.output;
    const auto verbose = RunCommand("zipinfo -v " + Q(archive_));
    EXPECT_EQ(
        RunCommand("zipinfo -v " + Q(archive_) + " | grep -c 'length of extra field: *0 bytes'")
            .output,
        "3\n")
        << verbose.output;
    EXPECT_EQ(RunCommand("zipinfo -v " + Q(archive_) +
                         " | grep -c 'length of file comment: *0 characters'")
                  .output,
              "3\n");
    EXPECT_NE(verbose.output.find("There is no zipfile comment."), std::string::npos);
    // The local headers follow each other with no extra field and no data
    // descriptor.
    const std::string zip = ReadFileBytes(archive_);
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zip[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(zip[at + 1])) << 8;
    };
    std::size_t at = 0;
    for (int entry = 0; entry < 3; ++entry) {
        ASSERT_EQ(zip.compare(at, 4, "PK\x03\x04"), 0) << entry;
        EXPECT_EQ(u16(at + 6) & 0x08, 0u) << "no data descriptor";
        EXPECT_EQ(u16(at + 8), 8u) << "deflate";
        EXPECT_EQ(u16(at + 28), 0u) << "no extra field";
        at += 30 + u16(at + 26) + u16(at + 28) + (u16(at + 18) | u16(at + 20) << 16);
    }
    EXPECT_EQ(zip.compare(at, 4, "PK\x01\x02"), 0);
    // The third entry (the first of the list) holds the first file.
    EXPECT_TRUE(RunCommand("unzip -p " + Q(archive_) + " Sucursal.req").output.empty());
    const auto both = RunCommand("unzip -p " + Q(archive_) + " ABC010101AB1_0411230439.req");
    EXPECT_TRUE(both.output == big + std::string("\x30\x82\0\x01", 4));
}

TEST_F(CompressTest, KeepingFoldersAndSpanishNames) {
    const auto n = Make(
        "d/\xC3\x91"
        "ANDU_1.req",
        "ene");  // UTF-8 file name
    ASSERT_EQ(CompressFiles(n.string(), archive_, false), archive::kCompressOk);
    // The entry name is stored in Windows-1252: N with tilde is one byte.
    const std::string zip = ReadFileBytes(archive_);
    EXPECT_NE(zip.find("\xD1"
                       "ANDU_1.req"),
              std::string::npos);
    EXPECT_EQ(zip.find("\xC3\x91"), std::string::npos);

    const auto plain = Make("e/f.req", "efe");
    ASSERT_EQ(CompressFiles(plain.string(), archive_, true), archive::kCompressOk);
    EXPECT_NE(ReadFileBytes(archive_).find(plain.string()), std::string::npos);
}

TEST_F(CompressTest, Failures) {
    const auto a = Make("a.req", "a");
    EXPECT_EQ(CompressFiles("", archive_, false), archive::kCompressNoList);
    EXPECT_FALSE(std::filesystem::exists(archive_));
    EXPECT_EQ(CompressFiles(a.string(), dir_ / "no" / "x.pso", false),
              archive::kCompressCannotCreate);
    EXPECT_EQ(CompressFiles(a.string() + "|" + (dir_ / "missing.req").string(), archive_, false),
              archive::kCompressCannotOpenFile);
    EXPECT_EQ(CompressFiles(a.string() + "|", archive_, false), archive::kCompressCannotOpenFile);
    EXPECT_EQ(CompressFiles(dir_.path().string(), archive_, false),
              archive::kCompressCannotOpenFile)
        << "a folder is not a file";
    // The partly written archive was closed: it is a complete, readable zip.
    EXPECT_EQ(CompressFiles((dir_ / "missing.req").string() + "|" + a.string(), archive_, false),
              archive::kCompressCannotOpenFile);
    const auto list = RunCommand("unzip -l " + Q(archive_));
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find("a.req"), std::string::npos);
}

// Only regular files within the limit are read: a FIFO never blocks and a
// device without end is not read until memory runs out.
TEST_F(CompressTest, OnlyRegularFilesWithinTheLimit) {
    const auto a = Make("a.req", "a");
    ASSERT_EQ(mkfifo((dir_ / "fifo.req").c_str(), 0600), 0);
    const auto most = Make("most.req", std::string(archive::kMaxFileBytes, 'x'));
    const auto over = Make("over.req", std::string(archive::kMaxFileBytes + 1, 'x'));
    for (const std::string& bad :
         {(dir_ / "fifo.req").string(), std::string("/dev/zero"), over.string()}) {
        EXPECT_EQ(CompressFiles(a.string() + "|" + bad, archive_, false),
                  archive::kCompressCannotOpenFile)
            << bad;
    }
    ASSERT_EQ(CompressFiles(most.string(), archive_, false), archive::kCompressOk);
    EXPECT_TRUE(RunCommand("unzip -p " + Q(archive_)).output == ReadFileBytes(most));
}

// The archive path is never written through a link, nor over a file of the
// list under any name; a FIFO there is refused at once. Nothing is touched.
TEST_F(CompressTest, ArchivePathThatWouldHarmAFileIsRefused) {
    const auto a = Make("a.req", "contenido a");
    const auto b = Make("b.req", "contenido b");
    const auto victim = Make("victim.txt", "no tocar");
    std::filesystem::create_symlink(victim, archive_);
    EXPECT_EQ(CompressFiles(a.string(), archive_, false), archive::kCompressCannotCreate);
    EXPECT_EQ(ReadFileBytes(victim), "no tocar");
    std::filesystem::create_symlink(dir_ / "nowhere", dir_ / "dangling.pso");
    EXPECT_EQ(CompressFiles(a.string(), dir_ / "dangling.pso", false),
              archive::kCompressCannotCreate);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));

    std::filesystem::create_symlink(a, dir_ / "link.pso");
    std::filesystem::create_hard_link(a, dir_ / "hard.pso");
    for (const auto& target : {a, dir_ / "link.pso", dir_ / "hard.pso"}) {
        EXPECT_EQ(CompressFiles(b.string() + "|" + a.string(), target, false),
                  archive::kCompressCannotCreate)
            << target;
        EXPECT_EQ(ReadFileBytes(a), "contenido a") << target;
    }

    ASSERT_EQ(mkfifo((dir_ / "fifo.pso").c_str(), 0600), 0);
    EXPECT_EQ(CompressFiles(a.string(), dir_ / "fifo.pso", false), archive::kCompressCannotCreate);
}

// 65,535 entries is the most an archive without the 64-bit extensions holds.
TEST_F(CompressTest, AtMostTheEntriesOfAPlainZip) {
    const auto a = Make("a.req", "a");
    const std::string entry = a.string();
    std::string list = entry;
    for (std::size_t i = 1; i < archive::kMaxEntries; ++i) {
        list += '|';
        list += entry;
    }
    const std::string tooMany = list + '|' + entry;
    EXPECT_EQ(CompressFiles(tooMany, archive_, false), archive::kCompressCannotCreate);
    EXPECT_FALSE(std::filesystem::exists(archive_));
    ASSERT_EQ(CompressFiles(list, archive_, false), archive::kCompressOk);
    const auto test = RunCommand("unzip -tq " + Q(archive_));
    EXPECT_EQ(test.exitCode, 0) << test.output.substr(0, 2000);
    const auto header = RunCommand("zipinfo -h " + Q(archive_)).output;
    EXPECT_NE(header.find("number of entries: 65535"), std::string::npos) << header;
}

}  // namespace
