/*
 * Wraps dlopen and dlsym so that a failure comes back as null with a readable reason; error is
 * written only on failure.
 */
#include "engine/platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace dm::engine::platform
{

void* OpenLibrary(const char* name, std::string& error)
{
    // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + name + ": " + (why != nullptr ? why : "unknown reason");
    }
    return library;
}

void* LibraryFunction(void* library, const char* libraryName, const char* function, std::string& error)
{
    void* address = ::dlsym(library, function);
    if (address == nullptr)
    {
        error = std::string(libraryName) + " has no " + function;
    }
    return address;
}

}  // namespace dm::engine::platform
