/*
 * Keeps a duplicate-free list of bundle names behind an open flag: adding works while the flag is
 * set, UnRefAll clears it, and Cleanup sets it again for reuse.
 */
#include "assets/lookup/LoadCookie.h"

#include <algorithm>

namespace Quillmere::Resource
{

void LoadCookie::AddRef(std::string_view bundleSrc)
{
    if (!_flag)
    {
        return;
    }
    if (!_refbundles)
    {
        _refbundles.emplace();
    }
    // A linear search keeps recording order, which a set would lose.
    if (std::find(_refbundles->begin(), _refbundles->end(), bundleSrc) == _refbundles->end())
    {
        _refbundles->emplace_back(bundleSrc);
    }
}

void LoadCookie::UnRefAll()
{
    if (_refbundles && !_refbundles->empty())
    {
        _refbundles->clear();
    }
    _flag = false;
}

void LoadCookie::Cleanup()
{
    _flag = true;
    if (_refbundles)
    {
        _refbundles->clear();
    }
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::Resource
