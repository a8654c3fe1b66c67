// Signed packages, checked with the openssl command line as an independent
// reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "platform/Clock.h"
#include "support/TempDir.h"
#include "support/TestPki.h"

namespace {

using crypto::CryptoSession;
using testsupport::OpenSslCli;
using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TestPki;
using testsupport::WriteFileBytes;

// Shell-quotes a path for the openssl command lines built below.
std::string Q(const std::filesystem::path& p) {
    return ShellQuote(p.string());
}

// Overlapping matches are counted, because each search restarts one character past the previous
// hit; for example, "aa" occurs twice in "aaa".
std::size_t Count(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

// Each test writes the shared PKI's certificate and seal request into its own temporary directory.
// The two-argument Sign uses the holder's DER key and password with that certificate.
class SignedPackageTest : public ::testing::Test {
  protected:
    // Runs once before any test in the suite, and registration must succeed before anything is
    // signed.
    static void SetUpTestSuite() { ASSERT_TRUE(crypto::RegisterAlgorithmTables()); }

    void SetUp() override {
        WriteFileBytes(certificate_, pki_.AdvancedSignatureCertificate());
        WriteFileBytes(request_, pki_.SealRequest());
    }

    crypto::CryptoStatus Sign(const std::filesystem::path& data, const std::filesystem::path& out,
                              const std::filesystem::path& key, std::string_view password,
                              const std::filesystem::path& certificate) const {
        // SignFile takes its arguments in a different order: certificate, key, password, data,
        // then output.
        return session_.SignFile(certificate, key, password, data, out);
    }
    crypto::CryptoStatus Sign(const std::filesystem::path& data,
                              const std::filesystem::path& out) const {
        return Sign(data, out, pki_.HolderKeyDer(), TestPki::kPassword, certificate_);
    }

    const TestPki& pki_ = TestPki::Shared();
    // dir_ must be declared before certificate_ and request_, because they are initialized from it
    // in declaration order.
    testsupport::TempDir dir_;
    const std::filesystem::path certificate_ = dir_ / "fea.cer";
    const std::filesystem::path request_ = dir_ / "seal.req";
    CryptoSession session_;
};

TEST_F(SignedPackageTest, PackageVerifiesAndCarriesTheDataUnchanged) {
    const platform::FixedClock clock({2024, 3, 5, 0, 7, 8}, {2024, 3, 5, 6, 7, 8});
    const platform::ScopedClock pinned(clock);
    std::string binary;
    // Since 7 is odd, i * 7 % 256 steps through all 256 byte values. 8193 bytes is one more than
    // 8192.
    for (int i = 0; i < 8193; ++i) {
        binary.push_back(static_cast<char>(i * 7 % 256));  // CR, LF, NUL and the rest
    }
    WriteFileBytes(dir_ / "binary.pso", binary);
    // Both inputs are signed in turn to the same output name, and each verification reads the
    // latest package.
    for (const auto& data : {request_, dir_ / "binary.pso"}) {
        SCOPED_TRACE(data.string());
        const auto out = dir_ / "out.sdg";
        ASSERT_EQ(Sign(data, out), crypto::status::kOk);
        const auto recovered = dir_ / "recovered";
        const auto verify =
            RunCommand(OpenSslCli() + " cms -verify -inform DER -binary -in " + Q(out) +
                       " -CAfile " + Q(pki_.CaCertificatePem()) + " -out " + Q(recovered));
        ASSERT_EQ(verify.exitCode, 0) << verify.output;
        EXPECT_TRUE(ReadFileBytes(recovered) == ReadFileBytes(data));
        // The package holds the certificate twice, the data as one octet
        // string, and nothing after the ContentInfo.
        const std::string package = ReadFileBytes(out);
        EXPECT_EQ(Count(package, ReadFileBytes(certificate_)), 2u);
        EXPECT_EQ(Count(package, ReadFileBytes(data)), 1u);
        const auto parsed = RunCommand(OpenSslCli() + " asn1parse -inform DER -in " + Q(out));
        ASSERT_EQ(parsed.exitCode, 0) << parsed.output;
        std::smatch outer;
        const std::string first = parsed.output.substr(0, parsed.output.find('\n'));
        ASSERT_TRUE(
            std::regex_search(first, outer, std::regex(R"(^\s*0:d=0\s+hl=(\d+)\s+l=\s*(\d+))")));
        // asn1parse's first line gives the outer header length hl and the content length l. Their
        // sum equals the file size only if no bytes follow.
        EXPECT_EQ(std::stoul(outer[1].str()) + std::stoul(outer[2].str()), package.size());
    }
}

TEST_F(SignedPackageTest, StructureIsSha1WithTheFixedAttributes) {
    // The expected signingTime below is 240305060708Z, which matches the second of the two pinned
    // times.
    const platform::FixedClock clock({2024, 3, 5, 0, 7, 8}, {2024, 3, 5, 6, 7, 8});
    const platform::ScopedClock pinned(clock);
    const auto out = dir_ / "out.ren";
    ASSERT_EQ(Sign(request_, out), crypto::status::kOk);
    const auto parsed = RunCommand(OpenSslCli() + " asn1parse -inform DER -in " + Q(out));
    ASSERT_EQ(parsed.exitCode, 0) << parsed.output;

    // The objects, integers and times of the package in order, with the two
    // certificates' own contents left out.
    std::vector<std::string> items;
    // Captures primitive OBJECT, INTEGER and UTCTIME lines, which asn1parse prints as "prim: TYPE
    // :value", along with their values.
    const std::regex line(
        R"(^\s*\d+:d=\s*\d+\s+hl=\d+\s+l=\s*\d+\s+prim:\s+(OBJECT|INTEGER|UTCTIME)\s*:(.*\S))");
    std::string certificateDump;
    {
        // The certificate is dumped separately so the counts below can subtract what its own
        // contents contribute.
        const auto c = RunCommand(OpenSslCli() + " asn1parse -inform DER -in " + Q(certificate_));
        certificateDump = c.output;
    }
    std::istringstream lines(parsed.output);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) {
            items.push_back(m[1].str() + ":" + m[2].str());
        }
    }
    // The items are joined one per line so that whole sequences can be searched as substrings.
    const std::string all = [&] {
        std::string s;
        for (const auto& i : items) {
            s += i + "\n";
        }
        return s;
    }();
    // signedData, version 1, SHA-1 with NULL parameters as the digest
    // algorithm, data content.
    EXPECT_EQ(all.rfind("OBJECT:pkcs7-signedData\nINTEGER:01\nOBJECT:sha1\nOBJECT:pkcs7-data\n", 0),
              0u)
        << all;
    // The signer: version 1, SHA-1, then the signed attributes in DER order,
    // then rsaEncryption.
    const std::string signer =
        "OBJECT:sha1\n"
        "OBJECT:contentType\nOBJECT:pkcs7-data\n"
        "OBJECT:signingTime\nUTCTIME:240305060708Z\n"
        "OBJECT:messageDigest\n"
        "OBJECT:S/MIME Capabilities\n"
        "OBJECT:des-ede3-cbc\n"
        "OBJECT:rc2-cbc\nINTEGER:80\n"
        "OBJECT:rc2-cbc\nINTEGER:40\n"
        "OBJECT:des-cbc\n"
        "OBJECT:rc2-cbc\nINTEGER:28\n"
        "OBJECT:rsaEncryption\n";
    // The signer's objects must appear contiguously and in exactly this order.
    EXPECT_NE(all.find(signer), std::string::npos) << all;
    // The certificate is embedded twice, so every sha256 object in the package must come from the
    // certificates' own signature algorithms.
    EXPECT_EQ(Count(all, "OBJECT:sha256"), Count(certificateDump, ":sha256WithRSAEncryption") * 2)
        << "no SHA-256 outside the certificates";
    // The count runs on the raw output, because NULL lines carry no value for the regex above.
    EXPECT_EQ(Count(parsed.output, "NULL"), Count(certificateDump, "NULL") * 2 + 3)
        << "NULL parameters for both SHA-1 identifiers and rsaEncryption";
}

TEST_F(SignedPackageTest, SigningTimeFollowsTheClock) {
    const auto first = dir_ / "1.ren";
    const auto second = dir_ / "2.ren";
    {
        const platform::FixedClock clock({2024, 3, 5, 6, 7, 8});
        const platform::ScopedClock pinned(clock);
        ASSERT_EQ(Sign(request_, first), crypto::status::kOk);
    }
    {
        const platform::FixedClock clock({2024, 3, 5, 6, 7, 9});
        const platform::ScopedClock pinned(clock);
        ASSERT_EQ(Sign(request_, second), crypto::status::kOk);
    }
    // Signing times one second apart give different package bytes.
    EXPECT_NE(ReadFileBytes(first), ReadFileBytes(second));
    // After 2049 the time is a GeneralizedTime.
    const platform::FixedClock late({2051, 1, 2, 3, 4, 5});
    const platform::ScopedClock pinned(late);
    // first is signed again, replacing the earlier package at that path.
    ASSERT_EQ(Sign(request_, first), crypto::status::kOk);
    const auto parsed = RunCommand(OpenSslCli() + " asn1parse -inform DER -in " + Q(first));
    EXPECT_NE(parsed.output.find("GENERALIZEDTIME   :20510102030405Z"), std::string::npos)
        << parsed.output;
}

TEST_F(SignedPackageTest, FailuresInStepOrderLeaveTheOutputAlone) {
    const auto pem = dir_ / "fea.pem";
    WriteFileBytes(pem, TestPki::ToPem(ReadFileBytes(certificate_)));
    const auto out = dir_ / "out.sdg";
    const auto folderAsOutput = dir_ / "folder.sdg";
    // folder.sdg is a directory. It serves both as an unreadable certificate or key path and as an
    // output that cannot be replaced.
    std::filesystem::create_directory(folderAsOutput);
    // Neither a folder nor a FIFO opens as a certificate or key file, and a
    // FIFO must not block the signing.
    const auto fifo = dir_ / "fifo";
    // A named pipe blocks a reader until a writer opens it, so a plain open would hang the
    // signing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A good certificate or key followed by junk past 1 MiB is no such file.
    const auto bigCertificate = dir_ / "big.cer";
    WriteFileBytes(bigCertificate, ReadFileBytes(certificate_) + std::string(1 << 20, '\0'));
    const auto bigKey = dir_ / "big.key";
    WriteFileBytes(bigKey, ReadFileBytes(pki_.HolderKeyDer()) + std::string(1 << 20, '\0'));
    struct Case {
        const char* name;
        std::filesystem::path data, output, key;
        std::string password;
        std::filesystem::path certificate;
        crypto::CryptoStatus status;
    };
    // The cases follow the order in which the inputs fail: data (-40), output path (-64),
    // certificate missing (-55) or unreadable (-45), key missing (-56) or undecryptable (-41), key
    // not matching the certificate (-44), and output placement (-49).
    const std::string pw = TestPki::kPassword;
    const Case cases[] = {
        {"missing data file", dir_ / "none", out, pki_.HolderKeyDer(), pw, certificate_, -40},
        {"data file is a folder", dir_.path(), out, pki_.HolderKeyDer(), pw, certificate_, -40},
        {"no output path", request_, "", pki_.HolderKeyDer(), pw, certificate_, -64},
        {"missing certificate", request_, out, pki_.HolderKeyDer(), pw, dir_ / "none.cer", -55},
        {"certificate is a folder", request_, out, pki_.HolderKeyDer(), pw, folderAsOutput, -55},
        {"certificate is a FIFO", request_, out, pki_.HolderKeyDer(), pw, fifo, -55},
        {"PEM certificate", request_, out, pki_.HolderKeyDer(), pw, pem, -45},
        {"certificate over 1 MiB", request_, out, pki_.HolderKeyDer(), pw, bigCertificate, -45},
        {"missing key", request_, out, dir_ / "none.key", pw, certificate_, -56},
        {"key is a folder", request_, out, folderAsOutput, pw, certificate_, -56},
        {"key is a FIFO", request_, out, fifo, pw, certificate_, -56},
        {"key over 1 MiB", request_, out, bigKey, pw, certificate_, -41},
        {"wrong password", request_, out, pki_.HolderKeyDer(), "Prueba2005", certificate_, -41},
        {"another taxpayer's key", request_, out, pki_.OtherKeyDer(), pw, certificate_, -44},
        {"output folder missing", request_, dir_ / "no" / "out.sdg", pki_.HolderKeyDer(), pw,
         certificate_, -49},
        // The package is written completely and then cannot take the name.
        {"output cannot be put in place", request_, folderAsOutput, pki_.HolderKeyDer(), pw,
         certificate_, -49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // out is rewritten before every case, so any change by a failed call would show.
        WriteFileBytes(out, "earlier envelope");
        EXPECT_EQ(Sign(c.data, c.output, c.key, c.password, c.certificate), c.status);
        EXPECT_EQ(ReadFileBytes(out), "earlier envelope");
        EXPECT_TRUE(std::filesystem::is_directory(folderAsOutput));
        // The eight expected entries are fea.cer, seal.req, fea.pem, out.sdg, folder.sdg, fifo,
        // big.cer and big.key.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            ++files;
        }
        EXPECT_EQ(files, 8u) << "no temporary file left behind";
    }
    // The PEM form of the key is accepted as well.
    EXPECT_EQ(Sign(request_, out, pki_.HolderKeyPem(), pw, certificate_), crypto::status::kOk);
}

// An output that is the certificate or the key file, under any of its names,
// would destroy it: it is refused as a package that cannot be created, before
// anything is read or written.
TEST_F(SignedPackageTest, OutputThatIsTheKeyOrCertificateIsRefused) {
    // A private copy of the key gives the test a file it can link to.
    const auto key = dir_ / "holder.key";
    const std::string keyBytes = ReadFileBytes(pki_.HolderKeyDer());
    WriteFileBytes(key, keyBytes);
    const std::string certificateBytes = ReadFileBytes(certificate_);
    std::filesystem::create_directory(dir_ / "sub");
    // link.key and alias are symlinks, and hard.key shares the key's inode. Together with sub/..,
    // these give five spellings of the key path and two of the certificate path.
    std::filesystem::create_symlink(key, dir_ / "link.key");
    std::filesystem::create_hard_link(key, dir_ / "hard.key");
    std::filesystem::create_symlink(dir_.path(), dir_ / "alias");
    const std::filesystem::path outputs[] = {
        key,
        dir_ / "link.key",
        dir_ / "hard.key",
        dir_ / "sub" / ".." / "holder.key",
        dir_ / "alias" / "holder.key",
        certificate_,
        dir_ / "alias" / "fea.cer",
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.string());
        EXPECT_EQ(Sign(request_, output, key, TestPki::kPassword, certificate_), -49);
        // Reached through a link, the key is found the same.
        EXPECT_EQ(Sign(request_, output, dir_ / "link.key", TestPki::kPassword, certificate_), -49);
        EXPECT_EQ(ReadFileBytes(key), keyBytes);
        EXPECT_EQ(ReadFileBytes(certificate_), certificateBytes);
        // The symlink itself must not be replaced by a regular file.
        EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.key"));
    }
    // sub/holder.key does not exist yet, so it is a distinct path, and signing to it succeeds.
    EXPECT_EQ(Sign(request_, dir_ / "sub" / "holder.key", key, TestPki::kPassword, certificate_),
              crypto::status::kOk);
}

}  // namespace
