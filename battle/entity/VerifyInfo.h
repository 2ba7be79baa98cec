#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "core/pools/IPoolObject.h"
#include "core/util/KeyValueRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay
{

/// Pooled drop-verification data: what a killed monster or a map event reward granted.
class VerifyInfo : public Quillmere::Resource::IPoolObject
{
public:
    std::int32_t VerifyId = 0;
    /// key = item id, value = count.
    std::vector<std::shared_ptr<Quillmere::Core::IntIntKeyValue>> items;

    /// Every item goes back to its pool, in list order.
    void Cleanup() override;
};

}  // namespace GamePlay
