#pragma once

#include "tables/blob/TableValue.h"

#include "generated/lobby/enums/ConditionKinds.h"
#include "generated/lobby/tables/ILRecords.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// One condition kind: whether an entry (condition id, then parameters) is met, and its texts.
class ICondition
{
public:
    virtual ~ICondition() = default;
    virtual bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                                    std::span<const std::int32_t> entry) = 0;
    virtual std::string GetConditionFailTip(const ILConditionCfg& row, const std::any& extra,
                                            std::span<const std::int32_t> entry);
    virtual std::string GetConditionSuccessTip(const ILConditionCfg& row, const std::any& extra,
                                               std::span<const std::int32_t> entry);
    virtual std::string GetConditionSuccessTip1(const ILConditionCfg& row, const std::any& extra,
                                                std::span<const std::int32_t> entry);

    /// One of the three texts.
    using TipText = std::string (ICondition::*)(const ILConditionCfg&, const std::any&,
                                                std::span<const std::int32_t>);
};

/// Evaluates condition entries by their rows' kinds and gives their texts, localised. An entry whose
/// condition id is not a kind number is passed over as met; one whose row is missing is not met (the
/// content is broken, and a lock must not open on it). Main thread.
class ConditionMgr
{
public:
    static std::shared_ptr<ConditionMgr> Instance();

    /// Once: one handler per kind, 1 to 8.
    void Init();
    /// The text of an entry not met that has none of its own.
    static constexpr std::string_view kNotOpenTip = "ADVENTURE_UI_16";

    /// The failure text of the first entry not met, none when all are (or there is no group); never an
    /// empty text for an entry not met.
    std::optional<std::string> ParseConditions(const dm::tables::Int2Array& group,
                                               const std::any& extra = {});
    std::optional<std::string> ParseSingleConditions(const dm::tables::IntArray& entry,
                                                     const std::any& extra = {});
    /// None when the entry's id is not a registered kind (or it has no row).
    std::optional<std::string> GetConditionFailTip(const dm::tables::IntArray& entry,
                                                   const std::any& extra = {});
    std::optional<std::string> GetConditionSuccessTip(const dm::tables::IntArray& entry,
                                                      const std::any& extra = {});
    std::optional<std::string> GetConditionSuccessTip1(const dm::tables::IntArray& entry,
                                                       const std::any& extra = {});
    /// The entry is met (a passed-over one is too).
    bool IsMet(const dm::tables::IntArray& entry, const std::any& extra = {});
    void ToDestroy() { conditions.clear(); }
    static void Destroy();

private:
    /// The handler and row of an entry; both null when it is passed over.
    ICondition* Handler(std::span<const std::int32_t> entry, const ILConditionCfg** row) const;
    /// The text of an entry's handler; none when the entry is passed over.
    std::optional<std::string> Tip(ICondition::TipText text, const dm::tables::IntArray& entry,
                                   const std::any& extra) const;

    std::map<int, std::shared_ptr<ICondition>> conditions;
    static inline bool isInit = false;
    static inline std::shared_ptr<ConditionMgr> _instance;
};

}  // namespace Quillmere::Core
