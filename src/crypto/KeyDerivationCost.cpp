/*
 * Decides whether a password-encrypted PKCS #8 key asks for a key-derivation cost within fixed
 * bounds, so it can be refused before any key is derived. DerivationCostAcceptable reads the
 * algorithm identifier of one encrypted key. A PBES2 scheme leads to either the PBKDF2 iteration
 * count or the scrypt product N·r·p, and the older schemes are read as a salt and a count.
 * PemDerivationCostAcceptable walks every PEM block of a text and applies that check to each
 * encrypted-key block. Both clear the library's error queue before returning.
 */
#include "crypto/KeyDerivationCost.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>

#include <cstring>
#include <optional>
#include <utility>

#include "crypto/OpenSslHandles.h"

namespace crypto {
namespace {

// An INTEGER as an unsigned count; nothing for a negative or huge value.
std::optional<std::uint64_t> Count(const ASN1_INTEGER* value) {
    std::uint64_t n = 0;
    // ASN1_INTEGER_get_uint64 fails for negative values and for values wider than 64 bits, and
    // both cases become nullopt.
    if (value == nullptr || ASN1_INTEGER_get_uint64(&n, value) != 1) {
        return std::nullopt;
    }
    return n;
}

// The algorithm's parameters read as the given structure; null when they
// are not a SEQUENCE of that shape.
template <typename T>
T* Unpack(const X509_ALGOR* algorithm, const ASN1_ITEM* item) {
    int type = V_ASN1_UNDEF;
    const void* value = nullptr;
    X509_ALGOR_get0(nullptr, &type, &value, algorithm);
    if (type != V_ASN1_SEQUENCE || value == nullptr) {
        return nullptr;
    }
    // The caller owns the unpacked structure. Every caller here wraps it in a smart pointer at
    // once.
    return static_cast<T*>(ASN1_item_unpack(static_cast<const ASN1_STRING*>(value), item));
}

int Nid(const X509_ALGOR* algorithm) {
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    return object != nullptr ? OBJ_obj2nid(object) : NID_undef;
}

bool IterationsAcceptable(const ASN1_INTEGER* iterations) {
    const std::optional<std::uint64_t> n = Count(iterations);
    return n.has_value() && *n <= kMaxIterations;
}

bool ScryptAcceptable(const SCRYPT_PARAMS& params) {
    const std::optional<std::uint64_t> n = Count(params.costParameter);
    const std::optional<std::uint64_t> r = Count(params.blockSize);
    const std::optional<std::uint64_t> p = Count(params.parallelizationParameter);
    if (!n || !r || !p) {
        return false;
    }
    // Each factor within the bound first, so that the product cannot wrap.
    if (*n > kMaxScryptWork || *r > kMaxScryptWork || *p > kMaxScryptWork) {
        return false;
    }
    return *n * *r * *p <= kMaxScryptWork;
}

bool Pbes2Acceptable(const X509_ALGOR* scheme) {
    const Pbe2ParamPtr pbes2(Unpack<PBE2PARAM>(scheme, ASN1_ITEM_rptr(PBE2PARAM)));
    if (!pbes2 || pbes2->keyfunc == nullptr) {
        return false;
    }
    switch (Nid(pbes2->keyfunc)) {
        case NID_id_pbkdf2: {
            const Pbkdf2ParamPtr kdf(
                Unpack<PBKDF2PARAM>(pbes2->keyfunc, ASN1_ITEM_rptr(PBKDF2PARAM)));
            return kdf && IterationsAcceptable(kdf->iter);
        }
        case NID_id_scrypt: {
            const ScryptParamsPtr kdf(
                Unpack<SCRYPT_PARAMS>(pbes2->keyfunc, ASN1_ITEM_rptr(SCRYPT_PARAMS)));
            // Any key function other than PBKDF2 or scrypt is refused, as is a PBES2 parameter
            // block that fails to unpack.
            return kdf && ScryptAcceptable(*kdf);
        }
        default:
            return false;
    }
}

// One block of PEM text as the library reads it.
struct PemBlock {
    bool Read(BIO* bio) {
        char* readName = nullptr;
        char* readHeader = nullptr;
        unsigned char* readData = nullptr;
        // All three pointers are replaced even when the read fails, so the memory of an earlier
        // block is always freed.
        const bool read = PEM_read_bio(bio, &readName, &readHeader, &readData, &length) == 1;
        name.reset(readName);
        header.reset(readHeader);
        data.reset(readData);
        return read;
    }

    LibraryTextPtr name;
    LibraryTextPtr header;
    LibraryBytesPtr data;
    long length = 0;
};

}  // namespace

bool DerivationCostAcceptable(const X509_SIG* encrypted) {
    const X509_ALGOR* scheme = nullptr;
    X509_SIG_get0(encrypted, &scheme, nullptr);
    if (scheme == nullptr) {
        return false;
    }
    bool acceptable = true;
    // A scheme that is neither PBES2 nor shaped as a salt and count keeps acceptable true and
    // passes.
    if (Nid(scheme) == NID_pbes2) {
        acceptable = Pbes2Acceptable(scheme);
    } else if (const PbeParamPtr pbe(Unpack<PBEPARAM>(scheme, ASN1_ITEM_rptr(PBEPARAM))); pbe) {
        // The PKCS #5 v1.5 and PKCS #12 schemes: a salt and a count.
        acceptable = IterationsAcceptable(pbe->iter);
    }
    // Failed unpacks leave errors on the library queue. Clearing them keeps them from being blamed
    // on a later, unrelated call.
    ERR_clear_error();
    return acceptable;
}

bool PemDerivationCostAcceptable(std::string_view pem) {
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return false;
    }
    bool acceptable = true;
    // The loop stops at the first block that cannot be read, which includes the normal end of the
    // text. An empty text therefore counts as acceptable.
    for (PemBlock block; block.Read(bio.get()); block = PemBlock()) {
        if (std::strcmp(block.name.get(), PEM_STRING_PKCS8) == 0) {
            const unsigned char* p = block.data.get();
            const X509SigPtr encrypted(d2i_X509_SIG(nullptr, &p, block.length));
            // Blocks with other names are skipped. An encrypted-key block that fails to parse
            // makes the whole text unacceptable, and once false the result stays false for the
            // remaining blocks.
            acceptable = acceptable && encrypted && DerivationCostAcceptable(encrypted.get());
        }
    }
    ERR_clear_error();
    return acceptable;
}

}  // namespace crypto
