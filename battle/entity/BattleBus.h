#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace GamePlay
{

class BattleContext;

/// The gameplay bus of one battle ("PlayerEvent.PLAYER_DEATH", "MAP.ON_COLLECTABLED_PICKUP", ...): string
/// keys, and per key one channel for each argument list, so Send<int> never reaches a handler
/// registered with no arguments. Handlers run in registration order with the list of the moment the
/// send began (one that registers or leaves changes the next send only). A context slot
/// (BattleBus::Current()), so battles on different threads never share a handler. Main thread of the
/// battle; nothing is caught.
class BattleBus
{
public:
    /// Names one registration; 0 is none.
    using Token = std::uint64_t;

    /// The bus of the calling thread's battle.
    static BattleBus& Current();

    template <typename... Args>
    Token Register(std::string_view key, std::type_identity_t<std::function<void(Args...)>> handler)
    {
        if (!handler)
        {
            return 0;
        }
        auto fn = std::make_shared<std::function<void(Args...)>>(std::move(handler));
        return Add(key, std::type_index(typeid(void (*)(Args...))), std::move(fn));
    }

    /// Forgets the registration; an unknown or spent token does nothing.
    void UnRegister(Token token);

    /// The argument list is named, never deduced (Send<Actor*>(key, hero)), so a send and its handlers
    /// cannot disagree on it by accident.
    template <typename... Args>
    void Send(std::string_view key, std::type_identity_t<Args>... args) const
    {
        const std::shared_ptr<const std::vector<Entry>> list = Find(key, typeid(void (*)(Args...)));
        if (!list)
        {
            return;
        }
        for (const Entry& e : *list)
        {
            (*static_cast<const std::function<void(Args...)>*>(e.handler.get()))(args...);
        }
    }

    /// True when a handler with that argument list is registered under the key.
    template <typename... Args>
    bool HasRegister(std::string_view key) const
    {
        const auto list = Find(key, typeid(void (*)(Args...)));
        return list && !list->empty();
    }

    /// Every registration forgotten.
    void Clear() { channels_.clear(); }

private:
    struct Entry
    {
        Token token = 0;
        std::shared_ptr<const void> handler;
    };
    struct Channel
    {
        std::type_index type;
        // Replaced, never changed in place, so a send in progress keeps its list.
        std::shared_ptr<const std::vector<Entry>> handlers;
    };

    Token Add(std::string_view key, std::type_index type, std::shared_ptr<const void> handler);
    std::shared_ptr<const std::vector<Entry>> Find(std::string_view key, std::type_index type) const;

    std::map<std::string, std::vector<Channel>, std::less<>> channels_;
    Token next_ = 0;
};

/// A registration undone when the holder goes (rules and controls that listen while they live). It keeps
/// the battle, not the bus, so a bus that went first (the battle's slots end last made first) is simply
/// gone.
class BusSubscription
{
public:
    BusSubscription() = default;
    BusSubscription(BattleContext& battle, BattleBus::Token token) : battle_(&battle), token_(token) {}
    ~BusSubscription() { Reset(); }
    BusSubscription(const BusSubscription&) = delete;
    BusSubscription& operator=(const BusSubscription&) = delete;
    BusSubscription(BusSubscription&& other) noexcept { *this = std::move(other); }
    BusSubscription& operator=(BusSubscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            battle_ = std::exchange(other.battle_, nullptr);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }

    /// Undoes the registration when the battle's bus is still there.
    void Reset();
    bool Active() const { return token_ != 0; }

private:
    BattleContext* battle_ = nullptr;
    BattleBus::Token token_ = 0;
};

}  // namespace GamePlay
