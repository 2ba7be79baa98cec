#pragma once

#include <functional>

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// The lotto windows as the lobby runs them: the lotto jumps open them, and each freezes the hall
/// behind it through `freezeHall`. Main thread.
class ILDrawLottoWindows
{
public:
    ILDrawLottoWindows() = delete;

    static void Install(std::function<void()> freezeHall);
    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI
