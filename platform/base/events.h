// Method closures: an object and one of its methods, called together. Two
// closures are equal when both the object and the method are the same, so a
// list of listeners can find and remove an entry.
#pragma once

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/base/types.h"

class TObject;

template <typename Signature>
class TMethod;

template <typename... Args>
class TMethod<void(Args...)> {
 public:
  TMethod() = default;

  // Object may be of a class derived from the method's; the closure keeps the
  // object as the method's class sees it.
  template <typename O, typename C>
  TMethod(O* Object, void (C::*Method)(Args...)) : FData(static_cast<C*>(Object)) {
    static_assert(std::is_base_of_v<C, O>, "the object must have the method");
    static_assert(sizeof(Method) <= sizeof(FCode), "method pointer too large");
    std::memcpy(FCode.data(), &Method, sizeof(Method));
    FInvoke = &Invoke<C>;
  }

  explicit operator bool() const { return FInvoke != nullptr; }

  void operator()(Args... A) const {
    if (FInvoke) FInvoke(FData, FCode, std::forward<Args>(A)...);
  }

  // The object the closure calls, or null when unassigned.
  void* Data() const { return FData; }

  friend bool operator==(const TMethod& L, const TMethod& R) {
    return L.FData == R.FData && L.FInvoke == R.FInvoke && L.FCode == R.FCode;
  }

 private:
  using Code = std::array<unsigned char, 2 * sizeof(void*)>;
  using Invoker = void (*)(void*, const Code&, Args...);

  template <typename C>
  static void Invoke(void* Object, const Code& Stored, Args... A) {
    void (C::*Method)(Args...);
    std::memcpy(&Method, Stored.data(), sizeof(Method));
    (static_cast<C*>(Object)->*Method)(std::forward<Args>(A)...);
  }

  void* FData = nullptr;
  Code FCode{};
  Invoker FInvoke = nullptr;
};

using TNotifyEvent = TMethod<void(TObject* Sender)>;
using TKeyEvent = TMethod<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TMethod<void(TObject* Sender, char16_t& Key)>;
using TMouseEvent = TMethod<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TMethod<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
