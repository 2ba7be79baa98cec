/*
 * Logs the type that was read while unbound, then ends the process, so Get never dereferences
 * null.
 */
#include "lobby/base/define/ILNeighbours.h"

#include "core/log/BDebug.h"
#include "core/storage/DataManager.h"

#include <cstdlib>

namespace Quillmere::UI
{

void ILNeighboursUnbound(const std::type_info& type)
{
    BDebug::LogError(Role::RecordTypeName(type) + ": read with none bound (the start binds it)");
    std::abort();
}

}  // namespace Quillmere::UI
