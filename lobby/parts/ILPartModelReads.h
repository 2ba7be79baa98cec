#pragma once

namespace Quillmere::UI
{

/// Binds the part model's answers for the shared widgets (ILPartReads); the part system binds them when
/// it is made. Main thread.
void InstallPartReads();

}  // namespace Quillmere::UI
