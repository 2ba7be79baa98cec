#pragma once

#include "lobby/base/define/ILRequests.h"
#include "lobby/treasures/ILTreasureData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quillmere::UI
{

/// The treasure requests and the two plan pushes. Each success handler acts only on an answer of the
/// expected class; a failure reaches the general error path only.
class ILTreasureMsg : public ILRequests
{
public:
    /// Registers the pushes of a new plan (283) and of the whole plan list (278).
    static void Init();
    static void Destroy();

    /// Also the log-in chain's step 272.
    static void SendTreasureInfoRequest(Done callback = {}, Fail fail = {});
    static void SendTreasureStarUpgradeRequest(std::int32_t modelId, bool owned, bool worn,
                                               Done callback = {});
    /// Also the log-in chain's step 279.
    static void SendTreasureAllPlanRequest(Done callback = {}, Fail fail = {});
    /// `slot` for a slot change, `name` for a rename, `planModelId` for an unlock (0: none).
    static void SendTreasureChangePlanInfoRequest(ILOperationType operation, std::int64_t planId,
                                                  std::optional<ILTreasureSlot> slot,
                                                  std::optional<std::string> name, std::int32_t planModelId,
                                                  Done callback = {});
};

}  // namespace Quillmere::UI
