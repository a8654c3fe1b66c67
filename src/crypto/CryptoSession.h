// The cryptographic operations. CryptoSession holds no state of its own:
// create local instances freely. Operations that can fail return a
// CryptoStatus (see Status.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "crypto/KeyFormats.h"
#include "crypto/OpenSslHandles.h"
#include "crypto/Status.h"
#include "crypto/SubjectData.h"

namespace crypto {

class CryptoSession {
public:
    // ---- Key pair, request and the whole-file helpers --------------------

    // Sets the row and attribute names and empties every value.
    void ResetSubjectTable(SubjectData& subject) const;

    // Digests data into out (16 or 20 bytes; out must hold 20) and stores the
    // digest length in outLength. An empty out buffer, or one smaller than
    // the digest, gives -60; a digest the library lacks (MD2) gives -40.
    CryptoStatus ComputeDigest(std::string_view data, DigestKind kind, std::span<unsigned char> out,
                               std::size_t& outLength) const;

    // Standard Base64 (RFC 4648, no line breaks, no terminator). On entry
    // length is the capacity (never more than out.size()); on success it is
    // the number of characters written. Empty input gives false; a capacity
    // below what the encoding needs gives false, leaves out and length as
    // they were and sets Base64Error() to 2.
    bool EncodeBase64(std::span<const unsigned char> data, std::span<char> out,
                      std::uint16_t& length) const;

    // The revocation code: Base64 of the SHA-1 digest of the RFC text
    // immediately followed by the revocation password (28 characters).
    CryptoStatus ComputeRevocationCode(std::string_view rfc, std::string_view password,
                                       std::string& code) const;

    // A fresh RSA key of the given size with public exponent 65537.
    // -40 no work object, -43 generation failed, -51 the key fails its
    // consistency check. key is set only on success.
    CryptoStatus GenerateKeyPair(int bits, PkeyPtr& key) const;

    // The consistency check of GenerateKeyPair: 0, or -51 ("Clave insegura").
    static CryptoStatus CheckKeyPair(const PkeyPtr& key);

    // Builds, signs and DER-encodes a PKCS #10 request. subject holds the
    // non-empty rows in table order, attributes the challengePassword row.
    // On entry length is the capacity (never more than buffer.size()); on
    // success it is the DER length. A request longer than the capacity gives
    // -40 and leaves buffer and length untouched. -40 also for a key without
    // an RSA modulus; -43 for a value outside its limits, an unknown name or
    // a failed signature; -49 when encoding fails. The key is not changed.
    CryptoStatus CreateRequest(std::span<unsigned char> buffer, std::size_t& length,
                               const PkeyPtr& key, std::span<const RequestRow> subject,
                               std::span<const RequestRow> attributes, DigestKind digest) const;

    // Writes the private key, encrypted with exactly the password bytes, to
    // an open binary stream (the caller closes it). The stream is flushed;
    // any failed write gives -52. -40 for a key without an RSA modulus.
    CryptoStatus WritePrivateKey(const PkeyPtr& key, std::string_view password, std::FILE* file,
                                 CipherKind cipher, KeyFileFormat format) const;

    // WritePrivateKey into a file created 0600 and put in place atomically:
    // after a failure no partial file exists and an earlier file is intact.
    // opened (when given) tells whether the file could be created at all;
    // a file that cannot be created gives -52.
    CryptoStatus WritePrivateKeyFile(const std::filesystem::path& path, const PkeyPtr& key,
                                     std::string_view password, CipherKind cipher,
                                     KeyFileFormat format, bool* opened = nullptr) const;

    // Creates or replaces the file atomically with the bytes. False when it
    // cannot be created or any write fails; an earlier file is then intact.
    bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) const;

    // The size of a regular file; false (size untouched) when it is missing.
    bool GetFileSize(const std::filesystem::path& path, std::uint64_t& size) const;

    // Reads the whole file into buffer. On entry length is the capacity
    // (never more than buffer.size()); on success it is the file size. False,
    // buffer and length untouched, when the file is missing or larger than
    // the capacity; false when it cannot be opened or read.
    bool ReadWholeFile(const std::filesystem::path& path, std::span<unsigned char> buffer,
                       std::size_t& length) const;

    // Reads the whole file into bytes; false (bytes untouched) when it is
    // missing, larger than maxSize, or cannot be read.
    bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                       std::size_t maxSize) const;

    // ---- Reading certificates, requests and keys --------------------------

    // ---- Signed packages --------------------------------------------------
};

}  // namespace crypto
