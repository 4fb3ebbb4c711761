// Every backend that decodes with libpng registers the PNG format when it
// starts; the tests that load pictures without a backend get it the same way.
#include <gtest/gtest.h>

#include "platform/png/pngimage.h"

namespace {

class PngFormatEnvironment : public testing::Environment {
 public:
  void SetUp() override { RegisterPngFormat(); }
};

[[maybe_unused]] testing::Environment* const PngFormat = testing::AddGlobalTestEnvironment(new PngFormatEnvironment);

}  // namespace
