#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

namespace dm::tests::protocol
{

/// Every id the lobby factory makes, with the class it makes: part of the wire format.
const std::map<int32_t, std::string>& LobbyIdTable();

/// The class the table gives an id, or "(not in the lobby table)", so a comparison shows the stray id.
const std::string& LobbyClassName(int32_t id);

/// One catalogue file's share of the table.
std::multimap<int32_t, std::string> LobbyIds(std::initializer_list<int32_t> ids);

}  // namespace dm::tests::protocol
