// Signing a 1 MiB file and packing 1 MiB of request files, beside the
// openssl and zip command lines doing the same work, in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchSigner.h"
#include "archive/CompressFiles.h"
#include "crypto/Algorithms.h"
#include "crypto/CryptoSession.h"

namespace {

namespace fs = std::filesystem;

// Keys, certificate and data made once with the openssl command line.
struct World {
    fs::path dir;
    fs::path keyPem, keyDer, certificateDer, certificatePem, data, out, archive;
    std::string list;   // request files joined by "|"
    std::string names;  // the same, quoted for a shell
    // It must match the password MakeSigner encrypts k.key under.
    const char* password = "Prueba2004";

    // Setup runs once through TheWorld, outside the timed loops: signer files first, then the data
    // file, then the request-like files.
    World() {
        dir = bench::MakeScratchFolder();
        keyPem = dir / "k.pem";
        keyDer = dir / "k.key";
        certificateDer = dir / "c.cer";
        certificatePem = dir / "c.pem";
        data = dir / "data.pso";
        out = dir / "out.sdg";
        archive = dir / "a.pso";
        bench::MakeSigner(dir, password);
        // A fixed seed makes the same bytes on every run, so results compare across runs.
        std::mt19937 random(7);
        // Every byte of the 1 MiB data is random, so it is close to incompressible.
        std::string bytes(1 << 20, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        std::ofstream(data, std::ios::binary) << bytes;
        // 1 MiB of request-like files: 1024 files of 1 KiB, partly repetitive.
        for (int i = 0; i < 1024; ++i) {
            std::string name = std::to_string(i);
            name += ".req";
            const fs::path file = dir / name;
            std::string content(1024, 'A');
            for (int k = 0; k < 400; ++k) {
                // Only even positions below 800 get random bytes (k*2 for k from 0 to 399), so
                // each file holds 400 random bytes and 624 'A's.
                content[static_cast<std::size_t>(k * 2)] = static_cast<char>(random());
            }
            std::ofstream(file, std::ios::binary) << content;
            if (i > 0) {
                list += '|';
            }
            list += file.string();
            names += ' ';
            names += file.string();
        }
    }
    ~World() {
        std::error_code error;
        fs::remove_all(dir, error);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_SignFile(benchmark::State& state) {
    World& w = TheWorld();
    // Registration happens before the timed loop, and a failure skips this benchmark alone.
    if (!crypto::RegisterAlgorithmTables()) {
        state.SkipWithError("the algorithm tables cannot be loaded");
        return;
    }
    const crypto::CryptoSession session;
    for (auto _ : state) {
        if (session.SignFile(w.certificateDer, w.keyDer, w.password, w.data, w.out) != 0) {
            state.SkipWithError("SignFile failed");
        }
    }
}
BENCHMARK(BM_SignFile)->Unit(benchmark::kMillisecond);

void BM_OpensslCmsSign(benchmark::State& state) {
    World& w = TheWorld();
    const std::string d = w.dir.string();
    // The same signature made by the command line: binary mode, embedded content, SHA-1 and DER
    // output, with the PKCS #8 DER key opened by password. The legacy provider is loaded beside
    // the default one for the DES-CBC key.
    const std::string command = "openssl cms -sign -binary -nodetach -md sha1 -outform DER -in " +
                                d + "/data.pso -signer " + d + "/c.pem -inkey " + d +
                                "/k.key -keyform DER -passin pass:" + w.password +
                                " -provider legacy -provider default -out " + d + "/cli.sdg";
    for (auto _ : state) {
        bench::Run(command);
    }
}
BENCHMARK(BM_OpensslCmsSign)->Unit(benchmark::kMillisecond);

void BM_CompressFiles(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        // Each pass writes the archive to the same path, and it is never removed between passes.
        if (archive::CompressFiles(w.list, w.archive, false) != 0) {
            state.SkipWithError("CompressFiles failed");
        }
    }
}
BENCHMARK(BM_CompressFiles)->Unit(benchmark::kMillisecond);

void BM_ZipCommand(benchmark::State& state) {
    World& w = TheWorld();
    // rm comes first because zip adds to an archive that already exists instead of making a new
    // one; -j drops folder paths and -X leaves out extra file attributes.
    const std::string command = "rm -f " + w.dir.string() + "/cli.zip && zip -q -j -X " +
                                w.dir.string() + "/cli.zip" + w.names;
    for (auto _ : state) {
        bench::Run(command);
    }
}
BENCHMARK(BM_ZipCommand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
