// The limits that several dialogs and checks share.
#pragma once

namespace limits {

// Fewest characters of a password (revocation password and key password).
inline constexpr int kMinimumPasswordLength = 8;

// Most characters a password field takes.
inline constexpr int kPasswordFieldLength = 255;

// Most characters a file path field takes.
inline constexpr int kPathFieldLength = 512;

// Most characters of the working folder in which dialogs propose their files.
inline constexpr int kWorkingFolderLength = 255;

// Characters of the RFC and CURP fields: a natural person's RFC has 13
// characters (an entity's 12), a CURP 18.
inline constexpr int kRfcFieldLength = 13;
inline constexpr int kCurpFieldLength = 18;

// Most characters of the e-mail field.
inline constexpr int kEmailFieldLength = 255;

// Size in bits of every RSA key the program generates.
inline constexpr int kKeyBits = 1024;

}  // namespace limits
