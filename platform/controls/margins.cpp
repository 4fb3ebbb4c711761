/*
 * Stores four margins and notifies the owner through FOnChange: single setters skip an equal
 * value, while SetBounds, and Assign through it, write all four and notify once, even if nothing
 * differed.
 */
#include "platform/controls/margins.h"

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  Changed();
}

void TMargins::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TMargins*>(Source)) {
    SetBounds(Other->FLeft, Other->FTop, Other->FRight, Other->FBottom);
    return;
  }
  TPersistent::Assign(Source);
}

void TMargins::Set(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TMargins::Changed() {
  if (FOnChange) FOnChange(this);
}
