/*
 * Checks how DescribeStatus turns a status code into display text. Each code from -81 to -40 maps
 * to its own table text. Every other int, including INT_MIN and INT_MAX, falls back to "No
 * determinado" followed by the number in parentheses.
 */
#include <gtest/gtest.h>

#include <climits>

#include "crypto/Status.h"

namespace {

using crypto::DescribeStatus;

TEST(DescribeStatus, TableTexts) {
    EXPECT_EQ(DescribeStatus(-40), "Asignaci\xF3n de memoria al objeto");
    EXPECT_EQ(DescribeStatus(-81), "Error: NO_DER_CERT");
    EXPECT_EQ(DescribeStatus(-64), "Error: NO_EST_SALIDA");
    EXPECT_EQ(DescribeStatus(-49), "Problemas al creaci\xF3n de archivo PKCS");
    EXPECT_EQ(DescribeStatus(-50),
              "La contrase\xF1"
              "a no corresponde a la clave privada ");
    EXPECT_EQ(DescribeStatus(-41),
              "Contrase\xF1"
              "a no corresponde a la clave privada ");
}

TEST(DescribeStatus, EveryTableCodeHasItsOwnText) {
    // The range -81 to -40 spans 42 codes. Each code is compared only with its lower neighbour, so
    // two equal texts further apart would not be caught.
    for (int code = -81; code <= -40; ++code) {
        const std::string t = DescribeStatus(code);
        EXPECT_FALSE(t.empty());
        EXPECT_EQ(t.find("No determinado"), std::string::npos) << code;
        if (code > -81) {
            EXPECT_NE(t, DescribeStatus(code - 1)) << code;
        }
    }
}

TEST(DescribeStatus, FallbackForValuesOutsideTheTable) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {-39, "No determinado (-39)"},
        {0, "No determinado (0)"},
        {-82, "No determinado (-82)"},
        {-83, "No determinado (-83)"},
        {7, "No determinado (7)"},
        {INT_MIN, "No determinado (-2147483648)"},
        {INT_MAX, "No determinado (2147483647)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeStatus(c.code), c.text);
    }
}

}  // namespace
