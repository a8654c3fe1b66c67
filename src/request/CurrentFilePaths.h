// The request, private-key and renewal paths of the last generation dialog.
// The generation dialog writes them when it opens and whenever the user
// chooses a path; the renewal dialog that may follow a request reads them.
// User-interface thread only.
#pragma once

#include <string>

namespace request {

struct CurrentFilePaths {
    std::string requestPath;  // Windows-1252, as shown in the dialog
    std::string privateKeyPath;
    std::string renewalPath;      // the request path ending in ".ren"
    std::string renewalFileName;  // base name + ".ren"
};

// The process-wide instance.
CurrentFilePaths& CurrentPaths();

}  // namespace request
