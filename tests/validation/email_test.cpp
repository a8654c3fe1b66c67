/*
 * Tests FieldValidator::ValidateEmail against a table of addresses, each paired with the exact
 * message it must produce, plus two cases spelled out byte by byte. The helpers build the
 * per-character messages from kField, the quoted character and its 1-based position, then add a
 * suffix chosen by the kind of character. Each case starts the message as "sentinel", so an
 * address that passes must also leave the message untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/Cp1252.h"
#include "validation/FieldValidator.h"

namespace {

using validation::FieldValidator;

// Copies a _w literal into a std::string so it can be joined with the other message parts.
std::string W(std::string_view cp1252) {
    return std::string(cp1252);
}

const std::string kField = W("Correo electrónico"_w);

std::string Position(char c, int position) {
    return "Verifique el formato de " + kField + ". \n\nEl caracter '" + c +
           W("' de la posición "_w) + std::to_string(position) + " es incorrecto.";
}
std::string Special(char c, int position) {
    return Position(c, position) + W(" NO es válido"_w);
}
std::string Other(char c, int position) {
    return Position(c, position) + W(" \nNO está considerado para formar parte del correo"_w);
}
std::string AfterSeparator(int position) {
    return Position('.', position) + W(" \nNO es válido que se coloque después de un punto o @"_w);
}

TEST(ValidateEmail, TableOfAddresses) {
    const FieldValidator v;
    const std::string noAt = W("El Correo Electrónico debe llevar al menos una '@'"_w);
    const std::string severalAt =
        W("Es incorrecto que el Correo Electrónico lleve mas de un '@'"_w);
    const std::string noStructure =
        W("El Correo Electrónico no tiene la estructura:\\user@example.com,\n no hay punto "
          "despues de '@'"_w);
    const std::string tooManyDots = W("El Correo electrónico lleva demasiados '.'"_w);
    const std::string startsAt = W("Es incorrecto iniciar el Correo Electrónico con '@'"_w);
    const std::string endsAt = W("Es incorrecto terminar el Correo Electrónico con '@'"_w);
    const std::string endsDot = W("Es incorrecto que el Correo Electrónico termine con punto"_w);
    const struct {
        std::string email;
        std::string message;  // empty: passes
    } cases[] = {
        {"user@example.com", ""},
        {"nombre.apellido@correo.empresa.com.mx", ""},
        {"mi-correo_1@dominio-2.com", ""},
        {"123@456.78", ""},
        {"a@b.c-", ""},
        {"user@example", noStructure},
        {"a.b@c", noStructure},
        {"@example.com", startsAt},
        {"user@", endsAt},
        {"user@example.com.", endsDot},
        {".", endsDot},
        {"a@b@c.d", severalAt},
        {"a@b.c@d", severalAt},
        {"a..b@c.d", AfterSeparator(3)},
        {"a@.b.c", AfterSeparator(3)},
        {".a@b.c", AfterSeparator(1)},
        {"a.@b.c", tooManyDots},
        {"userA@x.com", tooManyDots},
        {"user@x.COM", tooManyDots},
        {"us er@x.com", Other(' ', 3)},
        {"user@x.com ", Other(' ', 11)},
        {"a\"b@x.com", Other('"', 2)},
        {"a\xFC@x.com", Other('\xFC', 2)},
        {"\xF1u@x.com", Special('\xF1', 1)},
        {"a\xE1@x.com", Special('\xE1', 2)},
        {"a(b@x.com", Special('(', 2)},
        {"a#b@x.com", Special('#', 2)},
        {"", noAt},
        {"abc", noAt},
        {"abc.def", noAt},
        // Character rules come first, in character order; the counts after.
        {"a@b@c d", Other(' ', 6)},
        {"a..b@c#d", AfterSeparator(3)},
        {"a#b c", Special('#', 2)},
        {"a@b@", endsAt},
    };
    // ok must be true exactly when the case expects no message. On failure the message must equal
    // the expected text, and on success it must still read sentinel.
    for (const auto& c : cases) {
        std::string message = "sentinel";
        const bool ok = v.ValidateEmail(kField, c.email, message);
        EXPECT_EQ(ok, c.message.empty()) << c.email;
        EXPECT_EQ(message, ok ? "sentinel" : c.message) << c.email;
    }
}

// The expected texts are written with escape bytes instead of _w literals, so the bytes the
// validator emits are checked apart from the literal's conversion. In "ab@x..com" the second dot
// is byte 6 and follows a dot.
TEST(ValidateEmail, MessageBytes) {
    const FieldValidator v;
    std::string message;
    EXPECT_FALSE(v.ValidateEmail("Correo", "ab@x..com", message));
    EXPECT_EQ(message,
              "Verifique el formato de Correo. \n\nEl caracter '.' de la posici\xF3n 6 es "
              "incorrecto. \nNO es v\xE1lido que se coloque despu\xE9s de un punto o @");
    // The message variable is reused, so the second call must overwrite the text the first one
    // left.
    EXPECT_FALSE(v.ValidateEmail("Correo", "ab@xcom", message));
    EXPECT_EQ(message,
              "El Correo Electr\xF3nico no tiene la estructura:\x5Cuser@example.com,\n no hay "
              "punto despues de '@'");
}

}  // namespace
