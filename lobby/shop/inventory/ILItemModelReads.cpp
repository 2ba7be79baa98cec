/*
 * Answers the shared widgets' questions about items and currencies by forwarding each one to the
 * item or currency system. The systems are looked up on every call, so the bound object holds no
 * state of its own.
 */
#include "lobby/shop/inventory/ILItemModelReads.h"

#include "lobby/base/views/ILModelReads.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

namespace Quillmere::UI
{

namespace
{

class ItemModelReads final : public ILItemReads
{
public:
    std::int32_t ItemCount(std::int32_t itemId) const override
    {
        return ILItemSystem::Instance()->ItemCount(itemId);
    }
    std::int64_t CurrencyCount(std::int32_t type) const override
    {
        return ILCurrencySystem::Instance()->GetResCount(type);
    }
    bool IsLinkedDrop(std::int32_t dropType) const override { return ILItemSystem::IsLinkedDrop(dropType); }
    const ILItemCfg* FindByTypeAndLink(std::int32_t type, std::int32_t linkId) const override
    {
        return ILItemSystem::FindFirstByTypeAndLinkId(type, linkId);
    }
    std::string ItemName(const ILItemCfg& cfg) const override { return ILItemSystem::ItemName(cfg); }
};

}  // namespace

void InstallItemReads()
{
    // Static because Bind receives its address; a repeated call binds the same object again.
    static ItemModelReads reads;
    ILItemReads::Bind(&reads);
}

}  // namespace Quillmere::UI
