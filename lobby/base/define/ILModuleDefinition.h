#pragma once

#include "generated/lobby/enums/ILDefineKinds.h"
