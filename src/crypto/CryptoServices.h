// The cryptographic services the dialogs call: opening the request,
// certificate and key files the taxpayer holds, telling what is in them and
// whether they may be used, and checking free space before large writes.
//
// Every operation returns a boolean and, on failure, leaves a complete
// Spanish sentence (Windows-1252) in the caller's message; nothing is shown
// here. One process-wide instance serves the dialogs; it is not reentrant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "crypto/CryptoSession.h"
#include "crypto/SubjectElements.h"

namespace crypto {

// Element kinds for CheckSubjectElement.
inline constexpr char kSubjectKind = 'S';
inline constexpr char kAttributeKind = 'A';

// Sizes and limits the dialogs use when reading elements (sizes include
// the terminator of the fixed buffers they stand for).
inline constexpr int kRfcSize = 14;
inline constexpr int kRfcLimit = 30;
inline constexpr int kCurpSize = 19;
inline constexpr int kCurpLimit = 40;
inline constexpr int kEmailLimit = 128;
inline constexpr int kNameLimit = 64;

class CryptoServices {
  public:
    // Request and certificate files larger than this are refused.
    static constexpr std::size_t kBufferCapacity = 8192;

    CryptoServices();
    ~CryptoServices();
    CryptoServices(const CryptoServices&) = delete;
    CryptoServices& operator=(const CryptoServices&) = delete;

    // The instance shared by all dialogs.
    static CryptoServices& Instance();

    // Sets the identifier lists (the main window does so when it opens; the
    // constructor already has).
    void FillIdentifierLists();
    std::span<const int> ElementIds() const { return elementIds_; }
    std::span<const int> AttributeIds() const { return attributeIds_; }

    // Raw bytes of the last request and certificate file read.
    std::string_view RequestBytes() const;
    std::string_view CertificateBytes() const;

    // True when element `index` of `elements` is present and its first
    // character belongs to the free-text set (characters 0 to limit are
    // examined). Otherwise the reading-error message naming the element.
    // kind is kSubjectKind or kAttributeKind.
    [[nodiscard]] bool CheckSubjectElement(char kind, const SubjectElements& elements, int index,
                                           int limit, std::string& message) const;

    // Reads a subject element into its principal part and, when
    // representative is given, the part after " / ". Each part is cut to its
    // size minus one (sizes as for the fixed buffers: kRfcSize, kCurpSize).
    [[nodiscard]] bool ReadSubjectElement(const SubjectElements& elements, int index,
                                          std::string& principal, int principalSize,
                                          std::string* representative, int representativeSize,
                                          int limit, std::string& message) const;

    // Opens a DER request file, reads its RFC (the taxpayer's part) into
    // rfcOut and checks the element its kind needs: kAdvancedSignatureRequest
    // the e-mail, kSealRequest the unit name.
    [[nodiscard]] bool ReadRequest(int requestKind, const std::filesystem::path& requestPath,
                                   std::string& rfcOut, std::string& message);

    // Opens a certificate (DER or PEM), checks its validity against the
    // clock, its RFC and its profile against expectedType, and, when keyPath
    // is given, loads the key with the password and checks that it belongs
    // to the certificate. subjectOut and issuerOut (optional) receive the
    // names' elements; serialOut the serial number text.
    [[nodiscard]] bool ReadCertificate(int expectedType,
                                       const std::filesystem::path& certificatePath,
                                       SubjectElements* subjectOut, SubjectElements* issuerOut,
                                       const std::optional<std::filesystem::path>& keyPath,
                                       std::optional<std::string_view> password,
                                       std::string& serialOut, std::string& message);

    // True when the volume of the folder of `path` has at least bytesNeeded
    // bytes available to the user.
    [[nodiscard]] bool CheckFreeSpace(const std::filesystem::path& path, std::int32_t bytesNeeded,
                                      std::string& messageOut) const;

  private:
    std::array<int, kSubjectElementCount> elementIds_{};
    std::array<int, 1> attributeIds_{};
    std::array<unsigned char, kBufferCapacity> certificateBuffer_{};
    std::size_t certificateLength_ = 0;
    std::array<unsigned char, kBufferCapacity> requestBuffer_{};
    std::size_t requestLength_ = 0;
    // The lower layer: one session per kind of work.
    CryptoSession requestSession_;
    CryptoSession certificateSession_;
    CryptoSession keySession_;
};

}  // namespace crypto
