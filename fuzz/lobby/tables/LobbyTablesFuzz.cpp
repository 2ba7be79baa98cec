// Any bytes as the lobby blob: the checked load refuses them or every record, the constants, the
// reader rules and the module unlocks read them without a crash, a hang or an allocation past what the
// bytes can hold.
#include "tables/blob/TableMgr.h"

#include "lobby/base/tables/ErrorTexts.h"
#include "lobby/base/tables/LobbyBlob.h"
#include "lobby/base/tables/LootPreview.h"
#include "lobby/base/tables/NoticeRules.h"
#include "lobby/base/tables/ProductCodes.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecordJson.h"

#include <cstddef>
#include <cstdint>

class ILCfgMgrTestPeer
{
public:
    static void Clear() { ILCfgMgr::ClearCaches(); }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dm::lobby::tables;
    ILCfgMgrTestPeer::Clear();
    if (!LoadLobbyBlob(std::vector<std::uint8_t>(data, data + size)).ok())
    {
        return 0;
    }
    (void)ILConstCfg::Init();
    for (const auto& [name, meta] : TableMgr::GetTBMetaDatas())
    {
        for (const std::int32_t id : meta.idlist)
        {
            (void)testing::ILRecordJson(name, id);
        }
    }
    const LootPreview loot;
    for (const ILLootCfg* row : ILCfgMgr::GetILLootCfgList())
    {
        (void)loot.PossibleLoot(std::vector<std::int32_t>{row->ID});
        (void)loot.ChestPreview(row->ID);
    }
    const ProductCodes codes("com.example.drakmoor");
    Quillmere::Core::ConditionMgr::Instance()->Init();
    auto unlock = Quillmere::Core::ModuleUnlockMgr::Instance();
    unlock->Init();
    for (const ILUnlockCfg* rule : ILCfgMgr::GetILUnlockCfgList())
    {
        (void)unlock->IsUnlock(rule->function_id);
        (void)unlock->ConditionSuccessTip(rule->function_id);
    }
    unlock->Destroy();
    NoticeRules notices(0);
    (void)notices.All(0);
    const ErrorTexts errors;
    (void)errors.Tip(11);
    return 0;
}
