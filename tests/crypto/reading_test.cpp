// Reading certificates, requests and private keys, as the dialogs see it:
// the boolean and the exact Spanish sentence.
#include <gtest/gtest.h>
#include <openssl/obj_mac.h>
#include <openssl/x509.h>

#include <map>
#include <optional>
#include <string>

#include "crypto/Algorithms.h"
#include "crypto/CryptoServices.h"
#include "crypto/CryptoSession.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"
#include "support/TestPki.h"
#include "text/Cp1252.h"

namespace {

using crypto::CryptoServices;
using crypto::CryptoSession;
using testsupport::CertificateRecipe;
using testsupport::ReadFileBytes;
using testsupport::TestPki;
using testsupport::WriteFileBytes;

const std::string kOutOfForce(
    "El Certificado Digital esta fuera de vigencia\nVerifique que la fecha y hora de su equipo "
    "sean correctas"_w);

std::string ReadingError(std::string_view displayName) {
    return "Error en la lectura " + std::string(displayName) +
           ", esto se debe a: \nQue no se tiene la estructura correcta, \nel elemento se localiza "
           "en otra especificaci\xF3n,\ntiene un tama\xF1o mayor al especificado\nen el "
           "est\xE1ndar , o bien, esta da\xF1"
           "ado ";
}

CertificateRecipe Advanced() {
    CertificateRecipe recipe;
    recipe.subject = TestPki::HolderSubject();
    recipe.extensions = TestPki::AdvancedSignatureExtensions();
    return recipe;
}

struct Outcome {
    bool ok = false;
    std::string message;
    std::string serial;
    crypto::SubjectElements subject;
};

class ReadingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(crypto::RegisterAlgorithmTables()); }

    const TestPki& pki_ = TestPki::Shared();
    testsupport::TempDir dir_;
    CryptoServices services_;

    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir_ / name, bytes);
        return dir_ / name;
    }

    Outcome ReadCertificateBytes(const std::string& bytes, int expectedType = 1,
                                 const std::optional<std::filesystem::path>& key = std::nullopt,
                                 std::optional<std::string_view> password = std::nullopt) {
        return ReadCertificateFile(Write("c.cer", bytes), expectedType, key, password);
    }

    Outcome ReadCertificateFile(const std::filesystem::path& file, int expectedType = 1,
                                const std::optional<std::filesystem::path>& key = std::nullopt,
                                std::optional<std::string_view> password = std::nullopt) {
        Outcome o;
        o.ok = services_.ReadCertificate(expectedType, file, &o.subject, nullptr, key, password,
                                         o.serial, o.message);
        return o;
    }
};

// ---------------------------------------------------------------- profiles

TEST_F(ReadingTest, CertificateProfilesAreClassifiedFromTheirExtensions) {
    using Ext = std::vector<testsupport::ExtensionRecipe>;
    const auto fea = TestPki::AdvancedSignatureExtensions();
    const std::string seal("El certificado corresponde al formato de \nSello Digital"_w);
    const std::string foreign("El certificado no fue expedido por el QTA "_w);
    const std::string unidentified("Formato de Certificado no identificado"_w);
    struct Case {
        const char* name;
        Ext extensions;
        std::string message;  // empty: an advanced-signature certificate
    };
    const Case cases[] = {
        {"four profile extensions", fea, ""},
        {"more extensions, keyUsage continuing after the expected text",
         {{NID_basic_constraints, "CA:FALSE"},
          {NID_key_usage, "digitalSignature,nonRepudiation,keyEncipherment"},
          {NID_netscape_cert_type, "client,email"},
          {NID_ext_key_usage, "emailProtection,clientAuth"},
          {NID_subject_key_identifier, "hash"}},
         ""},
        {"seal: two extensions", TestPki::SealExtensions(), seal},
        {"seal: three extensions",
         {{NID_basic_constraints, "CA:FALSE"},
          {NID_key_usage, "digitalSignature,nonRepudiation"},
          {NID_subject_key_identifier, "hash"}},
         seal},
        {"no extensions at all", {}, seal},
        {"CA:TRUE with two extensions",
         {{NID_basic_constraints, "CA:TRUE"}, {NID_key_usage, "digitalSignature,nonRepudiation"}},
         unidentified},
        {"CA:TRUE with four",
         {{NID_basic_constraints, "CA:TRUE"}, fea[1], fea[2], fea[3]},
         foreign},
        {"fourth extension differs",
         {fea[0], fea[1], fea[2], {NID_ext_key_usage, "serverAuth,clientAuth"}},
         foreign},
        {"four extensions, one of the profile missing",
         {fea[0], fea[1], fea[3], {NID_subject_key_identifier, "hash"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CertificateRecipe recipe = Advanced();
        recipe.extensions = c.extensions;
        const Outcome o = ReadCertificateBytes(pki_.MakeCertificate(recipe));
        EXPECT_EQ(o.ok, c.message.empty());
        EXPECT_EQ(o.message, c.message);
    }
}

TEST_F(ReadingTest, SealProfileIsAcceptedWhenExpected) {
    CertificateRecipe recipe = Advanced();
    recipe.extensions = TestPki::SealExtensions();
    EXPECT_TRUE(ReadCertificateBytes(pki_.MakeCertificate(recipe), 2).ok);
    const Outcome fea = ReadCertificateBytes(pki_.AdvancedSignatureCertificate(), 2);
    EXPECT_EQ(fea.message,
              std::string("El certificado corresponde al formato de \nFirma Electr\xF3nica "
                          "Avanzada"));
    EXPECT_EQ(ReadCertificateBytes(pki_.AdvancedSignatureCertificate(), 7).message,
              "No esta definido el tipo para el identificador 7");
}

TEST_F(ReadingTest, HolderWithoutAnyNameCannotBeClassified) {
    CertificateRecipe recipe = Advanced();
    recipe.subject = {{NID_x500UniqueIdentifier, "ABC010101AB1", 0}};
    EXPECT_EQ(ReadCertificateBytes(pki_.MakeCertificate(recipe)).message,
              "N\xFAmero de error (-82) No se pudo leer el tipo de certificado");
    // A company name, or the "name" attribute, is a name.
    for (const int nid : {NID_organizationName, NID_name}) {
        recipe.subject = {{NID_x500UniqueIdentifier, "ABC010101AB1", 0}, {nid, "EMPRESA SA", 0}};
        EXPECT_TRUE(ReadCertificateBytes(pki_.MakeCertificate(recipe)).ok) << nid;
    }
}

// ---------------------------------------------------------------- forms and sizes

TEST_F(ReadingTest, CertificateFormsAndFileSizes) {
    const std::string der = pki_.AdvancedSignatureCertificate();
    const std::string pem = TestPki::ToPem(der);
    const std::string cannotOpen("El Certificado D\xEDgital no puede abrirse");
    const std::string notDecoded("Problemas en la desencripci\xF3n del certificado");
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"DER", der, ""},
        {"PEM", pem, ""},
        {"DER padded to 8192 bytes", der + std::string(8192 - der.size(), '\0'), ""},
        {"DER padded to 8193 bytes", der + std::string(8193 - der.size(), '\0'), cannotOpen},
        {"empty file", "", notDecoded},
        {"garbage", "this is no certificate", notDecoded},
        {"truncated DER", der.substr(0, der.size() / 2), notDecoded},
        {"PEM without its end line", pem.substr(0, pem.size() - 30), notDecoded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = ReadCertificateBytes(c.bytes);
        EXPECT_EQ(o.ok, c.message.empty());
        EXPECT_EQ(o.message, c.message);
    }
    EXPECT_EQ(ReadCertificateFile(dir_ / "missing.cer").message, cannotOpen);
    EXPECT_EQ(ReadCertificateFile(dir_.path()).message, cannotOpen);
}

TEST_F(ReadingTest, EveryTruncationOfACertificateIsRefusedCleanly) {
    const std::string der = pki_.AdvancedSignatureCertificate();
    CryptoSession session;
    for (std::size_t n = 0; n < der.size(); ++n) {
        crypto::SubjectElements subject;
        std::string a, b, serial;
        crypto::PkeyPtr key;
        int type = -1;
        ASSERT_EQ(session.DecodeCertificate(der.substr(0, n), &subject, &subject, &a, &b, &serial,
                                            &key, crypto::kSubjectElementIds),
                  crypto::status::kCertificateDecode)
            << n;
        ASSERT_EQ(session.DetermineCertificateType(der.substr(0, n), type),
                  crypto::status::kCertificateDecode);
        EXPECT_EQ(type, -1);
    }
}

// ---------------------------------------------------------------- validity

TEST_F(ReadingTest, ValidityIsStrictOnBothEnds) {
    CertificateRecipe recipe = Advanced();
    recipe.notBefore = "040101000000Z";
    recipe.notAfter = "041231235959Z";
    const std::string der = pki_.MakeCertificate(recipe);
    struct Case {
        platform::DateTime now;
        bool inForce;
    };
    const Case cases[] = {
        {{2004, 1, 1, 0, 0, 0}, false},      {{2004, 1, 1, 0, 0, 1}, true},
        {{2004, 6, 15, 12, 0, 0}, true},     {{2004, 12, 31, 23, 59, 58}, true},
        {{2004, 12, 31, 23, 59, 59}, false}, {{2003, 12, 31, 23, 59, 59}, false},
        {{2005, 1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The local time is set apart to show that validity is judged in UTC.
        const platform::FixedClock clock({2000, 6, 6, 6, 6, 6}, c.now);
        const platform::ScopedClock pinned(clock);
        const Outcome o = ReadCertificateBytes(der);
        EXPECT_EQ(o.ok, c.inForce) << c.now.year << "-" << c.now.month << "-" << c.now.day << " "
                                   << c.now.hour << ":" << c.now.minute << ":" << c.now.second;
        EXPECT_EQ(o.message, c.inForce ? "" : kOutOfForce);
    }
}

TEST_F(ReadingTest, ValidityYearsAndMalformedDates) {
    const platform::FixedClock clock({2050, 6, 1, 12, 0, 0});
    const platform::ScopedClock pinned(clock);
    struct Case {
        const char* notBefore;
        const char* notAfter;
        std::string message;
    };
    const Case cases[] = {
        // Two-digit years: 50 is 2050, 51 is 1951.
        {"000101000000Z", "501231235959Z", ""},
        {"000101000000Z", "511231235959Z", kOutOfForce},
        // Dates after 2049 are GeneralizedTime and are read as they are.
        {"000101000000Z", "20600101000000Z", ""},
        {"20500602000000Z", "20600101000000Z", kOutOfForce},
        {"000101000000Z", "20500601115959Z", kOutOfForce},
        {"991301000000Z", "491231235959Z", "En la fecha inicial del Certificado D\xEDgital"},
        {"000101000000Z", "500230000000Z", "En la fecha final del Certificado D\xEDgital"},
        {"000101000000Z", "5012Z", "En la fecha final del Certificado D\xEDgital"},
        // A time with an offset from UTC is read as the UTC time it names:
        // 2050-06-01 11:00, 13:00, 11:00 and 12:00 UTC against now at 12:00.
        {"000101000000Z", "20500601230000+1200", kOutOfForce},
        {"000101000000Z", "20500601030000-1000", ""},
        {"20500601230000+1200", "20600101000000Z", ""},
        {"20500601130000+0100", "20600101000000Z", kOutOfForce},
        // A two-digit year of 50 is still 2050 (13:00 UTC).
        {"000101000000Z", "500601140000+0100", ""},
        // Offsets the library does not read are refused, not cut off.
        {"000101000000Z", "20500602000000+1400", "En la fecha final del Certificado D\xEDgital"},
        {"20300101000000+1400", "20600101000000Z",
         "En la fecha inicial del Certificado D\xEDgital"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notBefore) + " " + c.notAfter);
        CertificateRecipe recipe = Advanced();
        recipe.notBefore = c.notBefore;
        recipe.notAfter = c.notAfter;
        const Outcome o = ReadCertificateBytes(pki_.MakeCertificate(recipe));
        EXPECT_EQ(o.ok, c.message.empty());
        EXPECT_EQ(o.message, c.message);
    }
}

// ---------------------------------------------------------------- subject

TEST_F(ReadingTest, SubjectSerialAndRepresentative) {
    CertificateRecipe recipe = Advanced();
    recipe.subject = TestPki::HolderSubject("ABC010101AB1 / WXYZ010101AB2");
    recipe.serialBytes = "30001000000300023708";
    const Outcome o = ReadCertificateBytes(TestPki::ToPem(pki_.MakeCertificate(recipe)));
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(o.serial, "30001000000300023708");
    EXPECT_EQ(o.subject[crypto::kRfcElement].value, "ABC010101AB1 / WXYZ010101AB2");
    EXPECT_EQ(o.subject[crypto::kRfcElement].shortName, "x500UniqueIdentifier");
    EXPECT_EQ(o.subject[crypto::kNameElement].value, "JUAN PEREZ LOPEZ");
    EXPECT_EQ(o.subject[crypto::kNameElement].shortName, "CN");
    EXPECT_TRUE(o.subject[crypto::kEmailElement].value.empty());
    EXPECT_TRUE(o.subject[crypto::kEmailElement].shortName.empty());

    std::string principal, representative, message;
    ASSERT_TRUE(services_.ReadSubjectElement(o.subject, crypto::kRfcElement, principal,
                                             crypto::kRfcSize, &representative, crypto::kRfcSize,
                                             crypto::kRfcLimit, message));
    EXPECT_EQ(principal, "ABC010101AB1");
    EXPECT_EQ(representative, "WXYZ010101AB2");
}

TEST_F(ReadingTest, SerialStopsAtAZeroOctetAndAtFiftyNine) {
    CryptoSession session;
    for (const auto& [bytes, expected] :
         std::map<std::string, std::string>{{std::string("12\0"
                                                         "34",
                                                         5),
                                             "12"},
                                            {std::string(70, '7'), std::string(59, '7')}}) {
        CertificateRecipe recipe = Advanced();
        recipe.serialBytes = bytes;
        std::string serial;
        ASSERT_EQ(session.DecodeCertificate(pki_.MakeCertificate(recipe), nullptr, nullptr, nullptr,
                                            nullptr, &serial, nullptr, {}),
                  crypto::status::kOk);
        EXPECT_EQ(serial, expected);
    }
}

TEST_F(ReadingTest, RfcMustStartWithAFreeTextCharacter) {
    CertificateRecipe recipe = Advanced();
    recipe.subject = TestPki::HolderSubject(
        "\xC3\x91"
        "ABC010101AB1");  // UTF-8 N with tilde
    recipe.subject[0].type = V_ASN1_UTF8STRING;
    EXPECT_EQ(ReadCertificateBytes(pki_.MakeCertificate(recipe)).message,
              ReadingError("del Registro Federal de Contribuyente (RFC)"));

    recipe.subject = TestPki::HolderSubject(
        "ABC01\xC3\x91"
        "0101AB1");
    recipe.subject[0].type = V_ASN1_UTF8STRING;
    const Outcome o = ReadCertificateBytes(pki_.MakeCertificate(recipe));
    ASSERT_TRUE(o.ok) << o.message;
    std::string rfc, message;
    ASSERT_TRUE(services_.ReadSubjectElement(o.subject, 0, rfc, crypto::kRfcSize, nullptr, 0,
                                             crypto::kRfcLimit, message));
    EXPECT_EQ(rfc, "ABC01");
}

TEST_F(ReadingTest, ElementDisplayNames) {
    crypto::SubjectElements empty;
    struct Case {
        char kind;
        int index;
        std::string name;
    };
    const Case cases[] = {
        {'S', 1, "de la Clave \xDAnica de Registro de Poblaci\xF3n (CURP)"},
        {'S', 2, "del Correo Electr\xF3nico (EMAIL)"},
        {'S', 4, "del Raz\xF3n Social"},
        {'S', 5, "del Nombre de la Unidad"},
        {'S', 7, "del Elemento7) no definido"},
        {'S', -1, "del Elemento-1) no definido"},
        {'A', 0,
         "Contrase\xF1"
         "a de Revocaci\xF3n"},
        {'A', 2, "del Elemento (2) no definido)"},
    };
    for (const Case& c : cases) {
        std::string message = "leftover";
        EXPECT_FALSE(services_.CheckSubjectElement(c.kind, empty, c.index, 30, message));
        EXPECT_EQ(message, ReadingError(c.name)) << c.kind << c.index;
    }
    crypto::SubjectElements present;
    present[0].value = "ABC~DEF";
    std::string message = "leftover";
    EXPECT_TRUE(services_.CheckSubjectElement('S', present, 0, 30, message));
    EXPECT_EQ(message, "");
}

// ---------------------------------------------------------------- requests

TEST_F(ReadingTest, RequestsByKind) {
    const std::string der = pki_.SealRequest("ABC010101AB1 / WXYZ010101AB2");
    const std::string fea = pki_.AdvancedSignatureRequest("ABC010101AB1", std::string(200, 'a'));
    const std::string cannotOpen("El Requerimiento D\xEDgital no se puede abrir");
    const std::string notDecoded("Problemas en la desencripci\xF3n del requerimiento");
    const std::string pem =
        "-----BEGIN CERTIFICATE REQUEST-----\nMIIB\n"
        "-----END CERTIFICATE REQUEST-----\n";
    struct Case {
        const char* name;
        int kind;
        std::string bytes;
        std::string message;
        std::string rfc;
    };
    const Case cases[] = {
        {"seal request", 2, der, "", "ABC010101AB1"},
        {"advanced request with a 200-character e-mail", 1, fea, "", "ABC010101AB1"},
        {"seal request read as advanced", 1, der, ReadingError("del Correo Electr\xF3nico (EMAIL)"),
         "ABC010101AB1"},
        {"advanced request read as seal", 2, fea, ReadingError("del Nombre de la Unidad"),
         "ABC010101AB1"},
        {"unknown kind", 3, der,
         "No est\xE1 definido el proceso para el tipo de \nRequerimiento a evaluar 3",
         "ABC010101AB1"},
        {"padded to 8192 bytes", 2, der + std::string(8192 - der.size(), '\0'), "", "ABC010101AB1"},
        {"padded to 8193 bytes", 2, der + std::string(8193 - der.size(), '\0'), cannotOpen, ""},
        {"PEM", 2, pem, notDecoded, ""},
        {"a certificate", 2, pki_.AdvancedSignatureCertificate(), notDecoded, ""},
        {"without RFC", 2, pki_.MakeRequest({{NID_organizationalUnitName, "U", 0}}),
         ReadingError("del Registro Federal de Contribuyente (RFC)"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rfc = "leftover";
        std::string message;
        const bool ok = services_.ReadRequest(c.kind, Write("r.req", c.bytes), rfc, message);
        EXPECT_EQ(ok, c.message.empty());
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(rfc, c.rfc);
    }
    std::string rfc, message;
    EXPECT_FALSE(services_.ReadRequest(2, dir_ / "missing.req", rfc, message));
    EXPECT_EQ(message, cannotOpen);
}

TEST_F(ReadingTest, RequestAttributesAndPublicKey) {
    CryptoSession session;
    const std::string der = pki_.SealRequest();
    std::vector<crypto::SubjectElement> attributes;
    crypto::PkeyPtr key;
    crypto::SubjectElements inOrder;
    ASSERT_EQ(
        session.DecodeRequest(der, &inOrder, &attributes, &key, {}, crypto::kRequestAttributeIds),
        crypto::status::kOk);
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0].value, "AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    EXPECT_EQ(attributes[0].shortName, "challengePassword");
    // Without identifiers the subject's entries come in their own order.
    EXPECT_EQ(inOrder[2].value, "JUAN PEREZ LOPEZ");
    EXPECT_EQ(inOrder[3].value, "Sucursal Centro");
    EXPECT_EQ(inOrder[3].shortName, "OU");
    ASSERT_TRUE(key);
    crypto::PkeyPtr own;
    ASSERT_EQ(session.LoadPrivateKey(pki_.HolderKeyDer(), TestPki::kPassword, own),
              crypto::status::kOk);
    EXPECT_EQ(CryptoSession::KeysMatch(key.get(), own.get()), crypto::status::kOk);

    EXPECT_EQ(session.DecodeRequest(der, nullptr, &attributes, nullptr, {}, std::array{99999}),
              crypto::status::kValueAssignment);
    for (std::size_t n = 0; n < der.size(); n += 7) {
        ASSERT_EQ(session.DecodeRequest(der.substr(0, n), &inOrder, &attributes, &key,
                                        crypto::kSubjectElementIds, crypto::kRequestAttributeIds),
                  crypto::status::kRequestDecode);
    }
}

// ---------------------------------------------------------------- keys

TEST_F(ReadingTest, KeyChecksOfReadCertificate) {
    const auto cer = Write("fea.cer", pki_.AdvancedSignatureCertificate());
    const auto unknownFormat = Write("x.key", "X" + ReadFileBytes(pki_.HolderKeyDer()));
    const auto empty = Write("empty.key", "");
    const std::string wrongPassword(
        "Contrase\xF1"
        "a no corresponde a la clave privada ");
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> key;
        std::optional<std::string_view> password;
        std::string message;
    };
    const Case cases[] = {
        {"no key", std::nullopt, std::nullopt, ""},
        {"DER key", pki_.HolderKeyDer(), TestPki::kPassword, ""},
        {"encrypted PEM key", pki_.HolderKeyPem(), TestPki::kPassword, ""},
        {"plain PEM key", pki_.HolderKeyPlainPem(), "any", ""},
        {"wrong password", pki_.HolderKeyDer(), "Prueba2005", wrongPassword},
        {"wrong password, PEM", pki_.HolderKeyPem(), "Prueba2005", wrongPassword},
        {"empty password is a password", pki_.HolderKeyDer(), "", wrongPassword},
        {"another taxpayer's key", pki_.OtherKeyDer(), TestPki::kPassword,
         "No corresponde la llave privada al Certificado"},
        {"password absent: the key file is not opened", dir_ / "missing.key", std::nullopt,
         "Falta indicar la contrase\xF1"
         "a de la Clave Privada"},
        {"missing key file", dir_ / "missing.key", TestPki::kPassword,
         "Problemas en la carga de archivo RSA"},
        {"neither DER nor PEM", unknownFormat, TestPki::kPassword, wrongPassword},
        {"empty key file", empty, TestPki::kPassword, wrongPassword},
        {"a certificate as key", cer, TestPki::kPassword, wrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = ReadCertificateFile(cer, 1, c.key, c.password);
        EXPECT_EQ(o.ok, c.message.empty());
        EXPECT_EQ(o.message, c.message);
    }
}

TEST_F(ReadingTest, KeyLoaderSurvivesDamagedKeys) {
    CryptoSession session;
    EXPECT_EQ(CryptoSession::KeysMatch(nullptr, nullptr), crypto::status::kAllocation);
    const std::string der = ReadFileBytes(pki_.HolderKeyDer());
    const std::string pem = ReadFileBytes(pki_.HolderKeyPem());
    for (const std::string* bytes : {&der, &pem}) {
        for (std::size_t n = 1; n < bytes->size(); n += 5) {
            crypto::PkeyPtr key;
            ASSERT_EQ(session.LoadPrivateKeyBytes(bytes->substr(0, n), TestPki::kPassword, key),
                      crypto::status::kWrongPassword)
                << n;
            EXPECT_FALSE(key);
        }
    }
}

// ---------------------------------------------------------------- free space

class FakeFileSystem final : public platform::FileSystem {
  public:
    explicit FakeFileSystem(std::optional<std::uint64_t> available) : available_(available) {}
    std::optional<std::uint64_t> AvailableBytes(
        const std::filesystem::path& folder) const override {
        asked = folder;
        return available_;
    }
    mutable std::filesystem::path asked;

  private:
    std::optional<std::uint64_t> available_;
};

TEST_F(ReadingTest, FreeSpace) {
    std::string message;
    EXPECT_TRUE(services_.CheckFreeSpace(dir_ / "out.sdg", 0, message));
    EXPECT_FALSE(services_.CheckFreeSpace(dir_ / "no" / "such" / "out.sdg", 0, message));
    EXPECT_EQ(message,
              "Error: No obtuvieron los datos al verificar el espacio en la unidad indicada");

    const FakeFileSystem fake(100);
    const platform::ScopedFileSystem installed(fake);
    EXPECT_TRUE(services_.CheckFreeSpace(dir_ / "out.sdg", 100, message));
    EXPECT_EQ(fake.asked, dir_.path());
    message.clear();
    EXPECT_FALSE(services_.CheckFreeSpace(dir_ / "out.sdg", 101, message));
    EXPECT_EQ(message, "Error: No existe espacio suficiente");
    EXPECT_FALSE(services_.CheckFreeSpace(dir_ / "out.sdg", -1, message));
}

}  // namespace
