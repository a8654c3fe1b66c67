// Subject table, digests, Base64, the revocation code, key generation and the
// DER certificate request, read back with the openssl command line.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "KeyTestSupport.h"
#include "crypto/CryptoSession.h"
#include "crypto/SubjectData.h"
#include "support/TempDir.h"
#include "text/Cp1252.h"

using crypto::CryptoSession;
using crypto::RequestRow;
using keytest::Item;
using keytest::ParseItems;
using testsupport::OpenSslCli;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using namespace text;

namespace {

// Renders each byte as two lowercase hex digits, high nibble first, so the result is always 2 * n
// characters; for example, byte 0xa9 picks digits[10] and then digits[9], giving "a9".
std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// Copies the characters in the view into unsigned bytes. Embedded NULs are kept because the range
// comes from the view's length, not from a terminator.
std::vector<unsigned char> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// "name TYPE value" for every object identifier followed by a string: the
// subject entries and the attributes, in file order.
std::vector<std::string> NamedValues(const std::vector<Item>& items) {
    std::vector<std::string> out;
    // The loop stops one item short of the end so items[i + 1] always exists. With fewer than two
    // items, the body never runs and the result is empty.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string& next = items[i + 1].type;
        // Any type whose name contains STRING counts, such as PRINTABLESTRING, IA5STRING or
        // T61STRING. BIT STRING and OCTET STRING are left out so that only text values are
        // reported.
        if (items[i].type == "OBJECT" && next.find("STRING") != std::string::npos &&
            next != "BIT STRING" && next != "OCTET STRING") {
            out.push_back(items[i].value + " " + next + " " + items[i + 1].value);
        }
    }
    return out;
}

// Each test gets a fresh session, temporary directory and buffer. Create fills buffer_ and
// length_, SaveRequest writes exactly those bytes, and Asn1Parse reads the file back through
// openssl.
class RequestTest : public ::testing::Test {
  protected:
    // Builds a request with the shared key; returns the status.
    crypto::CryptoStatus Create(const std::vector<RequestRow>& subject,
                                const std::vector<RequestRow>& attributes,
                                crypto::DigestKind digest = crypto::DigestKind::kSha1) {
        // The buffer is reset to 4096 zero bytes on every call, and its whole size is declared as
        // capacity. CreateRequest returns the request's size in length_, which later checks
        // compare with the saved file's size.
        buffer_.assign(4096, 0);
        length_ = buffer_.size();
        return session_.CreateRequest(buffer_, length_, keytest::SharedKey(), subject, attributes,
                                      digest);
    }

    // Only length_ bytes are written, not the whole 4096-byte buffer, so the file holds just the
    // DER request.
    std::filesystem::path SaveRequest(const std::string& name = "r.req") {
        const auto path = dir_ / name;
        testsupport::WriteFileBytes(
            path, std::string(reinterpret_cast<const char*>(buffer_.data()), length_));
        return path;
    }

    // A non-zero exit fails the test, but the output is still returned so the openssl message
    // shows up in any later failure.
    std::string Asn1Parse(const std::filesystem::path& file) {
        const auto r =
            RunCommand(OpenSslCli() + " asn1parse -inform DER -in " + ShellQuote(file.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }

    // A fixed RFC and password give the same code in every test. On a non-zero status the test
    // fails, and whatever the string holds is returned.
    std::string Code() {
        std::string code;
        EXPECT_EQ(session_.ComputeRevocationCode("ABC010101AB1", "Clave1234", code), 0);
        return code;
    }

    CryptoSession session_;
    testsupport::TempDir dir_;
    std::vector<unsigned char> buffer_;
    // On input this is the capacity passed to CreateRequest; after a successful call, it is the
    // number of bytes written.
    std::size_t length_ = 0;
};

// Row names are set when the table is constructed. SubjectRequestRows keeps only rows whose value
// is non-empty, in table order, as the three results show.
TEST(SubjectDataTest, ResetNamesRowsAndFiltersEmptyValues) {
    crypto::SubjectData subject;
    EXPECT_EQ(subject.rows[crypto::kUniqueIdentifierRow].name, "x500UniqueIdentifier");
    EXPECT_EQ(subject.rows[crypto::kOrganizationalUnitRow].name, "organizationalUnitName");
    EXPECT_EQ(subject.attributes[crypto::kChallengePasswordRow].name, "challengePassword");

    // JoinRepresentative puts " / " between its two values. With an empty second value it gives
    // the first value alone, as the serialNumber row shows.
    subject.rows[crypto::kUniqueIdentifierRow].value =
        crypto::JoinRepresentative("ABC010101AB1", "XYZ020202AB2");
    subject.rows[crypto::kSerialNumberRow].value = crypto::JoinRepresentative("CURP", "");
    subject.rows[crypto::kOrganizationalUnitRow].value = "Sucursal";
    subject.attributes[0].value = "code";

    const auto rows = crypto::SubjectRequestRows(subject);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "ABC010101AB1 / XYZ020202AB2");
    EXPECT_EQ(rows[1].value, "CURP");
    EXPECT_EQ(rows[2].name, "organizationalUnitName");

    // ResetSubjectTable empties the values but keeps the names, which the serialNumber name check
    // below confirms.
    CryptoSession().ResetSubjectTable(subject);
    EXPECT_TRUE(crypto::SubjectRequestRows(subject).empty());
    // The attribute row is always passed, so an empty code fails the request.
    const auto attributes = crypto::AttributeRequestRows(subject);
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_TRUE(attributes[0].value.empty());
    EXPECT_EQ(subject.rows[crypto::kSerialNumberRow].name, "serialNumber");
}

TEST(DigestTest, KindsStatusesAndBuffers) {
    const CryptoSession session;
    const struct {
        crypto::DigestKind kind;
        const char* hex;
    } cases[] = {
        {crypto::DigestKind::kMd5, "900150983cd24fb0d6963f7d28e17f72"},
        {crypto::DigestKind::kSha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {crypto::DigestKind::kMd4, "a448017aaf21d8525fc10ae87aa6729d"},
        {crypto::DigestKind::kRipemd160, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {static_cast<crypto::DigestKind>(0), "900150983cd24fb0d6963f7d28e17f72"},  // any other: MD5
        {static_cast<crypto::DigestKind>(42), "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& c : cases) {
        // 40 bytes is enough for any of these digests. n receives the digest's length, 16 or 20
        // here.
        std::array<unsigned char, 40> out{};
        std::size_t n = 0;
        ASSERT_EQ(session.ComputeDigest("abc", c.kind, out, n), 0) << static_cast<int>(c.kind);
        EXPECT_EQ(Hex(out.data(), n), c.hex) << static_cast<int>(c.kind);
    }

    // n starts at 7 so the checks can show that a refused call leaves it unchanged.
    std::size_t n = 7;
    // An empty span has no room for any digest and is refused with -60.
    EXPECT_EQ(session.ComputeDigest("abc", crypto::DigestKind::kSha1, {}, n), -60);
    // A buffer too small for the digest is refused, never overrun.
    std::array<unsigned char, 16> small{};
    EXPECT_EQ(session.ComputeDigest("abc", crypto::DigestKind::kSha1, small, n), -60);
    EXPECT_EQ(n, 7u);
    // MD2 is not in the library.
    std::array<unsigned char, 40> out{};
    // MD2 yields -40, a different status from the -60 used when the buffer is too small.
    EXPECT_EQ(session.ComputeDigest("abc", crypto::DigestKind::kMd2, out, n), -40);
}

TEST(Base64Test, EncodesStandardAlphabetWithPadding) {
    const CryptoSession session;
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"abc", "YWJj"},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {std::string("\xff\xfe\xfd\x00", 4), "//79AA=="},
        {"\xa9\x99\x3e\x36\x47\x06\x81\x6a\xba\x3e\x25\x71\x78\x50\xc2\x6c\x9c\xd0\xd8\x9d",
         "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
    };
    for (const auto& c : cases) {
        std::array<char, 40> out{};
        // length goes in as the buffer's capacity and comes back as the number of encoded
        // characters.
        std::uint16_t length = out.size();
        const auto in = Bytes(c.in);
        ASSERT_TRUE(session.EncodeBase64(in, out, length)) << c.out;
        EXPECT_EQ(std::string(out.data(), length), c.out);
    }

    // Every length from 1 to 64 agrees with the library's encoder.
    std::vector<unsigned char> data;
    for (int i = 1; i <= 64; ++i) {
        // i * 37 is truncated to a byte, so the values vary. Growing the input by one byte each
        // pass covers every remainder mod 3, which gives no padding, one '=' or two.
        data.push_back(static_cast<unsigned char>(i * 37));
        std::array<char, 100> ours{};
        std::array<unsigned char, 100> theirs{};
        std::uint16_t length = ours.size();
        ASSERT_TRUE(session.EncodeBase64(data, ours, length));
        // EVP_EncodeBlock writes unbroken Base64 with padding plus a terminator, and returns the
        // length without the terminator.
        const int n = EVP_EncodeBlock(theirs.data(), data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(std::string(ours.data(), length),
                  std::string(reinterpret_cast<char*>(theirs.data()), static_cast<size_t>(n)));
    }
}

TEST(Base64Test, RefusesEmptyInputAndShortBuffersWithoutWriting) {
    const CryptoSession session;
    const std::vector<unsigned char> twenty(20, 0x5a);
    std::array<char, 40> out;
    out.fill('x');

    // ClearBase64Error resets the value that Base64Error reports. Clearing it first gives the 0
    // after an empty-input refusal its meaning.
    crypto::ClearBase64Error();
    std::uint16_t length = 40;
    // Empty input is refused without changing length and without setting an error.
    EXPECT_FALSE(session.EncodeBase64({}, out, length));
    EXPECT_EQ(length, 40);
    EXPECT_EQ(crypto::Base64Error(), 0);

    // 20 bytes need ceil(20 / 3) * 4 = 28 characters, so 27 is one short. The call is refused with
    // error 2, and the fill stays intact.
    length = 27;
    EXPECT_FALSE(session.EncodeBase64(twenty, out, length));
    EXPECT_EQ(length, 27);
    EXPECT_EQ(std::string(out.data(), out.size()), std::string(40, 'x'));
    EXPECT_EQ(crypto::Base64Error(), 2);

    // Exactly 28 fits, because no room is needed for a terminator.
    length = 28;
    EXPECT_TRUE(session.EncodeBase64(twenty, out, length));
    EXPECT_EQ(length, 28);

    // The declared capacity never exceeds the real buffer.
    length = 60000;
    out.fill('x');
    EXPECT_FALSE(session.EncodeBase64(std::vector<unsigned char>(31), out, length));
    EXPECT_EQ(out[0], 'x');

    // An encoding longer than a 16-bit length can hold is refused instead of
    // wrapping round to a small size.
    std::vector<char> big(65535, 'x');
    length = 65535;
    EXPECT_FALSE(session.EncodeBase64(std::vector<unsigned char>(50000), big, length));
    EXPECT_EQ(big[0], 'x');
    EXPECT_TRUE(session.EncodeBase64(std::vector<unsigned char>(49149), big, length));
    EXPECT_EQ(length, 65532);
}

TEST_F(RequestTest, RevocationCodeIsBase64OfSha1OfRfcAndPassword) {
    // The RFC starts with the single byte 0xd1, so the code is computed over raw bytes rather than
    // a UTF-8 form.
    const std::string rfc = std::string("\xd1") + "AB010101AB1";  // Ñ as typed
    const std::string password = "Clave1234";
    std::string code;
    ASSERT_EQ(session_.ComputeRevocationCode(rfc, password, code), 0);
    // A 20-byte SHA-1 is six full 3-byte groups plus 2 bytes, so its Base64 form is 7 * 4 = 28
    // characters ending in one '='.
    EXPECT_EQ(code.size(), 28u);
    EXPECT_EQ(code.back(), '=');

    // openssl hashes the same bytes: the RFC followed directly by the password, with no separator.
    testsupport::WriteFileBytes(dir_ / "in", rfc + password);
    const auto r =
        RunCommand(OpenSslCli() + " dgst -sha1 -binary " + ShellQuote((dir_ / "in").string()) +
                   " | " + OpenSslCli() + " base64 -A");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(code, r.output);
}

TEST_F(RequestTest, GeneratedKeyIsRsa1024WithExponent65537AndSound) {
    const auto& key = keytest::SharedKey();
    ASSERT_TRUE(key);
    // CheckKeyPair returns 0 for a consistent key.
    EXPECT_EQ(CryptoSession::CheckKeyPair(key), 0);
    const std::string code = Code();
    // Signing a request with the shared key lets openssl verify the signature and print the key's
    // size and exponent from one file.
    ASSERT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}}, {{code, "challengePassword"}}), 0);
    const auto path = SaveRequest();
    const auto r = RunCommand(OpenSslCli() + " req -inform DER -noout -text -verify -in " +
                              ShellQuote(path.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("verify OK"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Public-Key: (1024 bit)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Exponent: 65537 (0x10001)"), std::string::npos) << r.output;

    // A second key in the same run is a different key.
    crypto::PkeyPtr second;
    // A fresh 1024-bit key is generated instead of reusing SharedKey. Different moduli show that
    // each call makes a new key.
    ASSERT_EQ(session_.GenerateKeyPair(1024, second), 0);
    EXPECT_NE(keytest::ModulusHex(second), keytest::ModulusHex(key));
}

TEST(KeyPairTest, RefusesImpossibleSizesAndUnsoundKeys) {
    const CryptoSession session;
    // 0, -1 and 8 bits are each refused with -43, and the key pointer stays empty.
    for (const int bits : {0, -1, 8}) {
        crypto::PkeyPtr key;
        EXPECT_EQ(session.GenerateKeyPair(bits, key), -43) << bits;
        EXPECT_FALSE(key);
    }

    // The same key with its private exponent changed fails the check.
    EVP_PKEY* raw = nullptr;
    const auto& good = keytest::SharedKey();
    OSSL_PARAM* params = nullptr;
    // Every RSA component is exported as an OSSL_PARAM. The array ends at the entry whose key is
    // null, which the loop below relies on.
    ASSERT_EQ(EVP_PKEY_todata(good.get(), EVP_PKEY_KEYPAIR, &params), 1);
    for (OSSL_PARAM* p = params; p->key != nullptr; ++p) {
        if (std::string(p->key) == OSSL_PKEY_PARAM_RSA_D) {
            // Flipping one bit of d keeps the parameters importable but inconsistent with n and e.
            // The import below succeeds, and only the pair check fails.
            static_cast<unsigned char*>(p->data)[0] ^= 0x02;  // little-endian low byte
        }
    }
    const crypto::PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    ASSERT_EQ(EVP_PKEY_fromdata_init(ctx.get()), 1);
    ASSERT_EQ(EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_KEYPAIR, params), 1);
    OSSL_PARAM_free(params);
    const crypto::PkeyPtr bad(raw);
    // -51 is the status for a key that fails the pair check.
    EXPECT_EQ(CryptoSession::CheckKeyPair(bad), -51);
}

TEST_F(RequestTest, AdvancedSignatureRequestHasTheExactStructure) {
    const std::string code = Code();
    const std::vector<RequestRow> subject = {
        {"ABC010101AB1", "x500UniqueIdentifier"},
        {"ABCD010101HDFRRN09", "serialNumber"},
        {"juan.perez@correo.mx", "emailAddress"},
    };
    ASSERT_EQ(Create(subject, {{code, "challengePassword"}}), 0);
    ASSERT_GT(length_, 0u);
    // 0x30 is the DER SEQUENCE tag that opens the whole request.
    EXPECT_EQ(buffer_[0], 0x30);
    const auto path = SaveRequest();
    EXPECT_EQ(std::filesystem::file_size(path), length_);

    const auto verify = RunCommand(OpenSslCli() + " req -inform DER -verify -noout -in " +
                                   ShellQuote(path.string()));
    EXPECT_EQ(verify.exitCode, 0) << verify.output;

    const std::string parsed = Asn1Parse(path);
    const auto items = ParseItems(parsed);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].type, "INTEGER");  // version 0
    EXPECT_EQ(items[0].value, "00");
    const std::vector<std::string> expected = {
        "x500UniqueIdentifier PRINTABLESTRING ABC010101AB1",
        "serialNumber PRINTABLESTRING ABCD010101HDFRRN09",
        "emailAddress IA5STRING juan.perez@correo.mx",
        "challengePassword PRINTABLESTRING " + code,
    };
    // The list's order matters: subject rows keep their input order and the attribute comes last.
    // emailAddress is encoded as IA5STRING, and the others as PRINTABLESTRING.
    EXPECT_EQ(NamedValues(items), expected) << parsed;

    // One relative distinguished name per row; exactly one attribute; no
    // extension request; SHA-1 with RSA.
    std::size_t rdns = 0;
    // Each relative distinguished name is a SET at depth 3: request, request info, subject name,
    // then the set. No other constructed SET sits at that depth, so counting d=3 lines with "cons:
    // SET" gives one per subject row.
    for (std::size_t at = parsed.find("d=3"); at != std::string::npos;
         at = parsed.find("d=3", at + 1)) {
        const auto end = parsed.find('\n', at);
        rdns += parsed.substr(at, end - at).find("cons: SET") != std::string::npos;
    }
    EXPECT_EQ(rdns, 3u) << parsed;
    EXPECT_EQ(parsed.find("Extension Request"), std::string::npos);
    // The first and last matches coinciding means challengePassword appears once. NamedValues
    // above already shows that it is present.
    EXPECT_EQ(parsed.find("challengePassword"), parsed.rfind("challengePassword"));
    EXPECT_NE(parsed.find(":sha1WithRSAEncryption"), std::string::npos);
}

TEST_F(RequestTest, ValuesKeepTheirBytesAndGetTheRightStringTypes) {
    const std::string code = Code();
    const std::string enie = "\xd1";  // Ñ in Windows-1252
    // The name is converted to Windows-1252 so each accented letter is a single byte, which the
    // expected values compare against.
    const std::string name = Utf8ToCp1252("José Pérez Ñandú");
    const std::string organization = enie + "OMINA";
    const std::vector<RequestRow> subject = {
        {"ABC010101AB1 / XYZ020202AB2", "x500UniqueIdentifier"},
        {"AB&C010101AB1", "serialNumber"},
        {name, "CN"},
        {organization, "organizationName"},
        {"Sucursal (Norte), 2", "OU"},
    };
    ASSERT_EQ(Create(subject, {{code, "challengePassword"}}), 0);
    const auto items = ParseItems(Asn1Parse(SaveRequest()));
    // Values within the printable set stay PRINTABLESTRING even with '/', '(', ')' and ','. An '&'
    // or a byte above 127 switches the value to T61STRING. The short names CN and OU come back as
    // their long names.
    const std::vector<std::string> expected = {
        "x500UniqueIdentifier PRINTABLESTRING ABC010101AB1 / XYZ020202AB2",
        "serialNumber T61STRING AB&C010101AB1",
        "commonName T61STRING " + name,
        "organizationName T61STRING " + organization,
        "organizationalUnitName PRINTABLESTRING Sucursal (Norte), 2",
        "challengePassword PRINTABLESTRING " + code,
    };
    EXPECT_EQ(NamedValues(items), expected);
}

TEST_F(RequestTest, ValuesOutsideTheirLimitsGive43) {
    const std::string code = Code();
    // emailAddress allows up to 128 ASCII characters, and commonName and organizationName up to
    // 64. Empty values, a non-ASCII email and unknown names give -43. The first email is 116 + 13
    // = 129 characters.
    const struct {
        std::string value;
        const char* name;
        int status;
    } cases[] = {
        {std::string(116, 'a') + "@correo.mx.xx", "emailAddress", -43},  // 129
        {std::string(115, 'a') + "@correo.mx.xx", "emailAddress", 0},    // 128
        {"jos\xe9@correo.mx", "emailAddress", -43},
        {"", "emailAddress", -43},
        {std::string(65, 'N'), "commonName", -43},
        {std::string(64, 'N'), "commonName", 0},
        {std::string(65, 'N'), "organizationName", -43},
        {"", "organizationalUnitName", -43},
        {"ABC", "noSuchAttribute", -43},
    };
    for (const auto& c : cases) {
        // Each case follows a valid first row, so only the second row decides the status.
        EXPECT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}, {c.value, c.name}},
                         {{code, "challengePassword"}}),
                  c.status)
            << c.name << " of " << c.value.size();
    }
    // The attribute list is checked the same way: an empty value or an unknown name gives -43.
    EXPECT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}}, {{"", "challengePassword"}}), -43);
    EXPECT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}}, {{code, "noSuchAttribute"}}), -43);
    // The key survives the failures.
    EXPECT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}}, {{code, "challengePassword"}}), 0);
}

TEST_F(RequestTest, ShortBufferAndKeysWithoutModulusGive40) {
    const std::string code = Code();
    const std::vector<RequestRow> subject = {{"ABC010101AB1", "x500UniqueIdentifier"}};
    const std::vector<RequestRow> attributes = {{code, "challengePassword"}};
    ASSERT_EQ(Create(subject, attributes), 0);
    // needed is the exact size of a successful request. It is the capacity boundary for the calls
    // below.
    const std::size_t needed = length_;

    // The 0xAA fill makes any write by a refused call visible.
    std::vector<unsigned char> buffer(4096, 0xAA);
    std::size_t length = needed - 1;
    EXPECT_EQ(session_.CreateRequest(buffer, length, keytest::SharedKey(), subject, attributes,
                                     crypto::DigestKind::kSha1),
              -40);
    // On refusal, length keeps its input value and no byte changes.
    EXPECT_EQ(length, needed - 1);
    EXPECT_EQ(buffer, std::vector<unsigned char>(4096, 0xAA));

    // The capacity is also bounded by the buffer itself.
    std::vector<unsigned char> small(needed - 1, 0xAA);
    length = 4096;
    EXPECT_EQ(session_.CreateRequest(small, length, keytest::SharedKey(), subject, attributes,
                                     crypto::DigestKind::kSha1),
              -40);
    EXPECT_EQ(small, std::vector<unsigned char>(needed - 1, 0xAA));

    // Exactly enough capacity succeeds, and length comes back equal to needed.
    length = needed;
    EXPECT_EQ(session_.CreateRequest(buffer, length, keytest::SharedKey(), subject, attributes,
                                     crypto::DigestKind::kSha1),
              0);
    EXPECT_EQ(length, needed);

    // An empty pointer and a P-256 EC key each give -40, the same status as a short buffer.
    const crypto::PkeyPtr none;
    const crypto::PkeyPtr ec(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    for (const crypto::PkeyPtr* key : {&none, &ec}) {
        length = 4096;
        EXPECT_EQ(session_.CreateRequest(buffer, length, *key, subject, attributes,
                                         crypto::DigestKind::kSha1),
                  -40);
    }
}

TEST_F(RequestTest, DigestKindChoosesTheSignatureAlgorithm) {
    const std::string code = Code();
    // The named kinds choose MD5, SHA-1 or RIPEMD-160 with RSA. Kinds 0 and 9 fall back to SHA-1,
    // unlike ComputeDigest, whose fallback is MD5. MD2 gives -43 here but -40 from ComputeDigest.
    const struct {
        crypto::DigestKind kind;
        const char* algorithm;
    } cases[] = {
        {crypto::DigestKind::kMd5, ":md5WithRSAEncryption"},
        {crypto::DigestKind::kSha1, ":sha1WithRSAEncryption"},
        {crypto::DigestKind::kRipemd160, ":ripemd160WithRSA"},
        {static_cast<crypto::DigestKind>(0), ":sha1WithRSAEncryption"},  // any other: SHA-1
        {static_cast<crypto::DigestKind>(9), ":sha1WithRSAEncryption"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}}, {{code, "challengePassword"}},
                         c.kind),
                  0)
            << static_cast<int>(c.kind);
        // Each pass overwrites r.req, so the parse always reads the current case's request.
        EXPECT_NE(Asn1Parse(SaveRequest()).find(c.algorithm), std::string::npos)
            << static_cast<int>(c.kind);
    }
    // MD2 is not in the library: the signature cannot be made.
    EXPECT_EQ(Create({{"ABC010101AB1", "x500UniqueIdentifier"}}, {{code, "challengePassword"}},
                     crypto::DigestKind::kMd2),
              -43);
}

}  // namespace
