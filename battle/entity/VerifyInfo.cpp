/*
 * Empties a reward record for reuse, handing its item records back to the current battle's pool
 * before the list is cleared.
 */
#include "battle/entity/VerifyInfo.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

void VerifyInfo::Cleanup()
{
    VerifyId = 0;
    BattlePool<Quillmere::Core::IntIntKeyValue>& pool =
        BattleContext::Current().Pool<Quillmere::Core::IntIntKeyValue>();
    for (auto& item : items)
    {
        pool.Recycle(std::move(item));
    }
    items.clear();
    IPoolObject::Cleanup();
}

}  // namespace GamePlay
