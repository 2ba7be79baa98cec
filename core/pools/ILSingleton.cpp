#include "core/pools/ILSingleton.h"

#include <algorithm>
#include <vector>

namespace Quillmere::Core
{
namespace
{

std::vector<void (*)()>& Releases()
{
    static std::vector<void (*)()> releases;
    return releases;
}

}  // namespace

void ILSingletons::Add(void (*release)())
{
    auto& releases = Releases();
    if (std::find(releases.begin(), releases.end(), release) == releases.end())
    {
        releases.push_back(release);
    }
}

void ILSingletons::Remove(void (*release)())
{
    auto& releases = Releases();
    releases.erase(std::remove(releases.begin(), releases.end(), release), releases.end());
}

void ILSingletons::ReleaseAll()
{
    // A release may read another singleton it had released, making it again: a further pass drops
    // that one, and a few passes bound a release that keeps making one.
    auto& releases = Releases();
    for (int pass = 0; pass < 4 && !releases.empty(); ++pass)
    {
        const std::vector<void (*)()> walked = std::move(releases);
        releases.clear();
        for (auto it = walked.rbegin(); it != walked.rend(); ++it)
        {
            (*it)();
        }
    }
}

std::size_t ILSingletons::Count()
{
    return Releases().size();
}

}  // namespace Quillmere::Core
