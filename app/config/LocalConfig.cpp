#include "app/config/LocalConfig.h"

std::string LocalConfig::GetIP(ServerAddress)
{
    return "127.0.0.1";
}

int LocalConfig::GetPort(ServerAddress)
{
    return 8609;
}
