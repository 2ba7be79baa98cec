#pragma once

#include <filesystem>
#include <string>

namespace dm::bench
{

/// Compiles and loads the core tables of `folder` once per process, with the constants, and points the
/// local storage at a temporary folder of that name; throws when they do not load.
void LoadSampleTables(const std::filesystem::path& folder, const std::string& storage);

}  // namespace dm::bench
