// Owning holders for OpenSSL objects: every object is freed on every path.
#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <memory>

namespace crypto {

// Binds an OpenSSL free function into the deleter's type, so each holder alias names its own
// release routine and the deleter carries no state; Free must take exactly a T*.
template <typename T, void (*Free)(T*)>
struct OpenSslDeleter {
    void operator()(T* p) const noexcept { Free(p); }
};

// A unique_ptr that calls Free on its pointer when it is destroyed or reset; unique_ptr itself
// skips the call for a null pointer.
template <typename T, void (*Free)(T*)>
using OpenSslPtr = std::unique_ptr<T, OpenSslDeleter<T, Free>>;

inline void FreeBio(BIO* b) {
    // Frees the whole chain of BIOs starting at b, not only b.
    BIO_free_all(b);
}
inline void FreeX509Stack(STACK_OF(X509) * s) {
    // Frees every certificate in the stack, then the stack itself: the holder owns the
    // certificates too.
    sk_X509_pop_free(s, X509_free);
}

// A stack whose certificates belong to someone else: only the stack goes.
inline void FreeBorrowedX509Stack(STACK_OF(X509) * s) {
    sk_X509_free(s);
}
inline void FreeAlgorithmStack(STACK_OF(X509_ALGOR) * s) {
    // Frees each algorithm identifier, then the stack.
    sk_X509_ALGOR_pop_free(s, X509_ALGOR_free);
}
// Unloading a provider reports a result nobody can act on at that point.
inline void UnloadProvider(OSSL_PROVIDER* p) {
    (void)OSSL_PROVIDER_unload(p);
}
// Bytes and texts the library allocated for us (i2d output, BN_bn2dec).
inline void FreeLibraryBytes(unsigned char* p) {
    // Memory from the library must go back through OPENSSL_free, a macro that cannot itself serve
    // as a template argument; hence these two wrappers.
    OPENSSL_free(p);
}
inline void FreeLibraryText(char* p) {
    OPENSSL_free(p);
}

using PkeyPtr = OpenSslPtr<EVP_PKEY, EVP_PKEY_free>;
using PkeyCtxPtr = OpenSslPtr<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using MdCtxPtr = OpenSslPtr<EVP_MD_CTX, EVP_MD_CTX_free>;
using BioPtr = OpenSslPtr<BIO, FreeBio>;
using X509Ptr = OpenSslPtr<X509, X509_free>;
using X509ReqPtr = OpenSslPtr<X509_REQ, X509_REQ_free>;
using X509NamePtr = OpenSslPtr<X509_NAME, X509_NAME_free>;
using X509StackPtr = OpenSslPtr<STACK_OF(X509), FreeX509Stack>;
using Pkcs7Ptr = OpenSslPtr<PKCS7, PKCS7_free>;
using BorrowedX509StackPtr = OpenSslPtr<STACK_OF(X509), FreeBorrowedX509Stack>;
using BignumPtr = OpenSslPtr<BIGNUM, BN_free>;
using AsnTimePtr = OpenSslPtr<ASN1_TIME, ASN1_TIME_free>;
using AsnStringPtr = OpenSslPtr<ASN1_STRING, ASN1_STRING_free>;
using MdPtr = OpenSslPtr<EVP_MD, EVP_MD_free>;
using CipherPtr = OpenSslPtr<EVP_CIPHER, EVP_CIPHER_free>;
using NameEntryPtr = OpenSslPtr<X509_NAME_ENTRY, X509_NAME_ENTRY_free>;
using AlgorithmPtr = OpenSslPtr<X509_ALGOR, X509_ALGOR_free>;
using PrivateKeyInfoPtr = OpenSslPtr<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free>;
using AlgorithmStackPtr = OpenSslPtr<STACK_OF(X509_ALGOR), FreeAlgorithmStack>;
using ProviderPtr = OpenSslPtr<OSSL_PROVIDER, UnloadProvider>;
using X509StorePtr = OpenSslPtr<X509_STORE, X509_STORE_free>;
using LibraryBytesPtr = OpenSslPtr<unsigned char, FreeLibraryBytes>;
using LibraryTextPtr = OpenSslPtr<char, FreeLibraryText>;
using X509SigPtr = OpenSslPtr<X509_SIG, X509_SIG_free>;
using PbeParamPtr = OpenSslPtr<PBEPARAM, PBEPARAM_free>;
using Pbe2ParamPtr = OpenSslPtr<PBE2PARAM, PBE2PARAM_free>;
using Pbkdf2ParamPtr = OpenSslPtr<PBKDF2PARAM, PBKDF2PARAM_free>;
using ScryptParamsPtr = OpenSslPtr<SCRYPT_PARAMS, SCRYPT_PARAMS_free>;

}  // namespace crypto
