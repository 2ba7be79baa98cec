#pragma once

#include <cstdint>

namespace Quillmere::Core
{

/// How far an object has come through initialisation, entry and quitting. Each step only sets the state.
class BaseSimpleInit
{
public:
    static constexpr std::int32_t NO_INIT = 0;
    static constexpr std::int32_t INITING = 1;
    static constexpr std::int32_t INITED = 2;
    static constexpr std::int32_t ONENTER = 3;
    static constexpr std::int32_t POSTENTER = 4;
    static constexpr std::int32_t ONQUIT = 5;

    virtual ~BaseSimpleInit() = default;

    /// NO_INIT becomes INITED; any other state stays.
    virtual void Init()
    {
        if (initState == NO_INIT)
        {
            initState = INITED;
        }
    }
    virtual void OnEnter() { initState = ONENTER; }
    virtual void OnQuit() { initState = ONQUIT; }
    virtual bool IsPostEnter() { return initState == POSTENTER; }
    virtual void Destroy() { initState = NO_INIT; }

    std::int32_t initState = NO_INIT;

protected:
    BaseSimpleInit() = default;
    virtual void PostEnter() { initState = POSTENTER; }
};

}  // namespace Quillmere::Core
