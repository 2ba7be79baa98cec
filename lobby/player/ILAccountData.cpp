/*
 * Turns the account record into JSON text and back, with the token passing through the secret
 * store both ways. ToJson protects the token first and gives up the whole record if that fails.
 * FromJson tolerates damage field by field: Take copies a value when its kind and range fit and
 * otherwise notes a refusal, and the rest still loads. Text that does not parse to a JSON object
 * yields an error and no record.
 */
#include "lobby/player/ILAccountData.h"

#include "engine/platform/SecretStore.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include <limits>

namespace Quillmere::UI
{

namespace
{

// The highest LoginType: Apple.
constexpr std::int32_t kLastLoginType = 4;

// A value of another kind or out of the field's range is refused, named, and the default stays.
template <class T>
void Take(const nlohmann::ordered_json& json, std::string_view key, T& field,
          std::vector<std::string>& refused)
{
    const auto found = json.find(key);
    // A missing key is no refusal: the field keeps its default and nothing is noted.
    if (found == json.end())
    {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>)
    {
        if (found->is_string())
        {
            field = found->template get<std::string>();
            return;
        }
    }
    else
    {
        // The parser keeps non-negative integers as unsigned, and that picks the comparison. For
        // an int32 field, 3000000000 is compared unsigned with 2147483647 and refused. A value
        // written 2.0 is a float, so it skips this block and is refused too.
        if (found->is_number_integer())
        {
            // Read as the widest kind first: a cast of a number past the field's range is undefined.
            const bool fits = found->is_number_unsigned()
                                  ? found->template get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                  : found->template get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                        found->template get<std::int64_t>() <= std::numeric_limits<T>::max();
            if (fits)
            {
                field = static_cast<T>(found->is_number_unsigned()
                                           ? static_cast<std::int64_t>(found->template get<std::uint64_t>())
                                           : found->template get<std::int64_t>());
                return;
            }
        }
    }
    refused.push_back(std::string(key) + ": " + dm::engine::text::Printable(found->dump().substr(0, 40)) +
                      " is not " + (std::is_same_v<T, std::string> ? "a text" : "a whole number in range"));
}

}  // namespace

std::optional<std::string> ILAccountData::ToJson(ISecretStore& secrets) const
{
    std::string token;
    // An empty token is stored as it is, without asking the store, so an empty result from Protect
    // can be taken as failure.
    if (!accountToken.empty())
    {
        token = secrets.Protect(accountToken);
        if (token.empty())
        {
            return std::nullopt;
        }
    }
    nlohmann::ordered_json json;
    json["lastLoginType"] = lastLoginType;
    json["accountToken"] = token;
    json["openAdverTimestamps"] = openAdverTimestamps;
    json["lastCompleteAgreementNum"] = lastCompleteAgreementNum;
    json["lastLoginNoticeTimestamp"] = lastLoginNoticeTimestamp;
    return json.dump();
}

ILAccountDataRead ILAccountData::FromJson(std::string_view text, ISecretStore& secrets)
{
    ILAccountDataRead read;
    dm::engine::text::JsonError error;
    const auto json = dm::engine::text::ParseOrderedJson(text, error);
    if (!json || !json->is_object())
    {
        read.error = json ? "the record is not a JSON object" : error.message;
        return read;
    }
    ILAccountData record;
    Take(*json, "lastLoginType", record.lastLoginType, read.refused);
    // Take only proves that the number fits an int32: 5 passes there, is refused here and goes
    // back to 1. A number that Take refused left the default in place, which passes, so it is
    // noted once.
    if (record.lastLoginType < 0 || record.lastLoginType > kLastLoginType)
    {
        read.refused.push_back("lastLoginType: " + std::to_string(record.lastLoginType) +
                               " is no log-in type");
        record.lastLoginType = ILAccountData{}.lastLoginType;
    }
    std::string stored;
    Take(*json, "accountToken", stored, read.refused);
    Take(*json, "lastCompleteAgreementNum", record.lastCompleteAgreementNum, read.refused);
    Take(*json, "lastLoginNoticeTimestamp", record.lastLoginNoticeTimestamp, read.refused);
    if (const auto stamps = json->find("openAdverTimestamps"); stamps != json->end() && stamps->is_array())
    {
        for (std::size_t i = 0; i < record.openAdverTimestamps.size() && i < stamps->size(); ++i)
        {
            // The one-key object lets Take check an array element like a named field. A bad first
            // stamp stays 0 and the second is still read.
            const nlohmann::ordered_json one = {{"openAdverTimestamps", (*stamps)[i]}};
            Take(one, "openAdverTimestamps", record.openAdverTimestamps[i], read.refused);
        }
    }
    if (secrets.IsProtected(stored))
    {
        if (auto token = secrets.Reveal(stored))
        {
            record.accountToken = std::move(*token);
        }
        else
        {
            read.lostToken = true;
        }
    }
    else
    {
        // Must come before the move, after which the content of `stored` is unspecified.
        read.plainToken = !stored.empty();
        record.accountToken = std::move(stored);
    }
    read.record = std::move(record);
    return read;
}

}  // namespace Quillmere::UI
