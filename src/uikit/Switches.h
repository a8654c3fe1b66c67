// Process-wide switches, set once from the command line before the first
// window opens and read by the dialogs. User-interface thread only.
#pragma once

namespace uikit {

// Renewal files (*.ren): the "Solicitud de Renovación" box of the taxpayer
// data dialog and the "&Formato Renovación FEA" menu command. Off unless the
// program was started with --renovacion.
bool RenewalEnabled();
void SetRenewalEnabled(bool enabled);

}  // namespace uikit
