// Building an envelope of 1 MiB of seal requests: packing them into the
// archive and signing it, beside the zip and openssl command lines doing the
// same work, in one run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSigner.h"
#include "archive/CompressFiles.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"
#include "crypto/SubjectData.h"

namespace {

namespace fs = std::filesystem;

// The envelope's limit on the request files it packs.
constexpr std::size_t kEnvelopeBytes = 1 << 20;

// The signer's certificate and key made once with the openssl command line;
// the requests made by the core, as the seal dialog writes them, until they
// add up to 1 MiB.
struct World {
    // Every path lies in the scratch folder: the key and certificates written by MakeSigner, the
    // archive that CompressFiles writes and SignFile reads, and the signed envelope.
    fs::path dir, keyDer, certificateDer, certificatePem, archive, envelope;
    std::string list;   // request files joined by "|"
    std::string names;  // the same, for a shell
    // It must match the password MakeSigner encrypts k.key under, since SignFile and the openssl
    // command both open the key with it.
    const char* password = "Prueba2004";
    // Counts the request files written; both benchmarks report it as their files counter.
    std::size_t files = 0;

    World() {
        dir = bench::MakeScratchFolder();
        keyDer = dir / "k.key";
        certificateDer = dir / "c.cer";
        certificatePem = dir / "c.pem";
        archive = dir / "a.pso";
        envelope = dir / "e.sdg";
        bench::MakeSigner(dir, password);
        MakeRequests();
    }
    ~World() {
        std::error_code error;
        fs::remove_all(dir, error);
    }

    void MakeRequests() {
        if (!crypto::RegisterAlgorithmTables()) {
            std::abort();
        }
        // One key pair signs every request, and the requests differ only in the unit name, which
        // carries the loop counter.
        const crypto::CryptoSession session;
        crypto::PkeyPtr key;
        if (session.GenerateKeyPair(1024, key) != 0) {
            std::abort();
        }
        std::size_t total = 0;
        // The loop has no bound of its own and ends only when the next request would push total
        // past kEnvelopeBytes. With requests of 700 bytes each, 1497 fit (1,047,900 bytes), and
        // the 1498th, which would reach 1,048,600, is made but never written.
        for (int unit = 0;; ++unit) {
            crypto::SubjectData subject;
            subject.rows[crypto::kUniqueIdentifierRow].value = "ABC010101AB1";
            subject.rows[crypto::kSerialNumberRow].value = "AAAA010101HDFRRR01";
            subject.rows[crypto::kCommonNameRow].value = "JUAN PEREZ LOPEZ";
            subject.rows[crypto::kOrganizationalUnitRow].value = "Sucursal " + std::to_string(unit);
            subject.attributes[crypto::kChallengePasswordRow].value =
                "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
            std::array<unsigned char, 4096> request{};
            // length goes in as the buffer's capacity and is afterwards taken as the request's
            // size.
            std::size_t length = request.size();
            if (session.CreateRequest(request, length, key, crypto::SubjectRequestRows(subject),
                                      crypto::AttributeRequestRows(subject),
                                      crypto::DigestKind::kSha1) != 0) {
                std::abort();
            }
            if (total + length > kEnvelopeBytes) {
                break;
            }
            total += length;
            const fs::path file = dir / ("ABC010101AB1_" + std::to_string(unit) + ".req");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(request.data()),
                       static_cast<std::streamsize>(length));
            // list puts '|' only between entries, while names puts a space before each, so names
            // can follow the zip target directly.
            if (!list.empty()) {
                list += '|';
            }
            list += file.string();
            names += ' ';
            names += file.string();
            ++files;
        }
    }
};

World& TheWorld() {
    // Built on first use, outside any timed loop, and shared by both benchmarks; it is destroyed
    // at exit, which removes the folder.
    static World world;
    return world;
}

void BM_Envelope(benchmark::State& state) {
    World& w = TheWorld();
    const crypto::CryptoSession session;
    for (auto _ : state) {
        if (archive::CompressFiles(w.list, w.archive, false) != archive::kCompressOk ||
            session.SignFile(w.certificateDer, w.keyDer, w.password, w.archive, w.envelope) != 0) {
            state.SkipWithError("envelope failed");
        }
        // The archive is removed inside the timed loop, as the command line benchmark removes its
        // zip, so both start each pass with no archive.
        fs::remove(w.archive);
    }
    state.counters["files"] = static_cast<double>(w.files);
}
BENCHMARK(BM_Envelope)->Unit(benchmark::kMillisecond);

void BM_ZipAndOpensslCms(benchmark::State& state) {
    World& w = TheWorld();
    const std::string d = w.dir.string();
    // One chain: remove any old zip so that zip makes a new one, pack with paths dropped (-j) and
    // extra attributes left out (-X), sign with the content embedded (-nodetach) under SHA-1, then
    // remove the zip. && stops at the first failing step, and Run then aborts.
    const std::string command =
        "rm -f " + d + "/cli.zip && zip -q -j -X " + d + "/cli.zip" + w.names +
        " && openssl cms -sign -binary -nodetach -md sha1 -outform DER -in " + d +
        "/cli.zip -signer " + d + "/c.pem -inkey " + d +
        "/k.key -keyform DER -passin pass:" + w.password +
        " -provider legacy -provider default -out " + d + "/cli.sdg && rm -f " + d + "/cli.zip";
    for (auto _ : state) {
        bench::Run(command);
    }
    state.counters["files"] = static_cast<double>(w.files);
}
BENCHMARK(BM_ZipAndOpensslCms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
