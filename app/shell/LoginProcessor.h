#pragma once

#include "core/events/EventData.h"

/// The road's last native step: the store and log-in channel is initialised; "0" enters the lobby's
/// log-in state, any other answer (or none within the time-out) stops with a way out. Main thread.
class LoginProcessor
{
public:
    LoginProcessor() = delete;
    static void Start();
    static void End();
    static void InitChannelComplete(Quillmere::Core::EventData& ev);
    static bool Waiting() { return waiting_; }

private:
    static inline bool waiting_ = false;
    static inline std::uint64_t attempt_ = 0;
};
