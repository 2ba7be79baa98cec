#pragma once

#include "lobby/base/unlock/ConditionMgr.h"

namespace Quillmere::Core
{

/// The eight condition kinds. Each reads the feature state through ConditionFacts; the texts are the
/// row's, filled from the entry's parameters as its kind says.

class ILBreakthroughPassLevelCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILBreakthroughPassAdvLevelCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILReachLeagueLevelCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILReachLeagueTrophyCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILBreakthroughChapterPassCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILBreakthroughAdvChapterPassCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILChallengePassCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

class ILChallengeStagePassCondition : public ICondition
{
public:
    bool IsConditionSuccess(const ILConditionCfg& row, const std::any& extra,
                            std::span<const std::int32_t> entry) override;
};

}  // namespace Quillmere::Core
