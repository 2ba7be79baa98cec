#pragma once

#include "core/pools/ILSingleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::UI
{

/// The jump of a link button: an int array from the tables ({1, location id, sub-target, value}; only
/// kind 1 is acted on). At most one jump a second is taken; it closes the pop-up dialogs first and hands
/// the target to the module navigator. Main thread.
class GotoMgr : public ILSingleton<GotoMgr>
{
public:
    static constexpr std::int32_t MODULE_JUMP = 1;

    std::vector<int> _params;
    std::function<void()> callBack;
    std::int64_t lastTaskTime = 0;
    std::int64_t lastTaskSpace = 1000;
    int taskid = 0;
    static inline std::array<int, 3> jumparam{};

    /// Dropped within a second of the last accepted jump (server time), even an empty one.
    void Goto(const std::vector<int>& cparams);
    /// Runs the stored follow-up when there is one; false after any jump, which clears it.
    bool Goto();
    void Goto(int /*taskId*/) {}
    /// Closes every window of the Dialog layer.
    void PreGoto();
    void ParserParams(const std::vector<int>& cparams);
    void Goto1();
    static void Destroy() { Release(); }

protected:
    void InternalRelease() override;
};

}  // namespace Quillmere::UI
