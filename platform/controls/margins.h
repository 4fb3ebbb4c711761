// Space kept around a control that is aligned with AlignWithMargins.
#pragma once

#include "platform/base/components.h"
#include "platform/base/events.h"

// The four margins, three pixels each unless set. Every real change fires
// OnChange, so that the control they belong to can lay itself out again.
class TMargins : public TPersistent {
 public:
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  void SetLeft(int Value) { Set(FLeft, Value); }
  void SetTop(int Value) { Set(FTop, Value); }
  void SetRight(int Value) { Set(FRight, Value); }
  void SetBottom(int Value) { Set(FBottom, Value); }
  void SetBounds(int ALeft, int ATop, int ARight, int ABottom);
  void Assign(TPersistent* Source) override;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 private:
  void Set(int& Field, int Value);
  void Changed();
  TNotifyEvent FOnChange;
  int FLeft = 3;
  int FTop = 3;
  int FRight = 3;
  int FBottom = 3;
};
