#include "battle/entity/VerifyInfo.h"

#include "core/pools/ResourceObjectPool.h"

namespace GamePlay
{

void VerifyInfo::Cleanup()
{
    VerifyId = 0;
    for (auto& item : items)
    {
        Quillmere::Resource::ObjectPool<Quillmere::Core::IntIntKeyValue>::Recycle(std::move(item));
    }
    items.clear();
    IPoolObject::Cleanup();
}

}  // namespace GamePlay
