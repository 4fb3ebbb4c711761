// Include-check fixture: an include up the stack that closes no circle
// (canvas.h does not include this header back), which
// tools/check_includes.py must report.
#pragma once
#include "platform/graphics/canvas.h"
