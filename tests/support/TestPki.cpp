/*
 * Builds a test certificate authority with the openssl command-line program once per process. It
 * makes three unencrypted RSA keys, a self-signed authority certificate, and encrypted copies of
 * the taxpayer keys in PKCS #8 DER and traditional PEM. Certificates and requests are then built
 * in memory with libcrypto on each call, reloading the plain PEM keys every time, so the builders
 * need only the files the constructor left. Ptr ties each OpenSSL object to its free function. Any
 * failing step throws through Require with a short label, or with the command and its output.
 */
#include "support/TestPki.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

#include "support/TempDir.h"

namespace testsupport {
namespace {

// The free function is a template argument, so the deleter holds no state and the unique_ptr stays
// pointer-sized.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const noexcept { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Ptr = std::unique_ptr<T, Deleter<T, Free>>;
// Frees the BIO together with any BIOs chained after it.
void FreeBio(BIO* b) {
    BIO_free_all(b);
}

void Require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("test PKI: " + what);
    }
}

// A non-zero exit throws with the command and its combined output, which puts the openssl error in
// the failure message.
void Run(const std::string& command) {
    const CommandResult r = RunCommand(command);
    Require(r.exitCode == 0, command + "\n" + r.output);
}

// Reads only unencrypted PEM: no password callback or passphrase is given.
Ptr<EVP_PKEY, EVP_PKEY_free> LoadPlainKey(const std::filesystem::path& file) {
    Ptr<BIO, FreeBio> bio(BIO_new_file(file.c_str(), "r"));
    Require(bio != nullptr, "open " + file.string());
    Ptr<EVP_PKEY, EVP_PKEY_free> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    Require(key != nullptr, "read key " + file.string());
    return key;
}

// The accepted set is letters, digits, space and '()+,-./:=?. So "JUAN PEREZ LOPEZ" passes, while
// a value containing '@' or any byte above 0x7F fails.
bool IsPrintable(const std::string& s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') ||
                        std::string(" '()+,-./:=?").find(c) != std::string::npos;
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Each entry is appended as its own RDN at the end of the name (loc -1, set 0), in the order
// given.
void AddEntries(X509_NAME* name, const std::vector<NameEntry>& entries) {
    for (const NameEntry& e : entries) {
        int type = e.type;
        // Type 0 picks IA5String for email addresses, PrintableString when IsPrintable accepts the
        // value, and T61String otherwise.
        if (type == 0) {
            type = e.nid == NID_pkcs9_emailAddress
                       ? V_ASN1_IA5STRING
                       : (IsPrintable(e.value) ? V_ASN1_PRINTABLESTRING : V_ASN1_T61STRING);
        }
        // An explicit type stores the bytes as given, under that tag.
        Require(X509_NAME_add_entry_by_NID(name, e.nid, type,
                                           reinterpret_cast<const unsigned char*>(e.value.data()),
                                           static_cast<int>(e.value.size()), -1, 0) == 1,
                "name entry");
    }
}

// The PEM text is copied out of the memory BIO before the BIO, which owns the data, is freed.
std::string PemOf(X509* x) {
    Ptr<BIO, FreeBio> bio(BIO_new(BIO_s_mem()));
    Require(PEM_write_bio_X509(bio.get(), x) == 1, "pem");
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(n));
}

}  // namespace

// The first call runs the constructor, which spawns openssl several times; later calls return the
// same instance.
const TestPki& TestPki::Shared() {
    static TestPki instance;
    return instance;
}

TestPki::TestPki() {
    static TempDir dir;  // lives until exit with the instance
    folder_ = dir.path();
    const std::string cli = OpenSslCli();
    const auto q = [](const std::filesystem::path& p) { return ShellQuote(p.string()); };
    caKeyPem_ = folder_ / "ca.key.pem";
    caCertPem_ = folder_ / "ca.cer.pem";
    holderKeyPlain_ = folder_ / "holder.plain.pem";
    holderKeyDer_ = folder_ / "holder.key";
    holderKeyPem_ = folder_ / "holder.key.pem";
    otherKeyPlain_ = folder_ / "other.plain.pem";
    otherKeyDer_ = folder_ / "other.key";
    const std::string pass = std::string("pass:") + kPassword;

    // Three 1024-bit RSA keys: the authority's, the holder's and the other taxpayer's.
    for (const auto* key : {&caKeyPem_, &holderKeyPlain_, &otherKeyPlain_}) {
        Run(cli + " genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + q(*key));
    }
    // The authority certificate is self-signed with its own key and carries the fixed subject
    // given here.
    Run(cli + " req -new -x509 -key " + q(caKeyPem_) + " -out " + q(caCertPem_) +
        " -days 18250 -subj '/O=Autoridad de Prueba/CN=AC de Prueba' -sha256");
    // The program's key format: PKCS #8, PBES2 with DES-CBC, DER.
    for (const auto& [plain, der] :
         {std::pair{holderKeyPlain_, holderKeyDer_}, std::pair{otherKeyPlain_, otherKeyDer_}}) {
        // DES-CBC is loaded from the legacy provider, and the default provider is kept for
        // everything else.
        Run(cli + " pkcs8 -topk8 -v2 des-cbc -iter 2048 -provider legacy -provider default -in " +
            q(plain) + " -outform DER -out " + q(der) + " -passout " + ShellQuote(pass));
    }
    // Only the holder's key also gets an AES-128 encrypted traditional PEM form.
    Run(cli + " rsa -traditional -aes128 -in " + q(holderKeyPlain_) + " -out " + q(holderKeyPem_) +
        " -passout " + ShellQuote(pass));
}

std::vector<NameEntry> TestPki::HolderSubject(const std::string& rfc) {
    // Type 0 leaves each string type to AddEntries.
    return {{NID_x500UniqueIdentifier, rfc, 0},
            {NID_serialNumber, "AAAA010101HDFRRR01", 0},
            {NID_commonName, "JUAN PEREZ LOPEZ", 0}};
}

std::vector<ExtensionRecipe> TestPki::AdvancedSignatureExtensions() {
    return {{NID_basic_constraints, "CA:FALSE"},
            {NID_key_usage, "digitalSignature,nonRepudiation"},
            {NID_netscape_cert_type, "client,email"},
            {NID_ext_key_usage, "emailProtection,clientAuth"}};
}

std::vector<ExtensionRecipe> TestPki::SealExtensions() {
    return {{NID_basic_constraints, "CA:FALSE"},
            {NID_key_usage, "digitalSignature,nonRepudiation"}};
}

std::string TestPki::MakeCertificate(const CertificateRecipe& recipe) const {
    auto caKey = LoadPlainKey(caKeyPem_);
    auto subjectKey =
        LoadPlainKey(recipe.key == TestKey::kHolder ? holderKeyPlain_ : otherKeyPlain_);
    Ptr<BIO, FreeBio> caBio(BIO_new_file(caCertPem_.c_str(), "r"));
    Ptr<X509, X509_free> ca(PEM_read_bio_X509(caBio.get(), nullptr, nullptr, nullptr));
    Require(ca != nullptr, "ca certificate");

    Ptr<X509, X509_free> x(X509_new());
    // Version value 2 selects an X.509 v3 certificate, which extensions require.
    Require(x && X509_set_version(x.get(), 2) == 1, "certificate");
    ASN1_INTEGER* serial = X509_get_serialNumber(x.get());
    if (recipe.serialBytes.empty()) {
        Require(ASN1_INTEGER_set(serial, recipe.serial) == 1, "serial");
    } else {
        // Raw serial bytes are stored as the integer's content unchanged, for example ASCII
        // digits, instead of being encoded from a number.
        Require(ASN1_STRING_set(serial, recipe.serialBytes.data(),
                                static_cast<int>(recipe.serialBytes.size())) == 1,
                "serial");
    }
    Ptr<X509_NAME, X509_NAME_free> subject(X509_NAME_new());
    AddEntries(subject.get(), recipe.subject);
    // X509_set_subject_name copies the name, so the local Ptr may free its own.
    Require(X509_set_subject_name(x.get(), subject.get()) == 1, "subject");
    // The issuer is the authority's subject, so the chain links to caCertPem_.
    Require(X509_set_issuer_name(x.get(), X509_get_subject_name(ca.get())) == 1, "issuer");
    // A text the library refuses as a time is stored as it stands, so that
    // tests can hold malformed dates: as a GeneralizedTime from 15
    // characters on, as a UTCTime below.
    const auto makeTime = [](const std::string& text) {
        Ptr<ASN1_TIME, ASN1_TIME_free> t(ASN1_TIME_new());
        Require(t != nullptr, "time");
        if (ASN1_TIME_set_string(t.get(), text.c_str()) != 1) {
            Require(ASN1_STRING_set(t.get(), text.data(), static_cast<int>(text.size())) == 1,
                    "time");
            // The stored tag follows only the length. A 15-character text becomes a
            // GeneralizedTime, and a 13-character one such as "991332000000Z", whose month 13 is
            // refused, becomes a UTCTime.
            t->type = text.size() >= 15 ? V_ASN1_GENERALIZEDTIME : V_ASN1_UTCTIME;
        }
        return t;
    };
    const auto from = makeTime(recipe.notBefore);
    const auto to = makeTime(recipe.notAfter);
    // The set1 calls copy the times, so from and to are freed normally at scope end.
    Require(
        X509_set1_notBefore(x.get(), from.get()) == 1 && X509_set1_notAfter(x.get(), to.get()) == 1,
        "validity");
    Require(X509_set_pubkey(x.get(), subjectKey.get()) == 1, "public key");
    X509V3_CTX ctx;
    // With the authority as issuer and the new certificate as subject, extensions that refer to
    // either can be built; no config database is given.
    X509V3_set_ctx(&ctx, ca.get(), x.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : recipe.extensions) {
        Ptr<X509_EXTENSION, X509_EXTENSION_free> ext(
            X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str()));
        Require(ext && X509_add_ext(x.get(), ext.get(), -1) == 1, "extension " + value);
    }
    // The certificate is signed by the authority key with SHA-256, after every field is set, since
    // any later change would not be covered by the signature.
    Require(X509_sign(x.get(), caKey.get(), EVP_sha256()) > 0, "sign certificate");
    unsigned char* der = nullptr;
    // With der null, i2d_X509 allocates the buffer; it is copied into a string and then released
    // with OPENSSL_free.
    const int n = i2d_X509(x.get(), &der);
    Require(n > 0, "encode certificate");
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return out;
}

std::string TestPki::ToPem(const std::string& derCertificate) {
    const auto* p = reinterpret_cast<const unsigned char*>(derCertificate.data());
    // The DER must decode as a whole certificate, or Require throws.
    Ptr<X509, X509_free> x(d2i_X509(nullptr, &p, static_cast<long>(derCertificate.size())));
    Require(x != nullptr, "decode certificate");
    return PemOf(x.get());
}

std::string TestPki::MakeRequest(const std::vector<NameEntry>& subject,
                                 const std::string& challengePassword, TestKey key) const {
    auto subjectKey = LoadPlainKey(key == TestKey::kHolder ? holderKeyPlain_ : otherKeyPlain_);
    Ptr<X509_REQ, X509_REQ_free> req(X509_REQ_new());
    // Version value 0 is the only request version, v1.
    Require(req && X509_REQ_set_version(req.get(), 0) == 1, "request");
    Ptr<X509_NAME, X509_NAME_free> name(X509_NAME_new());
    AddEntries(name.get(), subject);
    Require(X509_REQ_set_subject_name(req.get(), name.get()) == 1, "request subject");
    Require(X509_REQ_set_pubkey(req.get(), subjectKey.get()) == 1, "request key");
    if (!challengePassword.empty()) {
        // The challengePassword attribute is always tagged PrintableString, whatever its bytes.
        Require(X509_REQ_add1_attr_by_NID(
                    req.get(), NID_pkcs9_challengePassword, V_ASN1_PRINTABLESTRING,
                    reinterpret_cast<const unsigned char*>(challengePassword.data()),
                    static_cast<int>(challengePassword.size())) == 1,
                "challenge password");
    }
    // The request is signed by its own subject key, with SHA-1.
    Require(X509_REQ_sign(req.get(), subjectKey.get(), EVP_sha1()) > 0, "sign request");
    unsigned char* der = nullptr;
    const int n = i2d_X509_REQ(req.get(), &der);
    Require(n > 0, "encode request");
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return out;
}

std::string TestPki::AdvancedSignatureCertificate() const {
    CertificateRecipe recipe;
    // All other recipe fields keep their defaults: the holder key, serial 1 and the default
    // validity texts.
    recipe.subject = HolderSubject();
    recipe.extensions = AdvancedSignatureExtensions();
    return MakeCertificate(recipe);
}

std::string TestPki::SealRequest(const std::string& rfc, const std::string& unit) const {
    // Holder entries plus an organizational unit, using the default challenge password and the
    // holder key.
    return MakeRequest({{NID_x500UniqueIdentifier, rfc, 0},
                        {NID_serialNumber, "AAAA010101HDFRRR01", 0},
                        {NID_commonName, "JUAN PEREZ LOPEZ", 0},
                        {NID_organizationalUnitName, unit, 0}});
}

std::string TestPki::AdvancedSignatureRequest(const std::string& rfc,
                                              const std::string& email) const {
    // AddEntries gives the email entry an IA5String.
    return MakeRequest({{NID_x500UniqueIdentifier, rfc, 0},
                        {NID_serialNumber, "AAAA010101HDFRRR01", 0},
                        {NID_pkcs9_emailAddress, email, 0}});
}

}  // namespace testsupport
