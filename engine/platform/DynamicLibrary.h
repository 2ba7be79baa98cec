#pragma once

#include <string>

namespace dm::engine::platform
{

/// A function table bound once (at construction, from a static): the table, or the reason it failed.
template <class Library>
class BoundLibrary
{
public:
    template <class Bind>
    explicit BoundLibrary(Bind bind) : ok_(bind(library_, error_))
    {
    }
    const Library* Get(std::string& error) const
    {
        if (!ok_)
        {
            error = error_;
            return nullptr;
        }
        return &library_;
    }

private:
    Library library_;
    std::string error_;
    bool ok_;
};

/// Opens a shared library by name for good (RTLD_NOW); null with dlerror's text in error.
void* OpenLibrary(const char* name, std::string& error);
/// A function of an opened library, or null with the function's name in error.
void* LibraryFunction(void* library, const char* libraryName, const char* function, std::string& error);
/// Points slot at the library's function of that name; false (slot untouched) when it is missing.
template <class Function>
bool BindFunction(void* library, const char* libraryName, const char* function, Function& slot,
                  std::string& error)
{
    void* address = LibraryFunction(library, libraryName, function, error);
    if (address != nullptr)
    {
        slot = reinterpret_cast<Function>(address);
    }
    return address != nullptr;
}

/// Opens the named library and fills a table of its functions through `bindAll(library, table)`, which
/// says whether every one was found; out is set only when all were (false with the reason in error).
template <class Library, class BindAll>
bool BindLibrary(const char* name, Library& out, std::string& error, BindAll bindAll)
{
    void* library = OpenLibrary(name, error);
    if (library == nullptr)
    {
        return false;
    }
    Library bound;
    if (!bindAll(library, bound))
    {
        return false;
    }
    out = bound;
    return true;
}

}  // namespace dm::engine::platform
