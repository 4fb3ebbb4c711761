// The Win32-style calls on the class layer's handles, on the headless
// backend: style words, rectangles, opening addresses and brushes.
#include <gtest/gtest.h>

#include "platform/controls/stdctrls.h"
#include "platform/headless/edit.h"
#include "platform/winapi/winapi.h"
#include "probe_form.h"

namespace {

// One test makes these calls in turn and checks their return values and, where a call reaches the
// headless backend, the state recorded there; the fixture's form and its edit supply the window
// handles.
class WinApiTest : public ProbeFormTest {};

}  // namespace

TEST_F(WinApiTest, Win32StyleCallsWorkOnTheClassLayersHandles) {
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Shown();
  HWND H = Edit->Handle();
  Cardinal Style = GetWindowLongW(H, GWL_STYLE);
  // The setter returns the word it replaced, so the result equals the style read before ES_NUMBER
  // was added.
  EXPECT_EQ(SetWindowLongW(H, GWL_STYLE, Style | ES_NUMBER), Style);
  EXPECT_TRUE(Backend.EditOf(H)->NumberOnly);
  SetWindowLongW(H, GWL_STYLE, Style);
  EXPECT_FALSE(Backend.EditOf(H)->NumberOnly);

  Cardinal ClassStyle = GetClassLongW(Form->Handle(), GCL_STYLE);
  EXPECT_EQ(SetClassLongW(Form->Handle(), GCL_STYLE, ClassStyle), ClassStyle);

  TRect R = Rect(0, 0, 10, 10);
  EXPECT_TRUE(PtInRect(&R, Point(0, 9)));
  // The right edge is outside: x = 10 fails in 0 to 10, while y = 9 above is still inside.
  EXPECT_FALSE(PtInRect(&R, Point(10, 5)));
  TRect Inverted = Rect(10, 10, 0, 0);
  EXPECT_FALSE(PtInRect(&Inverted, Point(5, 5)));

  // ShellExecuteW reports success as a value above 32.
  EXPECT_GT(ShellExecuteW(nullptr, u"open", u"https://torvane.example", nullptr, nullptr, SW_SHOW), 32);
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{u"https://torvane.example"}));
  Backend.OpenUriSucceeds = false;
  EXPECT_LE(ShellExecuteW(nullptr, u"open", u"https://torvane.example", nullptr, nullptr, SW_SHOW), 32);
  EXPECT_EQ(ShellExecuteW(nullptr, u"runas", u"/bin/sh", nullptr, nullptr, SW_SHOW), 0) << "only opening is offered";

  HBRUSH Brush = CreateSolidBrush(clPurple);
  EXPECT_TRUE(DeleteObject(Brush));
  EXPECT_FALSE(DeleteObject(Brush)) << "a brush is deleted once";
}
