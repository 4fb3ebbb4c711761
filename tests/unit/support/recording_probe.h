// A windowless control for tests that fills itself with one colour and
// records what reaches it, in order: "enter" and "leave" as the pointer comes
// and goes, "down X,Y" for a press (" captured" added when the control then
// holds the mouse capture), "up X,Y", "click" ("click(captured)" were the
// capture still held) and "double-click".
#pragma once

#include <string>
#include <vector>

#include "platform/controls/capture.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/drawing/drawing.h"

class TRecordingProbe : public TGraphicControl {
 public:
  explicit TRecordingProbe(TComponent* AOwner, TColor Fill = clWhite) : TGraphicControl(AOwner), FFill(Fill) {}
  std::vector<std::string> Events;
  // The size automatic sizing asks for; none while ContentWidth is 0.
  int ContentWidth = 0;
  int ContentHeight = 0;

  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_MOUSEENTER && Message.LParam == 0) Events.push_back("enter");
    if (Message.Msg == CM_MOUSELEAVE && Message.LParam == 0) Events.push_back("leave");
    TGraphicControl::WndProc(Message);
  }

 protected:
  void Paint() override { draw::FillRect(Canvas()->Handle(), ClientRect(), FFill); }
  void Click() override {
    Events.push_back(GetCaptureControl() == this ? "click(captured)" : "click");
    TGraphicControl::Click();
  }
  void DblClick() override {
    Events.push_back("double-click");
    TGraphicControl::DblClick();
  }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    Events.push_back("down " + Where(X, Y) + (GetCaptureControl() == this ? " captured" : ""));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override { Events.push_back("up " + Where(X, Y)); }
  bool CanAutoSize(int& NewWidth, int& NewHeight) override {
    if (ContentWidth <= 0) return true;
    NewWidth = ContentWidth;
    NewHeight = ContentHeight;
    return true;
  }

 private:
  static std::string Where(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
  TColor FFill;
};
