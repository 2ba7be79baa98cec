#pragma once

#include "core/log/BDebug.h"

#include <string_view>

/// BDebug::Log's line for a text taken as it is: a line that fits the thread's kept room costs no block
/// on its way to the console.
void BDebugLogText(std::string_view message, BDebug::DebugColor color = BDebug::DebugColor::white);
