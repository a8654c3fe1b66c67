// Key pair + request + both files, beside the openssl command line doing the
// same work (RSA-1024 key, SHA-1 signed DER request with the same subject and
// challengePassword, PKCS #8 PBES2/HMAC-SHA1/DES-CBC key file), so that the
// ratio comes from one run on one machine.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crypto/CryptoSession.h"

namespace {

const std::string kRfc = "ABC010101AB1";
const std::string kCurp = "ABCD010101HDFRRN09";
const std::string kEmail = "juan.perez@correo.mx";
const std::string kPassword = "Clave1234";

// A scratch folder removed at the end of the benchmark.
class ScratchFolder {
  public:
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; if
    // it fails, path_ stays empty.
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnoke-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Not copyable, because two copies would each remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Times a whole generation: a fresh RSA-1024 key, a SHA-1 request, the request file and the
// encrypted key file, with the last two overwritten on every pass.
void BM_KeyPairRequestAndFiles(benchmark::State& state) {
    const crypto::CryptoSession session;
    const ScratchFolder folder;
    std::string code;
    // The revocation code is computed once, outside the timed loop, and goes into the request as
    // its challengePassword.
    if (session.ComputeRevocationCode(kRfc, kPassword, code) != 0) {
        state.SkipWithError("revocation code");
        return;
    }
    const std::vector<crypto::RequestRow> subject = {
        {kRfc, "x500UniqueIdentifier"}, {kCurp, "serialNumber"}, {kEmail, "emailAddress"}};
    const std::vector<crypto::RequestRow> attributes = {{code, "challengePassword"}};
    std::vector<unsigned char> buffer(4096);
    for (auto _ : state) {
        crypto::PkeyPtr key;
        // length enters as the buffer's capacity and is then used as the request's size, so it is
        // reset on each pass.
        std::size_t length = buffer.size();
        // The || chain stops at the first failure; WriteWholeFile is tested as a boolean, the
        // others against status 0.
        if (session.GenerateKeyPair(1024, key) != 0 ||
            session.CreateRequest(buffer, length, key, subject, attributes,
                                  crypto::DigestKind::kSha1) != 0 ||
            !session.WriteWholeFile(
                folder.path() / "r.req",
                std::string_view(reinterpret_cast<const char*>(buffer.data()), length)) ||
            session.WritePrivateKeyFile(folder.path() / "r.key", key, kPassword,
                                        crypto::CipherKind::kDesCbc,
                                        crypto::KeyFileFormat::kPkcs8Der) != 0) {
            state.SkipWithError("generation failed");
            return;
        }
    }
}
// MinTime(3.0) keeps at least three seconds of iterations, so the random time that key generation
// takes averages out.
BENCHMARK(BM_KeyPairRequestAndFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_OpenSslCommandLine(benchmark::State& state) {
    const crypto::CryptoSession session;
    const ScratchFolder folder;
    std::string code;
    if (session.ComputeRevocationCode(kRfc, kPassword, code) != crypto::status::kOk) {
        state.SkipWithError("revocation code");
        return;
    }
    const auto config = folder.path() / "req.cnf";
    {
        std::ofstream out(config);
        out << "[req]\nprompt = no\ndistinguished_name = dn\nattributes = attrs\n"
            << "[dn]\nx500UniqueIdentifier = " << kRfc << "\nserialNumber = " << kCurp
            << "\nemailAddress = " << kEmail << "\n[attrs]\nchallengePassword = " << code << "\n";
    }
    const std::string dir = folder.path().string() + "/";
    const std::string cli = VARNOKE_OPENSSL_CLI;
    // req writes an unencrypted key (-nodes) and the DER request, and pkcs8 then encrypts that key
    // into a DER PKCS #8 file under kPassword. The parentheses let one redirection silence both
    // commands.
    const std::string command =
        "(" + cli + " req -new -newkey rsa:1024 -nodes -sha1 -config " + config.string() +
        " -keyout " + dir + "k.pem -outform DER -out " + dir + "r.req && " + cli +
        " pkcs8 -topk8 -v2 des-cbc -v2prf hmacWithSHA1 -iter 2048 -outform DER" +
        " -provider legacy -provider default -in " + dir + "k.pem -out " + dir +
        "r.key -passout pass:" + kPassword + ") >/dev/null 2>&1";
    // std::system's status is nonzero when either command fails, and that ends the benchmark with
    // an error.
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("openssl failed");
            return;
        }
    }
}
BENCHMARK(BM_OpenSslCommandLine)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
