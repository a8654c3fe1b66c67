// The captions of the program's message boxes (Windows-1252). Every dialog
// and check takes its caption from here.
#pragma once

#include <string_view>

#include "text/Cp1252.h"

namespace text {

// Input and content problems, and the century question of the RFC check.
inline constexpr std::string_view kValidationCaption = "Validación"_w;

// Questions and final notices.
inline constexpr std::string_view kProgramCaption = "VARNOKE"_w;

// Reading and signing failures.
inline constexpr std::string_view kErrorCaption = "Error"_w;

// The envelope's free-space failures.
inline constexpr std::string_view kFreeSpaceCaption = "ERROR"_w;

}  // namespace text
