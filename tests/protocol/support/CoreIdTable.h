#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace dm::tests::protocol
{

/// Every id the core factory makes, with the class it makes: part of the wire format.
const std::map<int32_t, std::string>& CoreIdTable();

}  // namespace dm::tests::protocol
