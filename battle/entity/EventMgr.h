#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "core/events/Delegate.h"

#include "battle/entity/DamageDefine.h"
#include "battle/entity/EComponent.h"
#include "battle/entity/EEventData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay
{

/// The per-entity event hub: string keys, handlers in registration order.
class EventMgr : public EComponent
{
public:
    using Handler = Quillmere::Core::Delegate<EEventData*>;

    void Register(const std::string& eventStr, const Handler& callBack);
    /// Removes the last occurrence; the key stays.
    void UnRegister(const std::string& eventStr, const Handler& callBack);
    bool HasRegister(const std::string& eventStr) const;

    /// Handlers get none.
    void Send(const std::string& str);
    void Send(const std::string& str, bool value);
    void Send(const std::string& str, dm::engine::fixmath::FixedVector2 value);
    void Send(const std::string& str, std::int32_t value);
    void Send(const std::string& str, const std::vector<std::int32_t>& value);
    void Send(const std::string& str, dm::engine::fixmath::Fixed value);
    void Send(const std::string& str, const std::vector<dm::engine::fixmath::Fixed>& value);
    void Send(const std::string& str, Entity* actor);
    /// longdata = actorID, intdatas = [source, damageType], fpdata = damage.
    void Send(const std::string& str, std::int64_t actorID, DamegeSource source, DamageType damageType,
              dm::engine::fixmath::Fixed damage);

    void Dispose() override;

private:
    // Lists are replaced, never changed in place: a send keeps the list it started with.
    using HandlerList = std::shared_ptr<const std::vector<Handler>>;

    template <typename Fill>
    void SendWith(const std::string& str, Fill fill);
    static void Call(const HandlerList& list, EEventData* data);

    std::map<std::string, HandlerList, std::less<>> eventDic;
};

}  // namespace GamePlay
