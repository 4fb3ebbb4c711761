// Whether the tests run under Wine rather than on Windows: Wine stands in
// for Windows' own fonts with faces of its own, which measure and ink
// otherwise, so a test of Windows' text rendering holds on Windows only.
#pragma once

bool UnderWine();
