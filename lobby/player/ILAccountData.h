#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{
class ISecretStore;
}  // namespace dm::engine::platform

namespace Quillmere::UI
{

using dm::engine::platform::ISecretStore;
struct ILAccountDataRead;

/// The account record kept between runs in the local table "useraccount": how the player last logged
/// in, that log-in's token, the advert cool-downs, the accepted agreement version and the last log-in
/// notice. In memory the token is plain; in the file it is only ever in the secret store's protected
/// form.
struct ILAccountData
{
    /// A LoginType: 0 logged out, 1 guest, 2 Google Play, 3 Facebook, 4 Apple.
    std::int32_t lastLoginType = 1;
    /// A credential: never logged, shown or written in the clear.
    std::string accountToken;
    /// Server ms before which the free exchange cools down: 0 gold, 1 stamina.
    std::array<std::int64_t, 2> openAdverTimestamps{0, 0};
    std::int32_t lastCompleteAgreementNum = 0;
    std::int64_t lastLoginNoticeTimestamp = 0;

    /// The record's JSON text, the token protected by `secrets`. None when the token cannot be
    /// protected now: nothing is written rather than the token in the clear.
    std::optional<std::string> ToJson(ISecretStore& secrets) const;

    /// Parses a stored record; a key that is missing (or of the wrong kind) keeps its default.
    static ILAccountDataRead FromJson(std::string_view text, ISecretStore& secrets);
};

/// How a stored account record read.
struct ILAccountDataRead
{
    std::optional<ILAccountData> record;  ///< none: the text is no record (then `error` says why)
    std::string error;
    /// The token was stored in the clear (an older record): it is protected at the next save.
    bool plainToken = false;
    /// The token was protected but does not open (another key, altered text): it reads empty.
    bool lostToken = false;
    /// The fields whose values were refused (of another kind, out of range), each with why; each keeps
    /// its default.
    std::vector<std::string> refused;
};

}  // namespace Quillmere::UI
