#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/layout/ILExchangeDescribeUINodes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

enum class ILExchangeDescribeType : std::int32_t
{
    TreasureZoneNum = 1,
};

/// One more treasure-raid fight for diamonds, "Common/ILExchangeDescribeUI": the price, the purchases
/// left today, and a buy button that goes through the raid's own request. Main thread.
class ILExchangeDescribeUI : public ILHookedWindow<ILDialog>, public ILExchangeDescribeUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Refresh() override;

    void SetUI(std::int32_t type);
    void OnExchange();
    void OnClose();

    std::int32_t ConsumeCount() const { return consumeCount; }
    std::string DescribeText() const;
    std::string NumText() const;

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void OnSubscribe(bool on) override;
    void OnResource(Quillmere::Core::EventData& data);
    void Succeeded();

    std::int32_t _exchangetype = static_cast<std::int32_t>(ILExchangeDescribeType::TreasureZoneNum);
    std::int32_t consumeCount = 0;
};

}  // namespace Quillmere::UI
