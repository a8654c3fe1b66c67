/*
 * Builds a report finding by finding and renders it as text for display. Add appends in call
 * order, and RenderReport keeps that order: a header with the file name and type name, one line
 * per finding, then a verdict line that AllHold decides.
 */
#include "inspect/Report.h"

#include <algorithm>

#include "text/Cp1252.h"

namespace inspect {

void Report::Add(Mark mark, int level, std::string_view label, std::string_view value) {
    findings.push_back(Finding{mark, level, std::string(label), std::string(value)});
}

// With no findings at all this is true, so an empty report renders as correct.
bool Report::AllHold() const {
    return std::none_of(findings.begin(), findings.end(),
                        [](const Finding& f) { return f.mark == Mark::kProblem; });
}

std::string_view FileTypeName(FileType type) {
    switch (type) {
        case FileType::kRequest:
            return "Requerimiento (*.req)"_w;
        case FileType::kCertificate:
            return "Certificado (*.cer)"_w;
        case FileType::kPrivateKey:
            return "Clave privada (*.key)"_w;
        case FileType::kEnvelope:
            return "Sobre de requerimientos de sello (*.sdg)"_w;
        case FileType::kRenewal:
            return "Archivo de renovación (*.ren)"_w;
        // An unknown type, like any value the switch does not list, falls through to the generic
        // name below.
        case FileType::kUnknown:
            break;
    }
    return "Archivo no reconocido"_w;
}

std::string RenderReport(const Report& report) {
    std::string out;
    out += "Archivo: "_w;
    out += report.fileName;
    out += "\nTipo: "_w;
    out += FileTypeName(report.type);
    out += '\n';
    for (const Finding& f : report.findings) {
        switch (f.mark) {
            case Mark::kHolds:
                out += "[  OK ] ";
                break;
            case Mark::kProblem:
                out += "[FALLA] ";
                break;
            case Mark::kInfo:
                out += "        ";
                break;
        }
        // Indents four spaces per level, so level 2 gets eight; a negative level is clamped to
        // none.
        out.append(static_cast<std::size_t>(std::max(f.level, 0)) * 4, ' ');
        out += f.label;
        // A finding with an empty value prints its label alone, without ": ".
        if (!f.value.empty()) {
            out += ": ";
            out += f.value;
        }
        out += '\n';
    }
    // Only kProblem findings change the verdict; kInfo lines never do.
    out += report.AllHold() ? "Resultado: todas las verificaciones son correctas\n"_w
                            : "Resultado: hay verificaciones que no son correctas\n"_w;
    return out;
}

}  // namespace inspect
