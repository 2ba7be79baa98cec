#include "lobby/player/ILAccountData.h"

#include "engine/platform/SecretStore.h"
#include "engine/text/SafeJson.h"

namespace Quillmere::UI
{

namespace
{

template <class T>
void Take(const nlohmann::ordered_json& json, std::string_view key, T& field)
{
    const auto found = json.find(key);
    if (found == json.end())
    {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>)
    {
        if (found->is_string())
        {
            field = found->template get<std::string>();
        }
    }
    else if (found->is_number_integer())
    {
        field = found->template get<T>();
    }
}

}  // namespace

std::optional<std::string> ILAccountData::ToJson(ISecretStore& secrets) const
{
    std::string token;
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
    Take(*json, "lastLoginType", record.lastLoginType);
    std::string stored;
    Take(*json, "accountToken", stored);
    Take(*json, "lastCompleteAgreementNum", record.lastCompleteAgreementNum);
    Take(*json, "lastLoginNoticeTimestamp", record.lastLoginNoticeTimestamp);
    if (const auto stamps = json->find("openAdverTimestamps"); stamps != json->end() && stamps->is_array())
    {
        for (std::size_t i = 0; i < record.openAdverTimestamps.size() && i < stamps->size(); ++i)
        {
            if ((*stamps)[i].is_number_integer())
            {
                record.openAdverTimestamps[i] = (*stamps)[i].get<std::int64_t>();
            }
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
        read.plainToken = !stored.empty();
        record.accountToken = std::move(stored);
    }
    read.record = std::move(record);
    return read;
}

}  // namespace Quillmere::UI
