#pragma once

namespace dm::engine::module
{
class ModuleDomain;
}

namespace dm::lobby
{

/// Defines every lobby class the core reaches by name: the start object and the window classes, each
/// window with its base. The module entry calls it; so do tests that run lobby windows in process.
void DefineLobbyClasses(dm::engine::module::ModuleDomain& domain);

}  // namespace dm::lobby
