/*
 * Holds the one shared set of hooks, created at the first call, so code that fills it and code
 * that calls it meet in the same object.
 */
#include "files/FileHooks.h"

namespace files {

FileHooks &fileHooks()
{
    static FileHooks hooks;
    return hooks;
}

} // namespace files
