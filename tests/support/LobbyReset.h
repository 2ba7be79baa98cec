#pragma once

#include "core/pools/ILSingleton.h"
#include "core/pools/ResourceGCManager.h"

namespace dm::tests
{

/// What a lobby test leaves behind, dropped: every registered system's clean-up runs, then every
/// lobby singleton made is released (the last made first), so the next test makes its own.
inline void ResetLobbySingletons()
{
    Quillmere::Core::ResourceGCManager::ClearAllModules();
    Quillmere::Core::ILSingletons::ReleaseAll();
}

}  // namespace dm::tests
