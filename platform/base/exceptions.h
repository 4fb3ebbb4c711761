// Exceptions: Exception carries its message as UTF-16; the subclasses name
// the kind of programming error that raised them.
#pragma once

#include <stdexcept>

#include "platform/base/strings.h"

class Exception : public std::runtime_error {
 public:
  explicit Exception(const String& Msg);
  const String& Message() const { return FMessage; }

 private:
  String FMessage;
};

// A value of one class that cannot be copied into another (Assign).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
// A method that a subclass was meant to supply was called on a base class.
class EAbstractError : public Exception {
 public:
  using Exception::Exception;
};
// An operation the object cannot carry out as things stand: focusing a
// hidden control, drawing without a context, registering a class twice.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Raises EAbstractError; the body of a method a subclass must supply.
[[noreturn]] void AbstractError();
