// Any bytes as a table blob: the directory build and every row read must fail cleanly or succeed.
#include "tables/blob/BlobStore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dm::tables::BlobStore store;
    if (!store.Load(std::vector<std::uint8_t>(data, data + size)).ok())
    {
        return 0;
    }
    for (const auto& [name, meta] : store.GetTBMetaDatas())
    {
        for (const std::int32_t id : meta.idlist)
        {
            const std::int32_t pos = store.GetReadStartPos(name, id);
            if (pos < 0)
            {
                continue;
            }
            try
            {
                store.ReadRow(name, pos);
            }
            catch (const dm::tables::TableException&)
            {
            }
        }
    }
    return 0;
}
