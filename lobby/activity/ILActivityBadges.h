#pragma once

#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"
#include "lobby/base/window/ILHookedReddot.h"

#include <functional>

namespace Quillmere::UI
{

/// The activity badges: the notices tab (2102) and, under the activities tab (2101), the sign-in
/// (210101), month-card (210102) and growth-fund (210103) tabs, all summed into the activity button (21).
/// Counted once the start-up data has arrived; the month card and the funds count through the rules
/// their features bind (none: 0). Main thread.
class ILActivityBadges : public ILHookedReddot<ILActivityReddot>
{
public:
    static constexpr int kNotices = 2102;
    static constexpr int kSignIn = 210101;
    static constexpr int kMonthCard = 210102;
    static constexpr int kGrowthFund = 210103;

    /// The month card's and the growth funds' rules, bound by those features.
    static inline std::function<bool()> monthCardRule;
    static inline std::function<bool()> growthFundRule;

    void Destroy() override;

    bool isRecivedAllMsg() const { return isRecivedAllMsg_; }

    static void NoticeTabRedpointUpdate();
    static void SevenSigninTabRedpointUpdate();
    static void RefreshMonthCardRedState();
    static void RefreshGrowthFundRedState();

private:
    void OnSubscribe(bool on) override;
    void OnAll(Quillmere::Core::EventData&);
    /// An event that recounts one tab, once the start-up data has arrived.
    template <void (*Recount)()>
    void OnTab(Quillmere::Core::EventData&);
    void OnPayResult(Quillmere::Core::EventData& data);

    bool isRecivedAllMsg_ = false;
};

}  // namespace Quillmere::UI
