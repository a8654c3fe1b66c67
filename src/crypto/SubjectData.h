// The subject of a certificate request: six rows in a fixed order plus the
// one request attribute. Each row pairs the attribute name (resolved by the
// library by long or short name) with an 8-bit Windows-1252 value. Rows with
// an empty value are left out of the request.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {

struct SubjectRow {
    std::string name;
    std::string value;
};

// Row positions in SubjectData::rows; the order is the order of the subject.
enum SubjectRowIndex : std::size_t {
    kUniqueIdentifierRow = 0,  // RFC [" / " representative's RFC]
    kSerialNumberRow = 1,      // CURP [" / " representative's CURP]
    kEmailAddressRow = 2,
    kCommonNameRow = 3,
    kOrganizationNameRow = 4,
    kOrganizationalUnitRow = 5,
};
inline constexpr std::size_t kSubjectRowCount = 6;

// Position of the revocation code in SubjectData::attributes.
inline constexpr std::size_t kChallengePasswordRow = 0;

// A default-constructed table is already reset: names set, values empty.
struct SubjectData {
    SubjectData();
    std::array<SubjectRow, kSubjectRowCount> rows;
    std::array<SubjectRow, 1> attributes;
};

// Sets the six attribute names and "challengePassword" and empties (wiping)
// every value, so a value from an earlier request never leaks into the next.
void ResetSubjectData(SubjectData& subject);

// A (value, attribute name) pair as CreateRequest takes it. The views must
// outlive the call.
struct RequestRow {
    std::string_view value;
    std::string_view name;
};

// The non-empty subject rows in table order (no trimming).
std::vector<RequestRow> SubjectRequestRows(const SubjectData& subject);

// The attribute rows (the challengePassword row), empty or not.
std::vector<RequestRow> AttributeRequestRows(const SubjectData& subject);

// The taxpayer's value, followed by " / " and the representative's value
// when that is not empty.
std::string JoinRepresentative(std::string_view taxpayer, std::string_view representative);

}  // namespace crypto
