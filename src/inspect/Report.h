// What checking a file found: a list of findings, each a piece of
// information, a check that holds, or a problem. The window and the command
// line show the same report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inspect {

// What a file is, told by its content.
enum class FileType {
    kUnknown,
    kRequest,      // DER certificate request (*.req)
    kCertificate,  // certificate in DER or PEM (*.cer)
    kPrivateKey,   // encrypted PKCS #8 or PEM key (*.key)
    kEnvelope,     // signed package of a ZIP archive of requests (*.sdg)
    kRenewal,      // signed package of a request (*.ren)
};

enum class Mark {
    kInfo,     // what the file holds
    kHolds,    // a check that holds
    kProblem,  // a check that fails, or something that stops the checks
};

struct Finding {
    Mark mark = Mark::kInfo;
    int level = 0;      // nesting: 1 for what a package carries, 2 below that
    std::string label;  // Windows-1252
    std::string value;  // Windows-1252; may be empty
};

struct Report {
    std::string fileName;  // Windows-1252
    FileType type = FileType::kUnknown;
    std::vector<Finding> findings;

    void Add(Mark mark, int level, std::string_view label, std::string_view value = {});
    // True when no finding is a problem.
    [[nodiscard]] bool AllHold() const;
};

// The Spanish name of a file type.
std::string_view FileTypeName(FileType type);

// The report as Windows-1252 text, one finding per line: checks that hold
// begin with "[  OK ]", problems with "[FALLA]", information with blanks.
std::string RenderReport(const Report& report);

}  // namespace inspect
