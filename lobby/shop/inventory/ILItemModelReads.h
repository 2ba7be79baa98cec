#pragma once

namespace Quillmere::UI
{

/// Binds the inventory's answers for the shared widgets (ILItemReads); the item system binds them when it
/// is made. Main thread.
void InstallItemReads();

}  // namespace Quillmere::UI
