#pragma once

#include "core/events/Delegate.h"
#include "core/pools/IPoolObject.h"

#include <cstdint>

/// A pooled "call this once the server clock passes that stamp" entry of `TimeStampTicker`.
class TimeStampEvent : public Quillmere::Resource::IPoolObject
{
public:
    void Cleanup() override
    {
        callback = {};
        timestamp = 0;
        isvalid = true;
        IPoolObject::Cleanup();
    }

    std::int64_t timestamp = 0;  ///< server time, ms
    Quillmere::Core::Action callback;
    bool isvalid = true;
};
