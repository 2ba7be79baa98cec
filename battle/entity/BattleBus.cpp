/*
 * Keeps the handler lists behind the battle's string-keyed events. A key leads to its channels,
 * one for each argument list, and each channel points to an immutable list that Add and UnRegister
 * replace with an edited copy. Send walks the list it got from Find, so changes made by a running
 * handler cannot disturb it.
 */
#include "battle/entity/BattleBus.h"

#include "battle/entity/BattleContext.h"

#include <algorithm>

namespace GamePlay
{

void BusSubscription::Reset()
{
    if (battle_ != nullptr && token_ != 0)
    {
        // FindSlot never creates a bus, so a late Reset during teardown does not bring one back.
        if (BattleBus* bus = battle_->FindSlot<BattleBus>())
        {
            bus->UnRegister(token_);
        }
    }
    // Cleared so that a second Reset, such as the destructor's, does nothing.
    battle_ = nullptr;
    token_ = 0;
}

BattleBus& BattleBus::Current()
{
    return BattleContext::Current().Slot<BattleBus>();
}

BattleBus::Token BattleBus::Add(std::string_view key, std::type_index type,
                                std::shared_ptr<const void> handler)
{
    auto it = channels_.find(key);
    if (it == channels_.end())
    {
        it = channels_.emplace(std::string(key), std::vector<Channel>{}).first;
    }
    std::vector<Channel>& list = it->second;
    auto channel = std::find_if(list.begin(), list.end(), [&](const Channel& c) { return c.type == type; });
    if (channel == list.end())
    {
        list.push_back(Channel{type, std::make_shared<const std::vector<Entry>>()});
        channel = list.end() - 1;
    }
    auto grown = std::make_shared<std::vector<Entry>>(*channel->handlers);
    // Incremented before use, so the first token is 1 and 0 stays free to mean none.
    const Token token = ++next_;
    grown->push_back(Entry{token, std::move(handler)});
    channel->handlers = std::move(grown);
    return token;
}

void BattleBus::UnRegister(Token token)
{
    if (token == 0)
    {
        return;
    }
    for (auto& [key, list] : channels_)
    {
        for (Channel& channel : list)
        {
            const auto& entries = *channel.handlers;
            const auto hit = std::find_if(entries.begin(), entries.end(),
                                          [token](const Entry& e) { return e.token == token; });
            if (hit == entries.end())
            {
                continue;
            }
            auto shrunk = std::make_shared<std::vector<Entry>>();
            shrunk->reserve(entries.size() - 1);
            for (const Entry& e : entries)
            {
                if (e.token != token)
                {
                    shrunk->push_back(e);
                }
            }
            // The channel stays even when its list becomes empty, which is why HasRegister also
            // checks for emptiness.
            channel.handlers = std::move(shrunk);
            // Tokens are unique across all keys, so the search can stop at the first match.
            return;
        }
    }
}

std::shared_ptr<const std::vector<BattleBus::Entry>> BattleBus::Find(std::string_view key,
                                                                     std::type_index type) const
{
    const auto it = channels_.find(key);
    if (it == channels_.end())
    {
        return nullptr;
    }
    for (const Channel& channel : it->second)
    {
        if (channel.type == type)
        {
            return channel.handlers;
        }
    }
    return nullptr;
}

}  // namespace GamePlay
