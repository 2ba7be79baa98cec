#pragma once

#include "ui/windows/ScriptedUiDriver.h"

#include <string>

namespace dm::tests
{

/// The windows the driver sees, one line each: "<layer> <order> <name>", inactive ones marked
/// " (inactive)"; for comparing a whole stack in one expectation.
std::string DescribeStack(const Quillmere::UI::ScriptedUiDriver& driver);

}  // namespace dm::tests
