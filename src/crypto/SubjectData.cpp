/*
 * Fills and reads the request subject table. Reset writes the fixed attribute names and wipes
 * every value. The row builders turn the table into (value, name) views for CreateRequest,
 * dropping empty subject rows but keeping the challengePassword row even when it is empty.
 */
#include "crypto/SubjectData.h"

#include "text/Cp1252.h"

namespace crypto {
namespace {

constexpr std::array<std::string_view, kSubjectRowCount> kRowNames = {
    "x500UniqueIdentifier", "serialNumber",     "emailAddress",
    "commonName",           "organizationName", "organizationalUnitName"};

// The returned views point into the rows' strings, so they are valid only while the table lives
// and its values stay unchanged.
std::vector<RequestRow> NonEmptyRows(const auto& rows) {
    std::vector<RequestRow> out;
    for (const SubjectRow& row : rows) {
        if (!row.value.empty()) {
            out.push_back({row.value, row.name});
        }
    }
    return out;
}

}  // namespace

SubjectData::SubjectData() {
    ResetSubjectData(*this);
}

void ResetSubjectData(SubjectData& subject) {
    for (std::size_t i = 0; i < kSubjectRowCount; ++i) {
        subject.rows[i].name = kRowNames[i];
        text::Wipe(subject.rows[i].value);
    }
    subject.attributes[kChallengePasswordRow].name = "challengePassword";
    text::Wipe(subject.attributes[kChallengePasswordRow].value);
}

std::vector<RequestRow> SubjectRequestRows(const SubjectData& subject) {
    return NonEmptyRows(subject.rows);
}

std::vector<RequestRow> AttributeRequestRows(const SubjectData& subject) {
    // Always passed, even empty: a request without its revocation code must
    // fail rather than go out incomplete.
    std::vector<RequestRow> out;
    for (const SubjectRow& row : subject.attributes) {
        out.push_back({row.value, row.name});
    }
    return out;
}

// Example: "A" and "B" give "A / B"; "A" and an empty representative give "A".
std::string JoinRepresentative(std::string_view taxpayer, std::string_view representative) {
    std::string joined(taxpayer);
    if (!representative.empty()) {
        joined.append(" / ");
        joined.append(representative);
    }
    return joined;
}

}  // namespace crypto
