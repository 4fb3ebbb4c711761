// Include-check fixture: an include down the stack, as it should be.
#pragma once
#include "platform/base/types.h"
