#pragma once

namespace Quillmere::UI
{

/// Binds the hero model's answers for the shared views and widgets (ILHeroReads). Each hero system binds
/// them when it is made, so the views read the heroes wherever the hero model is in. Main thread.
void InstallHeroReads();

}  // namespace Quillmere::UI
