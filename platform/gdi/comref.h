// A reference to a COM object that releases it on every way out.
#pragma once

#include <utility>

template <typename T>
class TComRef {
 public:
  TComRef() = default;
  ~TComRef() { Reset(); }
  TComRef(const TComRef& Other) : FObject(Other.FObject) {
    if (FObject) FObject->AddRef();
  }
  TComRef& operator=(TComRef Other) {
    std::swap(FObject, Other.FObject);
    return *this;
  }

  T* Get() const { return FObject; }
  T* operator->() const { return FObject; }
  explicit operator bool() const { return FObject != nullptr; }
  // For the out parameter of a call that hands over a new reference.
  T** Receive() {
    Reset();
    return &FObject;
  }
  void Reset() {
    if (FObject) FObject->Release();
    FObject = nullptr;
  }

 private:
  T* FObject = nullptr;
};
