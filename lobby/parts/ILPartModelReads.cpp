/*
 * Answers how many worn parts belong to a set by walking the part system's slots on each call, so
 * nothing is cached here.
 */
#include "lobby/parts/ILPartModelReads.h"

#include "lobby/base/views/ILModelReads.h"
#include "lobby/parts/ILPartSystem.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

namespace
{

class PartModelReads final : public ILPartReads
{
public:
    std::int32_t WornOfSet(std::int32_t setId) const override
    {
        std::int32_t worn = 0;
        auto parts = ILPartSystem::Instance();
        for (const ILSlotData* slot : parts->GetAllSlotDataList())
        {
            const ILPartData* data =
                slot != nullptr && slot->partId != 0 ? parts->GetPartInfo(slot->partId) : nullptr;
            worn += data != nullptr && data->partCfg != nullptr && data->partCfg->partSetID == setId ? 1 : 0;
        }
        return worn;
    }
};

}  // namespace

void InstallPartReads()
{
    // Static, so the bound pointer stays valid after this returns; a second call binds the same
    // object again.
    static PartModelReads reads;
    ILPartReads::Bind(&reads);
}

}  // namespace Quillmere::UI
