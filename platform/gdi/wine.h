// Whether the program runs under Wine rather than on Windows. Wine stands in
// for parts of Windows with its own (the window manager's order of events,
// the system's fonts), and the few places that must know ask here.
#pragma once

bool UnderWine();
