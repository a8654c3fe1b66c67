// Checking files before they are handed in: good files made by the core and
// by the openssl command line, and bad copies of them.
#include <gtest/gtest.h>
#include <openssl/objects.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "archive/CompressFiles.h"
#include "archive/ReadArchive.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "inspect/Inspector.h"
#include "platform/Clock.h"
#include "support/TempDir.h"
#include "support/TestPki.h"
#include "text/Cp1252.h"

namespace {

using inspect::FileType;
using inspect::InspectOptions;
using inspect::Report;
using testsupport::OpenSslCli;
using testsupport::ReadFileBytes;
using testsupport::RunCommand;
using testsupport::ShellQuote;
using testsupport::TestPki;
using testsupport::WriteFileBytes;

std::string Q(const std::filesystem::path& p) {
    return ShellQuote(p.string());
}

bool Has(const Report& report, std::string_view label, std::string_view value = {}) {
    for (const auto& f : report.findings) {
        if (f.label == label && (value.empty() || f.value == value)) {
            return true;
        }
    }
    return false;
}

std::string Problems(const Report& report) {
    std::string out;
    for (const auto& f : report.findings) {
        if (f.mark == inspect::Mark::kProblem) {
            out += f.label + ": " + f.value + "\n";
        }
    }
    return out;
}

class InspectTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { (void)crypto::RegisterAlgorithmTables(); }

    void SetUp() override {
        WriteFileBytes(certificate_, pki_.AdvancedSignatureCertificate());
        std::string code;
        // The revocation code is derived from the RFC and kRevocation, then written into the
        // sealA_ request; the revocation-password test later compares passwords against this code.
        ASSERT_EQ(crypto::CryptoSession().ComputeRevocationCode("ABC010101AB1", kRevocation, code),
                  0);
        // sealA_ gets four subject attributes plus the code, so its report can show the unit name
        // and a valid signature.
        WriteFileBytes(sealA_, pki_.MakeRequest({{NID_x500UniqueIdentifier, "ABC010101AB1", 0},
                                                 {NID_serialNumber, "AAAA010101HDFRRR01", 0},
                                                 {NID_commonName, "JUAN PEREZ LOPEZ", 0},
                                                 {NID_organizationalUnitName, "Sucursal Norte", 0}},
                                                code));
        // sealB_ carries two RFCs joined by " / " and a different unit; the envelope check later
        // reads the part after " / " as the representative's RFC.
        WriteFileBytes(sealB_, pki_.SealRequest("ABC010101AB1 / XYZ010101AB2", "Sucursal Sur"));
        WriteFileBytes(advanced_, pki_.AdvancedSignatureRequest());
    }

    // Packs the files into an archive and signs it as an envelope.
    std::filesystem::path Envelope(const std::vector<std::filesystem::path>& files) {
        // CompressFiles takes one '|'-separated list, so {a, b} becomes "a|b"; a single file gets
        // no separator.
        std::string list;
        for (const auto& f : files) {
            if (!list.empty()) {
                list += '|';
            }
            list += f.string();
        }
        // The zip and envelope names are fixed, so each call overwrites the previous sobre.zip and
        // sobre.sdg in the same folder.
        const auto zip = dir_ / "sobre.zip";
        EXPECT_EQ(archive::CompressFiles(list, zip, false), archive::kCompressOk);
        const auto out = dir_ / "sobre.sdg";
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // path; on failure the test goes on with a bad envelope.
        EXPECT_EQ(Sign(zip, out), 0);
        return out;
    }
    // Every signed file in these tests uses the same certificate and holder key, so an inspector
    // check of the signer always refers to fea.cer.
    crypto::CryptoStatus Sign(const std::filesystem::path& data,
                              const std::filesystem::path& out) const {
        return crypto::CryptoSession().SignFile(certificate_, pki_.HolderKeyDer(),
                                                TestPki::kPassword, data, out);
    }

    static constexpr const char* kRevocation = "Revoca2004";
    // The fixed clock is pinned for each test's lifetime, so signing times and "valid today"
    // checks do not depend on the real time; clock_ must be declared before pinned_ because
    // members are built in declaration order.
    const platform::FixedClock clock_{{2004, 11, 23, 4, 39, 10}};
    const platform::ScopedClock pinned_{clock_};
    const TestPki& pki_ = TestPki::Shared();
    // dir_ must stay declared before the paths below, which are built from it during member
    // initialization.
    testsupport::TempDir dir_;
    const std::filesystem::path certificate_ = dir_ / "fea.cer";
    const std::filesystem::path sealA_ = dir_ / "norte.req";
    const std::filesystem::path sealB_ = dir_ / "sur.req";
    const std::filesystem::path advanced_ = dir_ / "fea.req";
};

TEST_F(InspectTest, GoodFilesOfEveryKindHoldAndTellWhatTheyCarry) {
    // The envelope holds both seal requests; the renewal is the advanced-signature request signed
    // with the certificate.
    const auto envelope = Envelope({sealA_, sealB_});
    const auto renewal = dir_ / "renovacion.ren";
    ASSERT_EQ(Sign(advanced_, renewal), 0);
    // Giving the password and the certificate as counterpart lets the key report both open the key
    // and name the matching certificate file.
    InspectOptions withPassword;
    withPassword.keyPassword = TestPki::kPassword;
    withPassword.counterpart = certificate_;

    // Empty options: a request is checked with no password at all.
    const Report request = inspect::InspectFile(sealA_, {});
    EXPECT_EQ(request.type, FileType::kRequest);
    EXPECT_TRUE(Has(request, "Tipo de requerimiento", "Sello Digital"));
    EXPECT_TRUE(Has(request, "Unidad o sucursal", "Sucursal Norte"));
    EXPECT_TRUE(Has(request,
                    "Clave p\xFA"
                    "blica",
                    "RSA de 1024 bits, exponente 65537"))
        << inspect::RenderReport(request);
    EXPECT_TRUE(Has(request, "Firma del requerimiento", "v\xE1lida"));

    const Report certificate = inspect::InspectFile(certificate_, {});
    EXPECT_EQ(certificate.type, FileType::kCertificate);
    EXPECT_TRUE(Has(certificate, "Vigente hoy", "s\xED"));
    EXPECT_TRUE(Has(certificate, "Formato",
                    "El certificado corresponde al formato de Firma Electr\xF3nica Avanzada"));

    const Report key = inspect::InspectFile(pki_.HolderKeyDer(), withPassword);
    EXPECT_EQ(key.type, FileType::kPrivateKey);
    EXPECT_TRUE(Has(key, "La clave privada corresponde a", "fea.cer"));

    const Report sdg = inspect::InspectFile(envelope, {});
    EXPECT_EQ(sdg.type, FileType::kEnvelope);
    EXPECT_TRUE(Has(sdg, "Requerimientos en el sobre", "2"));
    // Entries come in reverse list order; the representative's RFC after
    // " / " still holds the signer's RFC.
    EXPECT_TRUE(Has(sdg, "Requerimiento 1", "sur.req"));
    EXPECT_TRUE(Has(sdg, "RFC del representante legal", "XYZ010101AB2"));
    // The signing time comes from the pinned clock and is rendered in UTC.
    EXPECT_TRUE(Has(sdg, "Fecha de firma", "23/11/2004 04:39:10 UTC"));

    const Report ren = inspect::InspectFile(renewal, {});
    EXPECT_EQ(ren.type, FileType::kRenewal);
    EXPECT_TRUE(Has(ren, "Correo electr\xF3nico", "correo@example.com"));

    // Every kind must pass with no problem finding; on failure the full rendered report is
    // printed.
    for (const Report* r : {&request, &certificate, &key, &sdg, &ren}) {
        EXPECT_TRUE(r->AllHold()) << inspect::RenderReport(*r);
    }
}

TEST_F(InspectTest, RevocationPasswordIsComparedWithTheCode) {
    InspectOptions options;
    options.revocationPassword = kRevocation;
    // The exact password must hold, while one that differs only in the case of the first letter
    // must produce the mismatch finding.
    EXPECT_TRUE(inspect::InspectFile(sealA_, options).AllHold());
    options.revocationPassword = "revoca2004";
    const Report wrong = inspect::InspectFile(sealA_, options);
    EXPECT_TRUE(Has(wrong,
                    "La contrase\xF1"
                    "a de revocaci\xF3n no corresponde al c\xF3"
                    "digo del requerimiento"))
        << inspect::RenderReport(wrong);
}

// Flips one byte of a copy of the file at the offset `at` gives.
std::filesystem::path FlippedCopy(const std::filesystem::path& file, const std::string& name,
                                  std::size_t (*at)(const std::string&)) {
    // The function given as `at` chooses the offset from the file's own bytes; it must return an
    // index inside the file.
    std::string bytes = ReadFileBytes(file);
    // Only the lowest bit changes, so the size stays the same and only the content check can
    // notice.
    bytes[at(bytes)] ^= 0x01;
    const auto copy = file.parent_path() / name;
    WriteFileBytes(copy, bytes);
    return copy;
}

TEST_F(InspectTest, BadCopiesAreReportedNeverHeld) {
    const auto envelope = Envelope({sealA_, sealB_});
    const auto renewal = dir_ / "renovacion.ren";
    ASSERT_EQ(Sign(advanced_, renewal), 0);
    // A request whose own signature is broken, packed and signed properly.
    const auto brokenRequest =
        FlippedCopy(sealA_, "roto.req", [](const std::string& b) { return b.size() - 3; });
    const auto envelopeOfBroken = dir_ / "roto.sdg";
    {
        const auto zip = dir_ / "roto.zip";
        ASSERT_EQ(archive::CompressFiles(brokenRequest.string(), zip, false), 0);
        ASSERT_EQ(Sign(zip, envelopeOfBroken), 0);
    }
    // Same subject and extensions as the good certificate, but with a notAfter earlier than the
    // pinned clock, so only the validity period fails.
    testsupport::CertificateRecipe expiredRecipe;
    expiredRecipe.subject = TestPki::HolderSubject();
    expiredRecipe.extensions = TestPki::AdvancedSignatureExtensions();
    expiredRecipe.notAfter = "031231235959Z";
    const auto expired = dir_ / "vencido.cer";
    WriteFileBytes(expired, pki_.MakeCertificate(expiredRecipe));
    const auto truncated = dir_ / "corto.sdg";
    // 700 bytes cut the envelope in the middle, so the file is not recognized as any kind.
    WriteFileBytes(truncated, ReadFileBytes(envelope).substr(0, 700));
    const auto garbage = dir_ / "basura.req";
    // The explicit length 13 also copies the literal's closing zero byte after its 12 visible
    // bytes.
    WriteFileBytes(garbage, std::string("\x30\x82\x7f\xff garbage", 13));
    const auto otherRequest = dir_ / "otro.req";
    // A request made with a different key serves as a counterpart that the holder key does not
    // match.
    WriteFileBytes(otherRequest,
                   pki_.MakeRequest(TestPki::HolderSubject(), "", testsupport::TestKey::kOther));

    const auto fifo = dir_ / "tuberia.req";
    // mkfifo makes a named pipe, which must be refused as not a regular file rather than read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir_ / "enorme.sdg";
    WriteFileBytes(huge, "");
    // resize_file grows the empty file to one byte over the limit without writing data, so the
    // size check alone must reject it.
    std::filesystem::resize_file(huge, inspect::kMaxFileSize + 1);

    struct Case {
        std::filesystem::path file;
        InspectOptions options;
        std::string expected;  // a label or value of the problem
    };
    InspectOptions wrongPassword;
    wrongPassword.keyPassword = "Prueba2005";
    InspectOptions otherOwner;
    otherOwner.keyPassword = TestPki::kPassword;
    otherOwner.counterpart = otherRequest;
    // 40 bytes past the first local zip header signature lands inside the packed data that the
    // envelope signature covers.
    const auto inContent = [](const std::string& b) { return b.find("PK\x03\x04") + 40; };
    // Two bytes before the end falls in the signature itself, for both envelopes and renewals.
    const auto inSignature = [](const std::string& b) { return b.size() - 2; };
    const std::vector<Case> cases = {
        {FlippedCopy(envelope, "contenido.sdg", inContent),
         {},
         "no v\xE1lida: el contenido fue alterado o la firma est\xE1 da\xF1"
         "ada"},
        {FlippedCopy(envelope, "firma.sdg", inSignature),
         {},
         "no v\xE1lida: el contenido fue alterado o la firma est\xE1 da\xF1"
         "ada"},
        {FlippedCopy(renewal, "firma.ren", inSignature),
         {},
         "no v\xE1lida: el contenido fue alterado o la firma est\xE1 da\xF1"
         "ada"},
        {envelopeOfBroken, {}, "no v\xE1lida"},
        {truncated,
         {},
         "no v\xE1lido: no es un requerimiento, certificado, clave privada, "
         "sobre ni archivo de renovaci\xF3n"},
        {garbage,
         {},
         "no v\xE1lido: no es un requerimiento, certificado, clave privada, "
         "sobre ni archivo de renovaci\xF3n"},
        {expired, {}, "no, est\xE1 fuera de vigencia"},
        {pki_.HolderKeyDer(), wrongPassword, "no v\xE1lida: no abre la clave privada"},
        {pki_.HolderKeyDer(), {}, "no proporcionada"},
        {pki_.HolderKeyDer(), otherOwner, "La clave privada no corresponde a"},
        {dir_ / "no-existe.req", {}, "El archivo no existe o no es un archivo regular"},
        {dir_.path(), {}, "El archivo no existe o no es un archivo regular"},
        {fifo, {}, "El archivo no existe o no es un archivo regular"},
        {huge, {}, "El archivo es demasiado grande para ser de este programa"},
    };
    // For each case the report must fail, the expected text must appear among the problem lines,
    // and the rendered text must carry the "[FALLA]" mark.
    for (const Case& c : cases) {
        const Report report = inspect::InspectFile(c.file, c.options);
        EXPECT_FALSE(report.AllHold()) << c.file;
        const std::string problems = Problems(report);
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.file << "\n"
                                                                << inspect::RenderReport(report);
        EXPECT_NE(inspect::RenderReport(report).find("[FALLA]"), std::string::npos);
    }
}

TEST_F(InspectTest, FilesMadeByTheOpensslCommandLineAreRead) {
    const auto request = dir_ / "cli.req";
    const auto signedRequest = dir_ / "cli.ren";
    const auto subject =
        "/x500UniqueIdentifier=ABC010101AB1/CN=JUAN PEREZ LOPEZ/"
        "emailAddress=correo@example.com";
    // openssl req with the plain PEM key makes a DER request that carries no revocation code, so
    // the report says the code is not found.
    ASSERT_EQ(
        RunCommand(OpenSslCli() + " req -new -outform DER -key " + Q(pki_.HolderKeyPlainPem()) +
                   " -subj " + ShellQuote(subject) + " -out " + Q(request))
            .exitCode,
        0);
    const Report report = inspect::InspectFile(request, {});
    EXPECT_EQ(report.type, FileType::kRequest);
    EXPECT_TRUE(Has(report, "Firma del requerimiento", "v\xE1lida"));
    EXPECT_TRUE(Has(report,
                    "C\xF3"
                    "digo de revocaci\xF3n",
                    "no se encuentra"));

    const auto pem = dir_ / "fea.pem";
    // The openssl command line takes the signer certificate here in PEM, so the DER certificate is
    // converted first.
    WriteFileBytes(pem, TestPki::ToPem(ReadFileBytes(certificate_)));
    // -nodetach keeps the request inside the signed structure, and -binary keeps its bytes
    // unchanged, so the inspector sees it as a renewal whose content can be checked.
    const auto sign = RunCommand(OpenSslCli() +
                                 " cms -sign -binary -nodetach -md sha1 -outform DER"
                                 " -in " +
                                 Q(request) + " -signer " + Q(pem) + " -inkey " +
                                 Q(pki_.HolderKeyPlainPem()) + " -out " + Q(signedRequest));
    ASSERT_EQ(sign.exitCode, 0) << sign.output;
    const Report ren = inspect::InspectFile(signedRequest, {});
    EXPECT_EQ(ren.type, FileType::kRenewal);
    EXPECT_TRUE(Has(ren, "Firma del paquete",
                    "v\xE1lida, el contenido est\xE1 \xED"
                    "ntegro"))
        << inspect::RenderReport(ren);
    // The PEM copy of the certificate must also be recognized as a certificate.
    EXPECT_EQ(inspect::InspectFile(pem, {}).type, FileType::kCertificate);
}

TEST_F(InspectTest, ValuesCannotWriteLinesOfTheirOwn) {
    const auto request = dir_ / "lineas.req";
    // The unit value holds a newline followed by a fake success line; rendering must not let that
    // line start at the beginning of a line.
    WriteFileBytes(request, pki_.SealRequest("ABC010101AB1", "Norte\n[  OK ] falso"));
    const std::string text = inspect::RenderReport(inspect::InspectFile(request, {}));
    EXPECT_EQ(text.find("\n[  OK ] falso"), std::string::npos) << text;
}

TEST_F(InspectTest, CommandLineReportsAndExitsByTheChecks) {
    // The command-line program's path comes from the VARNOKE_VERIFY_CLI macro; the key password is
    // fed through standard input.
    const std::string cli = ShellQuote(VARNOKE_VERIFY_CLI);
    const auto ok =
        RunCommand("printf '%s\\n' " + ShellQuote(TestPki::kPassword) + " | " + cli + " " +
                   Q(certificate_) + " " + Q(pki_.HolderKeyDer()) + " --cer " + Q(certificate_));
    // Exit 0 when all checks hold; the output must name the matching certificate and include the
    // private-key section heading.
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_NE(ok.output.find("La clave privada corresponde a: fea.cer"), std::string::npos)
        << ok.output;
    EXPECT_NE(ok.output.find("Clave privada (*.key)"), std::string::npos);

    // A wrong password makes the run exit 1 and shows a failed password line.
    const auto wrong = RunCommand("printf 'otra\\n' | " + cli + " " + Q(pki_.HolderKeyDer()));
    EXPECT_EQ(wrong.exitCode, 1) << wrong.output;
    EXPECT_NE(wrong.output.find("[FALLA] Contraseña de la clave privada: no válida"),
              std::string::npos)
        << wrong.output;
    // A password Windows-1252 cannot hold is refused, not turned into '?'.
    const auto cyrillic =
        RunCommand("printf 'Пароль12ab\\n' | " + cli + " " + Q(pki_.HolderKeyDer()));
    EXPECT_NE(cyrillic.output.find("no se pueden usar"), std::string::npos) << cyrillic.output;
    // The refused password also makes the run exit 1.
    EXPECT_EQ(cyrillic.exitCode, 1);

    // --help exits 0. No arguments with empty input exits 2, and so does the option mix on the
    // next line, unlike failed checks, which exit 1.
    EXPECT_EQ(RunCommand(cli + " --help").exitCode, 0);
    EXPECT_EQ(RunCommand(cli + " </dev/null").exitCode, 2);
    EXPECT_EQ(RunCommand(cli + " --req a --cer b x").exitCode, 2);
}

TEST(ReadArchive, LimitsAndChecksumsAreEnforced) {
    testsupport::TempDir dir;
    const auto a = dir / "a.req";
    const auto b = dir / "b.req";
    // The entry sizes are 3000 and 3 bytes, 3003 in all, and the limits below are set one step
    // under each figure.
    WriteFileBytes(a, std::string(3000, 'a'));
    WriteFileBytes(b, "bbb");
    const auto zip = dir / "x.zip";
    ASSERT_EQ(archive::CompressFiles(a.string() + "|" + b.string(), zip, false), 0);
    const std::string bytes = ReadFileBytes(zip);

    std::vector<archive::ArchiveEntry> entries;
    ASSERT_EQ(archive::ReadArchive(bytes, entries), archive::ReadArchiveResult::kOk);
    ASSERT_EQ(entries.size(), 2u);
    // Entries come back in reverse list order, so b.req is first.
    EXPECT_EQ(entries[0].name, "b.req");
    EXPECT_EQ(entries[1].data, std::string(3000, 'a'));

    // The options are three limits: 1 entry against 2, 2999 bytes against the 3000-byte entry, and
    // a 3002-byte total against 3003, which is also reported as kEntryTooLarge.
    EXPECT_EQ(archive::ReadArchive(bytes, entries, {.maxEntries = 1}),
              archive::ReadArchiveResult::kTooManyEntries);
    EXPECT_EQ(archive::ReadArchive(bytes, entries, {.maxEntrySize = 2999}),
              archive::ReadArchiveResult::kEntryTooLarge);
    EXPECT_EQ(archive::ReadArchive(bytes, entries, {.maxTotalSize = 3002}),
              archive::ReadArchiveResult::kEntryTooLarge);
    // A local header signature alone, with nothing valid after it, is not an archive.
    EXPECT_EQ(archive::ReadArchive("PK\x03\x04 not really", entries),
              archive::ReadArchiveResult::kNotAnArchive);
    // A checksum in the central directory that the data does not match.
    std::string damaged = bytes;
    // Offset 16 from a central directory signature is the start of its CRC-32 field, so the
    // recorded checksum no longer matches the data.
    damaged[damaged.find("PK\x01\x02") + 16] ^= 0x01;
    EXPECT_EQ(archive::ReadArchive(damaged, entries), archive::ReadArchiveResult::kDamaged);
}

}  // namespace
