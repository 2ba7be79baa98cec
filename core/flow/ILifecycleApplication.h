#pragma once

namespace Quillmere::Core
{

/// Told when the application pauses or resumes and when it quits (the application's life-cycle
/// listeners: connections, the running match).
class ILifecycleApplication
{
public:
    virtual ~ILifecycleApplication() = default;
    virtual void OnPause(bool paused) = 0;
    virtual void Quit() = 0;
};

}  // namespace Quillmere::Core
