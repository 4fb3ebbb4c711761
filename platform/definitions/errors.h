// The errors of reading and writing form definitions.
#pragma once

#include "platform/base/components.h"

// A definition that cannot be read; the message names the line and the
// property or class at fault.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// Components that cannot be written as a definition.
class EWriteError : public Exception {
 public:
  using Exception::Exception;
};
