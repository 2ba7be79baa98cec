#pragma once

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// The part requests. Each success handler acts only on an answer of the expected class; a failure
/// reaches the general error path only.
class ILPartMsg : public ILRequests
{
public:
    using UpgradeCallback = Heard<Com::Quillmere::Drakmoor2::Protocol::Msg::GCxRolePartSlotUpgradeReponse>;
    /// A seat and the part to wear there.
    using Target = std::pair<std::int32_t, std::int64_t>;

    /// Also the log-in chain's step 255.
    static void SendPartInfoRequest(Done callback = {}, Fail fail = {});
    static void SendResolvePartRequest(std::span<const std::int64_t> rolePartIds, Done callback = {});
    static void SendWearPartRequest(std::span<const Target> targetInfos, Done callback = {});
    static void SendSlotLvUpRequest(std::int32_t seat, UpgradeCallback callback = {});
};

}  // namespace Quillmere::UI
