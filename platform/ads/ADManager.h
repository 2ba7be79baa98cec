#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

enum class ADType : std::int32_t
{
    RewardedVideo = 0,
    Interstitial = 1,
};

/// The advert reward ids, keys of the table "AdvertisingReward".
enum class AdvertisingRewardType : std::int32_t
{
    FreeDrawLotto = 1,
    FreeRefreshChallenge = 2,
    FreeGetStrength = 3,
    BreakthroughDoubleReward = 4,
    BuyAdvertisingCommodity = 5,
    AdventureAdRefresh = 6,
    FreeGetGold = 7,
    StoreRefrsh = 8,
    RewardInBattle = 9,
    AllRewardInBattle = 10,
    AllSkillInBattle = 11,
    RefreshSkillInBattle = 12,
    UpgradeSkillInBattle = 13,
    ReviveInBattle = 14,
};

/// The game's entry to adverts: readiness, the server-side reward parameters, the placement of the
/// reward row, the SDK-screen flag of the platform facade, "ad_view" / "ad_end", and the caller's
/// success or failure (after the alert "NO_AD_HINT"). Before the platform has a channel nothing is
/// ready and a show fails as not initialised. Main thread.
class ADManager
{
public:
    ADManager() = delete;

    static constexpr std::string_view kNoAdHint = "NO_AD_HINT";

    /// Shows the localised text of a term as the top alert.
    using Alert = std::function<void(std::string_view term)>;
    static void SetAlert(Alert alert);
    /// The top alert of "NO_AD_HINT" (the log line without an installed alert).
    static void ShowNoAdHint();

    static bool CanShowRewardAD();
    static bool CanInterstitialAD();
    /// Success once the reward is earned; failure with the ADError when the advert fails; neither when
    /// it is closed before the reward.
    static void ShowRewardAD(std::int32_t rewardId, std::function<void()> success,
                             std::function<void(std::int32_t error)> failure,
                             const std::optional<std::string>& target);
    static void ShowInterstitialAD(std::function<void()> success,
                                   std::function<void(std::int32_t error)> failure);
    static void LogError(std::int32_t error);
    /// The error's text; empty for a code without one.
    static std::string ErrorStr(std::int32_t error);

    /// The server-side parameters of the last rewarded show.
    static const std::map<std::string, std::string>& RvParams() { return rvParams; }

private:
    static inline std::map<std::string, std::string> rvParams;
    /// The result rule of every advert: a failure clears the SDK-screen flag, shows "NO_AD_HINT" and
    /// fails; a reward succeeds; a close clears the flag. `ended` hears the reward or the failure.
    static std::function<void(std::int32_t result, std::int32_t error)> Answer(
        std::function<void()> success, std::function<void(std::int32_t error)> failure,
        std::function<void(bool rewarded, std::int32_t error)> ended);
};

}  // namespace Quillmere::Core
