#pragma once

// The test key pair moved to the session peer, which both loopback servers share.
#include "tests/peers/session/RsaTestKey.h"
