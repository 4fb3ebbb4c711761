// How a program settles its site address at start-up, before the main window
// is built. Each program links one choice: the shipped torvane keeps the
// address it was built with (app/site_fixed.cpp); the copy the end-to-end tests
// run takes it from its environment (app/site_from_environment.cpp), so each
// test run can point it at a page server on a port of its own.
#pragma once

#include <string>

// Settles the site for this run. Returns an empty string, or what is wrong
// when no site can be settled; the program must not start then.
std::string ChooseSiteAddress();
