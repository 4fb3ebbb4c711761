// The program once its backend is in place: builds the main window and runs
// the message loop until the window is closed.
#pragma once

// Returns the process's exit status.
int RunProgram();
