// Whole-image comparisons for pixel tests. When two images differ, the
// actual, the expected and a difference image are written as PNG files to the
// test-artifacts folder beside the build, named after the test, so that a
// failure can be looked at instead of guessed from a coordinate.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/drawing/drawing.h"

// Whether Actual has Expected's size and every channel of every pixel within
// Tolerance of it. On failure the message names how many pixels differ, the
// first of them, and where the three images were written:
// <folder>/<suite>.<test>-<Label>-{actual,expected,diff}.png. In the
// difference image a differing pixel is red and an equal one a pale copy of
// the expected; where only one image has pixels it is magenta.
testing::AssertionResult SameImage(const TPixelBuffer& Actual, const TPixelBuffer& Expected, const std::string& Label,
                                   int Tolerance = 0);

// Where the images of failed comparisons go: $TORVANE_TEST_ARTIFACTS when
// set, else the build's test-artifacts folder.
std::filesystem::path TestArtifactsFolder();
