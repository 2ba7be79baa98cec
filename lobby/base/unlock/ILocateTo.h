#pragma once

#include <any>
#include <vector>

namespace Quillmere::Core
{

/// A feature system that takes go-to-module jumps.
class ILocateTo
{
public:
    virtual ~ILocateTo() = default;
    /// `jumpParam`: the jump id, then its sub-target and value.
    virtual bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) = 0;
};

}  // namespace Quillmere::Core
