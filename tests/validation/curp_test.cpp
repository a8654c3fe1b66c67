/*
 * Checks FieldValidator::ValidateCurp and IsEntityCode on 18-character codes. Positions 1 to 4 are
 * letters and 5 to 10 are digits carrying month and day. Then come the sex at 11 and the entity at
 * 12 and 13, consonants at 14 to 16, a character at 17 and a digit at 18. Each failing case must
 * give the message of the first broken rule, in the order the checks run. Blanks around the code
 * are ignored, and messages are Windows-1252 bytes that name the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/Cp1252.h"
#include "validation/FieldValidator.h"

namespace {

using validation::FieldValidator;

// Copies a _w literal into a std::string, so expected messages can be compared and concatenated.
std::string W(std::string_view cp1252) {
    return std::string(cp1252);
}

const std::string kField = W("Clave Única de Registro Poblacional"_w);

// Positions in the messages count from 1.
std::string BadChar(int position) {
    return W("Caracter no válido en posición "_w) + std::to_string(position);
}

TEST(ValidateCurp, FirstBrokenRuleInOrder) {
    const FieldValidator v;
    const std::string month = W("Mes inválido, digitos posición 7 y 8"_w);
    const std::string day = W("Día inválido, digitos posición 9 y 10"_w);
    const std::string sex = W("Género inválido posición 11"_w);
    const std::string entity = W("Entidad no válida posiciones 12 y 13"_w);
    const std::string checkDigit = W("Dígito verificador erróneo posición 18"_w);
    // An empty message means the code must pass.
    const struct {
        std::string curp;
        std::string message;  // empty: passes
    } cases[] = {
        {"ABCD561231HDFXYZ01", ""},
        {"ABCD561231MNEXYZ09", ""},
        {"  ABCD561231HDFXYZ01\t ", ""},
        {"\xD1\xD1\xD1\xD1"
         "000131HZS\xD1"
         "BC\xD1"
         "5",
         ""},
        {"ABCD560231HDFXYZ01", ""},  // 31 February passes: the day is not matched to the month
        {"ABCD561231HDFXYZA0", ""},
        // Empty and length.
        {"", W("El campo Clave Única de Registro Poblacional debe contener información"_w)},
        {"   ", W("El campo Clave Única de Registro Poblacional debe contener información"_w)},
        {"ABCD561231HDFXYZ0",
         W("Verifique la longitud de la Clave Única de Registro Poblacional"_w)},
        {"ABCD561231HDFXYZ012",
         W("Verifique la longitud de la Clave Única de Registro Poblacional"_w)},
        // Letters and date digits, naming the position.
        {"aBCD561231HDFXYZ01", BadChar(1)},
        {"AB&D561231HDFXYZ01", BadChar(3)},
        {"ABC1561231HDFXYZ01", BadChar(4)},
        {"ABCD5X1231HDFXYZ01", BadChar(6)},
        {"ABCD 61231HDFXYZ01", BadChar(5)},
        {"ABCD56123AHDFXYZ01", BadChar(10)},
        // Month, day, sex, entity.
        {"ABCD560031HDFXYZ01", month},
        {"ABCD561331HDFXYZ01", month},
        {"ABCD561200HDFXYZ01", day},
        {"ABCD561232HDFXYZ01", day},
        {"ABCD561231XDFXYZ01", sex},
        {"ABCD561231hDFXYZ01", sex},
        {"ABCD561231HXXXYZ01", entity},
        {"ABCD561231HFDXYZ01", entity},
        {"ABCD561231HdfXYZ01", entity},
        // Consonants: no vowels, Ñ allowed.
        {"ABCD561231HDFAYZ01", BadChar(14)},
        {"ABCD561231HDF\xD1YZ01", ""},
        {"ABCD561231HDFXEZ01", BadChar(15)},
        {"ABCD561231HDFXY101", BadChar(16)},
        {"ABCD561231HDFXYz01", BadChar(16)},
        // Position 17 and the check digit.
        {"ABCD561231HDFXYZ-1", W("Caracter no válido en posición 17"_w)},
        {"ABCD561231HDFXYZ\xD1"
         "9",
         ""},
        {"ABCD561231HDFXYZ0A", checkDigit},
        // Several broken rules: the earliest one in the order of the checks.
        {"ABC1561331XXXAEA-A", BadChar(4)},
        {"ABCD5613A1XXXAEA-A", BadChar(9)},
        {"ABCD561331XXXAEA-A", month},
        {"ABCD561232XXXAEA-A", day},
        {"ABCD561231XXXAEA-A", sex},
        {"ABCD561231HXXAEA-A", entity},
        {"ABCD561231HDFAEA-A", BadChar(14)},
        {"ABCD561231HDFXYZ-A", W("Caracter no válido en posición 17"_w)},
    };
    for (const auto& c : cases) {
        std::string message = "sentinel";
        // The message is written only on failure; the sentinel stays when the code passes.
        const bool ok = v.ValidateCurp(kField, c.curp, message);
        EXPECT_EQ(ok, c.message.empty()) << c.curp;
        EXPECT_EQ(message, ok ? "sentinel" : c.message) << c.curp;
    }
}

TEST(ValidateCurp, MessageBytesAndUnchangedCallerText) {
    const FieldValidator v;
    const std::string curp = "  ABCD561231HDFAYZ01  ";
    std::string message;
    EXPECT_FALSE(v.ValidateCurp("CURP del Representante Legal", curp, message));
    EXPECT_EQ(message, "Caracter no v\xE1lido en posici\xF3n 14");
    // The caller's text is not trimmed or changed in place.
    EXPECT_EQ(curp, "  ABCD561231HDFAYZ01  ");
    EXPECT_FALSE(v.ValidateCurp("CURP del Representante Legal", "ABC", message));
    // The length message puts the field name after "la", so the field name decides the wording.
    EXPECT_EQ(message, "Verifique la longitud de la CURP del Representante Legal");
}

TEST(IsEntityCode, ExactlyTheThirtyThreeCodes) {
    const char* codes[] = {"AS", "BC", "BS", "CC", "CL", "CM", "CS", "CH", "DF", "DG", "GT",
                           "GR", "HG", "JC", "MC", "MN", "MS", "NE", "NL", "NT", "OC", "PL",
                           "QT", "QR", "SP", "SL", "SR", "TC", "TS", "TL", "VZ", "YN", "ZS"};
    for (const char* code : codes) {
        EXPECT_TRUE(FieldValidator::IsEntityCode(code[0], code[1])) << code;
    }
    int accepted = 0;
    // All 65536 byte pairs are tried, so exactly these 33 codes are accepted and matching is
    // case-sensitive.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            accepted += FieldValidator::IsEntityCode(static_cast<char>(a), static_cast<char>(b));
        }
    }
    EXPECT_EQ(accepted, 33);
    EXPECT_FALSE(FieldValidator::IsEntityCode('F', 'D'));
    EXPECT_FALSE(FieldValidator::IsEntityCode('d', 'f'));
}

}  // namespace
