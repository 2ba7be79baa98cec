#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILExchangeDrawlottoItemUINodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// Advanced lotto tickets for diamonds, "Common/ILExchangeDrawlottoItemUI": one or ten at a time at the
/// prices of the constants table. Too few diamonds opens the shortage box and sends nothing; a purchase
/// answered after the dialog hid shows no success alert. Main thread.
class ILExchangeDrawlottoItemUI : public ILHookedWindow<ILDialog>, public ILExchangeDrawlottoItemUINodes
{
public:
    static constexpr std::int32_t PRICE_ITEM = 86;
    /// Sends the purchase of `count` tickets, `bought` running on its answer; set by the start (the
    /// lotto's requests rank apart from the shop's screens).
    static inline std::function<void(std::int32_t count, std::function<void()> bought)> buyCards;

    void Init(BaseWindowPtr win) override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    void InitParam(std::int32_t itemId);
    void SetUI();
    void BuyOne() { Buy(1); }
    void BuyTen() { Buy(10); }
    void Buy(std::int32_t count);
    void OnClose();

    bool panelIsOpen = true;
    std::int32_t exchangeItemId = 0;

    std::string OnePrice() const;
    std::string TenPrice() const;

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void OnSubscribe(bool on) override;

    std::unique_ptr<ILCompoundItemView> genview;
    std::unique_ptr<ILCompoundItemView> exchangeview;
    /// Bumped when the dialog is destroyed, so a late answer touches nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Quillmere::UI
