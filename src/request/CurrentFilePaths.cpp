/*
 * A function-local static: one CurrentFilePaths, built on first call, shared by every caller.
 */
#include "request/CurrentFilePaths.h"

namespace request {

CurrentFilePaths& CurrentPaths() {
    static CurrentFilePaths paths;
    return paths;
}

}  // namespace request
