/*
 * Maps each crypto status code to its Spanish message. Codes -81 through -40 take their text from
 * a fixed table of 42 Windows-1252 strings, ordered from the most negative code up. Every other
 * value gets a generic text that carries the number. A code inside the range changes its row in
 * place; the row count must stay 42 so that the index arithmetic and the range bounds in Status.h
 * agree.
 */
#include "crypto/Status.h"

#include <array>
#include <string_view>

#include "text/Cp1252.h"
#include "text/Format.h"

namespace crypto {
namespace {

// One row per code from -81 to -40, indexed by (code + 81). The blanks at the
// end of -50 and -41 belong to the texts.
constexpr std::array<std::string_view, 42> kStatusTexts = {
    "Error: NO_DER_CERT"_w,                                // -81
    "Error: INIC_P7DATA"_w,                                // -80
    "Error: PKCS_NO_ADD_SIGNATURE"_w,                      // -79
    "Error: PKCS_NO_ADD_RECIPIENT"_w,                      // -78
    "Error: PKCS_ASG_CIPHER"_w,                            // -77
    "Error: NO_COEF"_w,                                    // -76
    "Error: PRIME_EXP2"_w,                                 // -75
    "Error: PRIME_EXP"_w,                                  // -74
    "Error: NO_PRIMO2"_w,                                  // -73
    "Error: NO_PRIMO"_w,                                   // -72
    "Error: NO_EXP_PRIV"_w,                                // -71
    "Error: NO_EXP_PUB"_w,                                 // -70
    "Error: NO_MODULO"_w,                                  // -69
    "Error: NO_CARGA_BITS"_w,                              // -68
    "Error: NO_CREA_CRL"_w,                                // -67
    "Error: NO_CREA_CRL_OBJ"_w,                            // -66
    "Error: ENO_SIGN_CRL"_w,                               // -65
    "Error: NO_EST_SALIDA"_w,                              // -64
    "Problemas al generar datos PKCS"_w,                   // -63
    "Problemas en la desencripción PKCS"_w,                // -62
    "Problemas en la verificación PKCS"_w,                 // -61
    "Problemas en los datos en buffer"_w,                  // -60
    "Problemas en la verificación RSA"_w,                  // -59
    "Problemas en la firma RSA"_w,                         // -58
    "Problemas en la carga de archivo PKCS"_w,             // -57
    "Problemas en la carga de archivo RSA"_w,              // -56
    "Problemas en la carga de archivo"_w,                  // -55
    "Problemas en la desencripción RSA"_w,                 // -54
    "Problemas en la encripción RSA"_w,                    // -53
    "Problemas en la creación de archivo RSA"_w,           // -52
    "Clave insegura"_w,                                    // -51
    "La contraseña no corresponde a la clave privada "_w,  // -50
    "Problemas al creación de archivo PKCS"_w,             // -49
    "Problemas en la asignación de nombre"_w,              // -48
    "Problemas en la decodificación del objeto"_w,         // -47
    "Problemas en la desencripción del requerimiento"_w,   // -46
    "Problemas en la desencripción del certificado"_w,     // -45
    "No coincide llave"_w,                                 // -44
    "Problemas en la signación de valor"_w,                // -43
    "Problemas en la asignación de objeto"_w,              // -42
    "Contraseña no corresponde a la clave privada "_w,     // -41
    "Asignación de memoria al objeto"_w,                   // -40
};

}  // namespace

std::string DescribeStatus(CryptoStatus status) {
    // The bounds come from Status.h and must match the table: -81 maps to row 0 and -40 to row 41,
    // so a value passing this check never indexes outside the 42 rows.
    if (status >= status::kFirstTableCode && status <= status::kLastTableCode) {
        // Example: kCertificateDecode is -45, and -45 + 81 = 36, the row about decoding the
        // certificate; kKeyMismatch, -44, gives row 37.
        return std::string(kStatusTexts[static_cast<std::size_t>(status + 81)]);
    }
    // Codes outside the table, including kOk (0), kNoHolderName (-82) and kKeyObjectCreation
    // (-83), come out as, for example, "No determinado (-82)".
    return text::Format("No determinado (%i)"_w, {status});
}

}  // namespace crypto
