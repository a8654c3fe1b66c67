// The password-protected private key file, read back with the openssl
// command line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "KeyTestSupport.h"
#include "crypto/CryptoSession.h"
#include "support/TempDir.h"
#include "text/Cp1252.h"

using crypto::CryptoSession;
using keytest::Item;
using testsupport::OpenSslCli;
using testsupport::RunCommand;
using testsupport::ShellQuote;

namespace {

const std::string kProviders = " -provider legacy -provider default";
constexpr crypto::CipherKind kDes = crypto::CipherKind::kDesCbc;
constexpr crypto::KeyFileFormat kDer = crypto::KeyFileFormat::kPkcs8Der;

class KeyFileTest : public ::testing::Test {
  protected:
    std::filesystem::path Write(const std::string& name, const std::string& password,
                                crypto::CipherKind cipher = crypto::CipherKind::kDesCbc,
                                crypto::KeyFileFormat format = crypto::KeyFileFormat::kPkcs8Der) {
        const auto path = dir_ / name;
        bool opened = false;
        EXPECT_EQ(session_.WritePrivateKeyFile(path, keytest::SharedKey(), password, cipher, format,
                                               &opened),
                  0);
        EXPECT_TRUE(opened);
        return path;
    }

    // The modulus of the key decrypted by openssl with exactly these password
    // bytes; empty when decryption fails.
    std::string DecryptedModulus(const std::filesystem::path& key, const std::string& password,
                                 bool pkcs8 = true) {
        const auto passwordFile = dir_ / "password";
        testsupport::WriteFileBytes(passwordFile, password);
        const std::string pass = " -passin " + ShellQuote("file:" + passwordFile.string());
        const std::string in = " -in " + ShellQuote(key.string());
        const std::string command =
            pkcs8 ? OpenSslCli() + " pkcs8 -inform DER" + kProviders + pass + in + " 2>&1 | " +
                        OpenSslCli() + " rsa -noout -modulus"
                  : OpenSslCli() + " rsa -noout -modulus" + kProviders + pass + in;
        const auto r = RunCommand(command);
        if (r.exitCode != 0 || r.output.rfind("Modulus=", 0) != 0) {
            return {};
        }
        std::string modulus = r.output.substr(8);
        modulus.erase(modulus.find_last_not_of('\n') + 1);
        return modulus;
    }

    std::vector<Item> Asn1Items(const std::filesystem::path& key) {
        const auto r =
            RunCommand(OpenSslCli() + " asn1parse -inform DER -in " + ShellQuote(key.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return keytest::ParseItems(r.output);
    }

    CryptoSession session_;
    testsupport::TempDir dir_;
};

TEST_F(KeyFileTest, Pkcs8UsesPbes2Sha1Des2048IterationsAndIsPrivate) {
    const auto path = Write("k.key", "Clave1234");
    const std::string bytes = testsupport::ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x30);

    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // PBES2 / PBKDF2 (salt, iterations, no PRF: HMAC-SHA1) / DES-CBC (IV) /
    // the encrypted key, and nothing else.
    const auto items = Asn1Items(path);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].value, "PBES2");
    EXPECT_EQ(items[1].value, "PBKDF2");
    EXPECT_EQ(items[2].type.rfind("OCTET STRING", 0), 0u);
    // Random bytes that happen to be printable are shown as text, not hex:
    // the length field tells the size either way.
    EXPECT_EQ(items[2].length, 8u);
    EXPECT_EQ(items[3].type, "INTEGER");
    EXPECT_EQ(items[3].value, "0800");  // 2048
    EXPECT_EQ(items[4].value, "des-cbc");
    EXPECT_EQ(items[5].type.rfind("OCTET STRING", 0), 0u);
    EXPECT_EQ(items[5].length, 8u);  // the IV
    EXPECT_EQ(items[6].type.rfind("OCTET STRING", 0), 0u);

    // Two files of the same key get fresh salts and IVs.
    const auto again = Asn1Items(Write("k2.key", "Clave1234"));
    ASSERT_EQ(again.size(), 7u);
    EXPECT_NE(again[2].value, items[2].value);
    EXPECT_NE(again[5].value, items[5].value);
}

TEST_F(KeyFileTest, DecryptsWithExactlyThePasswordBytes) {
    const std::string modulus = keytest::ModulusHex(keytest::SharedKey());
    const std::string passwords[] = {
        "Clave1234",
        std::string(255, '%'),
        text::Utf8ToCp1252("Contraseña Ñandú 1"),
    };
    std::string name = "k";
    for (const std::string& password : passwords) {
        name += 'k';
        const auto path = Write(name, password);
        EXPECT_EQ(DecryptedModulus(path, password), modulus) << password.size();
        EXPECT_EQ(DecryptedModulus(path, password.substr(0, password.size() - 1)), "");
    }
}

TEST_F(KeyFileTest, OtherCiphersAndTheTraditionalPemFormat) {
    const std::string modulus = keytest::ModulusHex(keytest::SharedKey());
    const struct {
        crypto::CipherKind cipher;
        const char* name;
    } cases[] = {
        {crypto::CipherKind::kAes128Cbc, "aes-128-cbc"},
        {static_cast<crypto::CipherKind>(0), "des-cbc"},  // any other kind is DES-CBC
    };
    for (const auto& c : cases) {
        const auto path = Write("c.key", "Clave1234", c.cipher);
        const auto items = Asn1Items(path);
        ASSERT_GE(items.size(), 5u);
        EXPECT_EQ(items[4].value, c.name);
        EXPECT_EQ(DecryptedModulus(path, "Clave1234"), modulus);
    }

    const auto pem = Write("k.pem", "Clave1234", crypto::CipherKind::kDesCbc,
                           crypto::KeyFileFormat::kTraditionalPem);
    const std::string text = testsupport::ReadFileBytes(pem);
    EXPECT_EQ(text.rfind("-----BEGIN RSA PRIVATE KEY-----\n", 0), 0u) << text;
    EXPECT_NE(text.find("DEK-Info: DES-CBC,"), std::string::npos) << text;
    EXPECT_EQ(DecryptedModulus(pem, "Clave1234", false), modulus);
    EXPECT_EQ(DecryptedModulus(pem, "Clave123", false), "");
}

// The system's OpenSSL lacks these kinds; each fails with its documented
// status and leaves an earlier file untouched.
TEST_F(KeyFileTest, UnsupportedKindsGiveTheirStatusAndWriteNothing) {
    const auto path = dir_ / "k.key";
    testsupport::WriteFileBytes(path, "earlier key");
    for (const crypto::CipherKind cipher :
         {crypto::CipherKind::kIdeaCbc, crypto::CipherKind::kRc5Cbc}) {
        for (const crypto::KeyFileFormat format :
             {crypto::KeyFileFormat::kPkcs8Der, crypto::KeyFileFormat::kTraditionalPem}) {
            SCOPED_TRACE(static_cast<int>(cipher) * 10 + static_cast<int>(format));
            EXPECT_EQ(session_.WritePrivateKeyFile(path, keytest::SharedKey(), "Clave1234", cipher,
                                                   format),
                      -52);
            EXPECT_EQ(testsupport::ReadFileBytes(path), "earlier key");
        }
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file left behind";

    std::array<unsigned char, 20> digest{};
    std::size_t length = 0;
    EXPECT_EQ(session_.ComputeDigest("abc", crypto::DigestKind::kMd2, digest, length), -40);
}

TEST_F(KeyFileTest, FailedWritesGive52AndLeaveNoPartialFile) {
    const auto& key = keytest::SharedKey();

    // A stream whose writes fail once flushed.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(session_.WritePrivateKey(key, "Clave1234", full, kDes, kDer), -52);
    std::fclose(full);
    EXPECT_EQ(session_.WritePrivateKey(key, "Clave1234", nullptr, kDes, kDer), -52);

    // A folder that does not exist: the file cannot even be created.
    bool opened = true;
    EXPECT_EQ(session_.WritePrivateKeyFile(dir_ / "missing" / "k.key", key, "Clave1234", kDes, kDer,
                                           &opened),
              -52);
    EXPECT_FALSE(opened);

    // A write that fails half-way keeps the earlier file and leaves no other.
    const auto path = dir_ / "k.key";
    testsupport::WriteFileBytes(path, "earlier");
    const auto before = keytest::FolderNames(dir_.path());
    {
        const keytest::ScopedFileSizeLimit limit(100);
        EXPECT_EQ(session_.WritePrivateKeyFile(path, key, "Clave1234", kDes, kDer, &opened), -52);
        EXPECT_TRUE(opened);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(path), "earlier");
    EXPECT_EQ(keytest::FolderNames(dir_.path()), before);

    // The key is still usable afterwards, and replaces the earlier file.
    EXPECT_EQ(session_.WritePrivateKeyFile(path, key, "Clave1234", kDes, kDer), 0);
    EXPECT_EQ(DecryptedModulus(path, "Clave1234"), keytest::ModulusHex(key));
}

TEST_F(KeyFileTest, KeysWithoutModulusGive40) {
    const crypto::PkeyPtr none;
    const crypto::PkeyPtr ec(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    for (const crypto::PkeyPtr* key : {&none, &ec}) {
        EXPECT_EQ(session_.WritePrivateKeyFile(dir_ / "k.key", *key, "Clave1234", kDes, kDer), -40);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "k.key"));
}

}  // namespace
