#pragma once

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// The lotto windows as the lobby runs them: the lotto jumps open them. Main thread.
class ILDrawLottoWindows
{
public:
    ILDrawLottoWindows() = delete;

    static void Install();
    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI
