#pragma once

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The stamina requests. Main thread.
class ILStrengthMsg
{
public:
    ILStrengthMsg() = delete;

    using Fail = std::function<void(std::int32_t code)>;

    /// 327: the answer's timing record and amount are taken, then `success` runs; `fail` hears a
    /// refused request (the log-in chain retries by it).
    static void SendRoleStrengthInfo(std::function<void()> success, Fail fail = {});
    /// 308 with `buyType` (1 a free try, 2 diamonds): the answer is applied and shown, then `success`.
    static void BuyStrengthRequest(std::int32_t buyType, std::function<void()> success);
};

}  // namespace Quillmere::UI
