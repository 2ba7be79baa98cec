#pragma once

#include "lobby/base/unlock/ConditionMgr.h"

#include <map>
#include <memory>

namespace Quillmere::Core
{

/// One handler per condition kind, by kind number. Each reads the feature state through ConditionFacts;
/// the texts are the row's, filled from the entry's parameters as its kind says.
std::map<int, std::shared_ptr<ICondition>> MakeConditionHandlers();

}  // namespace Quillmere::Core
