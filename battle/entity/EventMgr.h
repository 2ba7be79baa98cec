#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "core/events/Delegate.h"

#include "battle/entity/DamageDefine.h"
#include "battle/entity/EComponent.h"
#include "battle/entity/EEventData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// The per-entity event hub: string keys, handlers in registration order.
class EventMgr : public EComponent
{
public:
    using Handler = Quillmere::Core::Delegate<EEventData*>;

    void Register(std::string_view eventStr, const Handler& callBack);
    /// Removes the last occurrence; the key stays.
    void UnRegister(std::string_view eventStr, const Handler& callBack);
    bool HasRegister(std::string_view eventStr) const;
    /// Makes `count` entries ahead for keys first registered later (in play): each with room for a key
    /// of `keyRoom` characters and a few handlers, so that such a key's first registration allocates
    /// nothing.
    void ReserveKeys(std::size_t count, std::size_t keyRoom);

    /// Handlers get none.
    void Send(std::string_view str);
    void Send(std::string_view str, bool value);
    void Send(std::string_view str, dm::engine::fixmath::FixedVector2 value);
    void Send(std::string_view str, std::int32_t value);
    void Send(std::string_view str, const std::vector<std::int32_t>& value);
    void Send(std::string_view str, dm::engine::fixmath::Fixed value);
    void Send(std::string_view str, const std::vector<dm::engine::fixmath::Fixed>& value);
    void Send(std::string_view str, Entity* actor);
    /// longdata = actorID, intdatas = [source, damageType], fpdata = damage.
    void Send(std::string_view str, std::int64_t actorID, DamegeSource source, DamageType damageType,
              dm::engine::fixmath::Fixed damage);

    void Dispose() override;

private:
    // A send holds its list, so a change made while one is held goes to a copy: a send keeps the list
    // it started with.
    using HandlerList = std::shared_ptr<std::vector<Handler>>;

    static std::vector<Handler>& Writable(HandlerList& slot);

    template <typename Fill>
    void SendWith(std::string_view str, Fill fill);
    static void Call(const HandlerList& list, EEventData* data);

    using Dictionary = std::map<std::string, HandlerList, std::less<>>;
    Dictionary::iterator Slot(std::string_view eventStr);

    Dictionary eventDic;
    std::vector<Dictionary::node_type> spareKeys_;
};

}  // namespace GamePlay
