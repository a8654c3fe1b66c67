// Key files whose password-based encryption asks for an absurd amount of
// key-derivation work are refused before anything is derived.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "crypto/KeyDerivationCost.h"
#include "support/TempDir.h"
#include "support/TestPki.h"

namespace {

using testsupport::OpenSslCli;
using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TestPki;
using testsupport::WriteFileBytes;

const std::string kProviders = " -provider legacy -provider default";

// The encryption algorithm of an EncryptedPrivateKeyInfo in the config
// language of "openssl asn1parse -genconf"; the ciphertext is arbitrary.
std::string Pbes2(const std::string& kdf) {
    return "asn1 = SEQUENCE:epki\n[epki]\nalg = SEQUENCE:alg\n"
           "data = FORMAT:HEX,OCTETSTRING:00112233445566778899AABBCCDDEEFF\n"
           "[alg]\noid = OID:PBES2\nparams = SEQUENCE:pbes2\n"
           "[pbes2]\nkdf = SEQUENCE:kdf\nenc = SEQUENCE:enc\n"
           "[enc]\noid = OID:DES-CBC\niv = FORMAT:HEX,OCTETSTRING:0102030405060708\n" +
           kdf;
}
std::string Pbkdf2(const std::string& iterations) {
    return Pbes2(
        "[kdf]\noid = OID:PBKDF2\nparams = SEQUENCE:p\n"
        "[p]\nsalt = FORMAT:HEX,OCTETSTRING:0102030405060708\niter = INTEGER:" +
        iterations + "\n");
}
std::string Scrypt(const std::string& n, const std::string& r, const std::string& p) {
    return Pbes2(
        "[kdf]\noid = OID:id-scrypt\nparams = SEQUENCE:p\n"
        "[p]\nsalt = FORMAT:HEX,OCTETSTRING:0102030405060708\nn = INTEGER:" +
        n + "\nr = INTEGER:" + r + "\np = INTEGER:" + p + "\n");
}
// The PKCS #5 v1.5 and PKCS #12 schemes: a salt and a count.
std::string Pbe(const std::string& scheme, const std::string& iterations) {
    return "asn1 = SEQUENCE:epki\n[epki]\nalg = SEQUENCE:alg\n"
           "data = FORMAT:HEX,OCTETSTRING:00112233445566778899AABBCCDDEEFF\n"
           "[alg]\noid = OID:" +
           scheme +
           "\nparams = SEQUENCE:p\n"
           "[p]\nsalt = FORMAT:HEX,OCTETSTRING:0102030405060708\niter = INTEGER:" +
           iterations + "\n";
}

std::string PemOf(const std::string& der) {
    std::string base64(4 * ((der.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                  reinterpret_cast<const unsigned char*>(der.data()),
                                  static_cast<int>(der.size()));
    base64.resize(static_cast<std::size_t>(n));
    std::string pem = "-----BEGIN ENCRYPTED PRIVATE KEY-----\n";
    for (std::size_t i = 0; i < base64.size(); i += 64) {
        pem += base64.substr(i, 64) + "\n";
    }
    return pem + "-----END ENCRYPTED PRIVATE KEY-----\n";
}

class KeyDerivationCostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(crypto::RegisterAlgorithmTables()); }

    std::string Generate(const std::string& config) {
        const auto conf = dir_ / "key.conf";
        const auto out = dir_ / "key.der";
        WriteFileBytes(conf, config);
        const auto r = RunCommand(OpenSslCli() + " asn1parse -noout -genconf " + ShellQuote(conf) +
                                  " -out " + ShellQuote(out));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return ReadFileBytes(out);
    }

    // The holder's key re-encrypted by "openssl pkcs8" with the given options.
    std::filesystem::path Reencrypt(const std::string& name, const std::string& options) {
        const auto out = dir_ / name;
        const std::string pass = std::string(" pass:") + TestPki::kPassword;
        const auto r = RunCommand(OpenSslCli() + " pkcs8 -inform DER -in " +
                                  ShellQuote(pki_.HolderKeyDer()) + kProviders + " -passin" + pass +
                                  " | " + OpenSslCli() + " pkcs8 -topk8 -outform DER" + kProviders +
                                  " -passout" + pass + " " + options + " -out " + ShellQuote(out));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return out;
    }

    const TestPki& pki_ = TestPki::Shared();
    testsupport::TempDir dir_;
};

TEST_F(KeyDerivationCostTest, BoundsOnEachScheme) {
    struct Case {
        const char* name;
        std::string config;
        bool acceptable;
    };
    const Case cases[] = {
        {"our own count", Pbkdf2("2048"), true},
        {"count at the bound", Pbkdf2("2000000"), true},
        {"count over the bound", Pbkdf2("2000001"), false},
        {"largest 32-bit count", Pbkdf2("2147483647"), false},
        {"count beyond 64 bits", Pbkdf2("0x0100000000000000000000"), false},
        {"negative count", Pbkdf2("-1"), false},
        {"usual scrypt", Scrypt("16384", "8", "1"), true},
        {"scrypt work at the bound", Scrypt("16384", "8", "8"), true},
        {"scrypt parallelization over the bound", Scrypt("16384", "8", "9"), false},
        {"scrypt with a huge parallelization", Scrypt("16384", "8", "4294967296"), false},
        {"scrypt with a huge block size", Scrypt("2", "4294967295", "1"), false},
        {"scrypt factors whose product wraps", Scrypt("0x100000000", "0x100000000", "1"), false},
        {"PBES2 with an unknown derivation", Pbes2("[kdf]\noid = OID:SHA1\n"), false},
        {"PKCS #5 v1.5 count at the bound", Pbe("PBE-SHA1-DES", "2000000"), true},
        {"PKCS #5 v1.5 count over the bound", Pbe("PBE-SHA1-DES", "2000001"), false},
        {"PKCS #12 largest count", Pbe("PBE-SHA1-3DES", "2147483647"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string der = Generate(c.config);
        const auto* p = reinterpret_cast<const unsigned char*>(der.data());
        const crypto::X509SigPtr sig(d2i_X509_SIG(nullptr, &p, static_cast<long>(der.size())));
        ASSERT_TRUE(sig);
        EXPECT_EQ(crypto::DerivationCostAcceptable(sig.get()), c.acceptable);
        // The PEM form is judged the same, also after an acceptable block.
        EXPECT_EQ(crypto::PemDerivationCostAcceptable(PemOf(der)), c.acceptable);
        const std::string usual = Generate(Pbkdf2("2048"));
        EXPECT_EQ(crypto::PemDerivationCostAcceptable(PemOf(usual) + PemOf(der)), c.acceptable);
    }
}

// Keys made by the openssl command line with the right password: over the
// bounds they are refused as a wrong password at once, in either form; at
// the bound the key loads.
TEST_F(KeyDerivationCostTest, CostlyKeyFilesAreRefusedWithTheirOwnPassword) {
    struct Case {
        const char* name;
        std::string options;
        crypto::CryptoStatus status;
    };
    const Case cases[] = {
        {"PBKDF2 over the bound", "-v2 des-cbc -iter 2000001", crypto::status::kWrongPassword},
        {"scrypt over the bound", "-scrypt -scrypt_N 16384 -scrypt_r 8 -scrypt_p 9",
         crypto::status::kWrongPassword},
        {"PKCS #12 over the bound", "-v1 PBE-SHA1-3DES -iter 2000001",
         crypto::status::kWrongPassword},
        {"PBKDF2 at the bound", "-v2 des-cbc -iter 2000000", crypto::status::kOk},
    };
    crypto::CryptoSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto der = Reencrypt("costly.key", c.options);
        crypto::PkeyPtr key;
        EXPECT_EQ(session.LoadPrivateKey(der, TestPki::kPassword, key), c.status);
        EXPECT_EQ(key != nullptr, c.status == crypto::status::kOk);
        const auto pem = dir_ / "costly.pem";
        WriteFileBytes(pem, PemOf(ReadFileBytes(der)));
        crypto::PkeyPtr fromPem;
        EXPECT_EQ(session.LoadPrivateKey(pem, TestPki::kPassword, fromPem), c.status);
    }
}

}  // namespace
