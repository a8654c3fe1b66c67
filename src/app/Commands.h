// Command identifiers of the main window's menu.
#pragma once

namespace app {

constexpr int kCmdTaxpayerRequest = 32778;  // "Re&querimiento FEA"
constexpr int kCmdRenewal = 32776;          // "&Formato Renovación FEA" (grayed by default)
constexpr int kCmdSealRequests = 151;       // "Requerimien&to Sellos"
constexpr int kCmdEnvelope = 32777;         // "&Ensobreta Sellos"
constexpr int kCmdVerify = 32779;           // "&Verificar Archivos"
constexpr int kCmdExit = 32772;             // "&Salir"
constexpr int kCmdAbout = 32775;            // "A&cerca del VARNOKE"

// End code of the main window when "&Salir" is chosen.
constexpr int kExitEndCode = 102;

// Identifier of the OK push button.
constexpr int kIdOk = 1;

}  // namespace app
