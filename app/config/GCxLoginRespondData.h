#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One analytics property the server sent with the log-in answer.
struct SubSensorsPropertieData
{
    std::string propertieTag;
    std::string value;
};

/// The client's copy of the game server's log-in answer, kept while the player stays logged in.
/// roleToken is a secret: never log or show it.
struct GCxLoginRespondData
{
    std::int64_t accountID = 0;
    std::int64_t roleID = 0;
    std::string roleName;
    std::int64_t deviceID = 0;
    std::string roleToken;
    bool isCreate = false;
    std::string language;
    std::vector<SubSensorsPropertieData> properties;
    std::string distinctId;
};
