// The program's icon in every size it comes in, decoded for the window.
#pragma once

#include <vector>

#include "platform/drawing/drawing.h"

std::vector<TPixelBuffer> ProgramIcons();
