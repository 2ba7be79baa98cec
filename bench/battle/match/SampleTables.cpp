#include "bench/battle/match/SampleTables.h"

#include "core/storage/LocalData.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/ContentCompiler.h"

#include "generated/tables/ConstCfg.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dm::bench
{

void LoadSampleTables(const std::filesystem::path& folder, const std::string& storage)
{
    static const bool loaded = [&]
    {
        std::vector<std::uint8_t> blob;
        const auto* store = dm::tables::ContentCompiler::FindStore("core");
        if (store == nullptr || !dm::tables::ContentCompiler::CompileStore(*store, folder, blob).ok() ||
            !TableMgrMain::LoadTable(blob).ok() || !ConstCfg::Init().ok())
        {
            throw std::runtime_error("the sample tables did not load");
        }
        Quillmere::Core::LocalData::SetPersistentDataPath(std::filesystem::temp_directory_path() / storage);
        return true;
    }();
    (void)loaded;
}

}  // namespace dm::bench
