// The cryptographic operations. CryptoSession holds no state of its own:
// create local instances freely. Operations that can fail return a
// CryptoStatus (see Status.h).
#pragma once

#include "crypto/OpenSslHandles.h"
#include "crypto/Status.h"

namespace crypto {

class CryptoSession {
public:
    // ---- Key pair, request and the whole-file helpers --------------------

    // ---- Reading certificates, requests and keys --------------------------

    // ---- Signed packages --------------------------------------------------
};

}  // namespace crypto
