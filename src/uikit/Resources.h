// The program's pictures and icons are compiled in (":/icons/...",
// ":/pictures/..."). A static library's resources must be registered before
// first use.
#pragma once

namespace uikit {

void EnsureResources();

}  // namespace uikit
