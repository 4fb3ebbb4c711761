// The kit's tip edit: the tip state machine with its window text, fonts and
// password character, the points where the platform's events fire relative
// to hiding the tip, the frame colour and when the frame is repainted, the
// one-pixel non-client frame, and the digits-only style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/FSEdit.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/edit.h"
#include "platform/winapi/winapi.h"

namespace {

// The low byte of a TColor is red, then green, then blue: 13738062 is D1A04E in hexadecimal, so
// red is 4E (78), green A0 (160) and blue D1 (209).
constexpr TColor Normal = 13738062;  // RGB(78, 160, 209)
constexpr TColor Hover = 16770171;   // RGB(123, 228, 255)

// Turns a TColor into the pixel layout of the buffers, where red sits above blue, and makes it
// opaque. System colours are resolved to real ones first. Normal becomes FF4EA0D1.
std::uint32_t Pixel(TColor C) {
  C = ColorToRGB(C);
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(C)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}

class TProbeEdit : public TFsEdit {
 public:
  using TFsEdit::TFsEdit;
  struct TRedraw {
    TRect Area;
    Cardinal Flags;
  };
  std::vector<TRedraw> Redraws;
  // Records the call and then passes it on, so the headless window still counts the frame
  // invalidation. A null area is stored as four times -1, which keeps it apart from a real
  // rectangle, even an empty one.
  void RedrawNative(const TRect* Area, Cardinal Flags) override {
    Redraws.push_back(TRedraw{Area ? *Area : TRect{-1, -1, -1, -1}, Flags});
    TFsEdit::RedrawNative(Area, Flags);
  }
};

// What a handler saw of the field when it ran.
struct TSeen {
  std::string Event;
  bool ShowingTip;
  String WindowText;
};

struct TWatcher {
  TProbeEdit* Edit = nullptr;
  std::vector<TSeen> Seen;
  // Reads the edit while the event is being handled, which is what shows whether the tip went
  // before or after it. The window text is taken instead of Text, because Text reads as empty
  // while the tip shows.
  void Note(const char* Event) { Seen.push_back(TSeen{Event, Edit->ShowingTip(), Edit->GetWindowText()}); }
  void Enter(TObject*) { Note("enter"); }
  void Exit(TObject*) { Note("exit"); }
  void MouseEnter(TObject*) { Note("mouseenter"); }
  void MouseLeave(TObject*) { Note("mouseleave"); }
  void Change(TObject*) { Note("change"); }
  void Watch(TProbeEdit* E) {
    // Set before the handlers are attached, since each of them reads the edit through this
    // pointer.
    Edit = E;
    E->OnEnter = TNotifyEvent(this, &TWatcher::Enter);
    E->OnExit = TNotifyEvent(this, &TWatcher::Exit);
    E->OnMouseEnter = TNotifyEvent(this, &TWatcher::MouseEnter);
    E->OnMouseLeave = TNotifyEvent(this, &TWatcher::MouseLeave);
    E->OnChange = TNotifyEvent(this, &TWatcher::Change);
  }
};

class FsEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    F = new TForm(&App);
    F->SetBounds(0, 0, 300, 100);
    F->Font()->SetHeight(-20);  // the field keeps its own font regardless
    // The first field in tab order takes the focus when the form shows.
    Sink = new TEdit(F);
    Sink->SetParent(F);
    Sink->SetBounds(10, 60, 80, 20);
    E = new TProbeEdit(F);
    E->SetBounds(10, 10, 105, 20);
    E->SetParent(F);
    // Only the tip's words are set here. ShowTip stays off, and each test that wants the tip turns
    // it on itself.
    E->SetTip(u"Keyword");
    F->Show();
    // The native side is looked up after the form is shown, when the windows exist. The pointers
    // are kept for the whole test, so they rely on the windows not being made anew.
    N = Backend.EditOf(E->Handle());
    SinkN = Backend.EditOf(Sink->Handle());
    ASSERT_NE(N, nullptr);
    ASSERT_NE(SinkN, nullptr);
    // The tests count on the probe starting without the focus, as gaining the focus hides the tip.
    ASSERT_EQ(F->ActiveControl(), Sink);
  }
  // Coordinates count from the corner of the whole window, so 0,0 is a frame pixel and not the
  // start of the client area.
  std::uint32_t FrameAt(int X, int Y) { return N->PaintFrame().At(X, Y); }

  headless::THeadlessBackend& Backend = headless::Install();
  TApplication App;
  TForm* F = nullptr;
  TEdit* Sink = nullptr;
  TProbeEdit* E = nullptr;
  headless::THeadlessEdit* N = nullptr;
  headless::THeadlessEdit* SinkN = nullptr;
};

TEST_F(FsEdit, AFieldMadeInCodeShowsNoTip) {
  EXPECT_FALSE(E->ShowTip());
  EXPECT_EQ(E->BorderColor(), Normal);
  EXPECT_EQ(E->BorderColorHover(), Hover);
  EXPECT_FALSE(E->NumberOnly());
  EXPECT_TRUE(E->Ctl3D());
  EXPECT_FALSE(E->ParentCtl3D());
  EXPECT_EQ(E->TipFont()->Color(), clGrayText);
  EXPECT_EQ(E->Font()->Color(), clWindowText);
  // The qualified call reaches the base class's font, the one used for drawing, while the edit's
  // own Font is the one for text. With no tip showing the two hold the same data.
  EXPECT_EQ(E->TControl::Font()->Data(), E->Font()->Data());
  EXPECT_EQ(N->Font, E->Font()->Data());

  // Asking for the tip directly has no effect while ShowTip is off.
  E->SetShowingTip(true);
  EXPECT_FALSE(E->ShowingTip());
  EXPECT_TRUE(E->GetWindowText().empty());
  E->SetText(u"abc");
  E->SetText(u"");
  EXPECT_FALSE(E->ShowingTip());
  EXPECT_TRUE(N->Text.empty());
}

TEST_F(FsEdit, ShowsItsTipInGreyInPlaceOfTheText) {
  E->SetShowTip(true);
  EXPECT_TRUE(E->ShowingTip());
  EXPECT_EQ(N->Text, u"Keyword");
  EXPECT_EQ(E->GetWindowText(), u"Keyword");
  // The tip lives only in the window text. Text reports it as empty, so callers do not mistake the
  // tip for input.
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(ColorToRGB(N->Font.Color), RGB(109, 109, 109));

  E->SetText(u"shoes");
  EXPECT_FALSE(E->ShowingTip());
  EXPECT_EQ(N->Text, u"shoes");
  EXPECT_EQ(E->Text(), u"shoes");
  EXPECT_EQ(ColorToRGB(N->Font.Color), RGB(0, 0, 0));

  E->SetText(u"");
  // Emptying the text brings the tip back at once, without any change of focus or mouse position.
  EXPECT_TRUE(E->ShowingTip());
  EXPECT_EQ(N->Text, u"Keyword");
  E->SetText(u"");  // stays
  EXPECT_TRUE(E->ShowingTip());
}

TEST_F(FsEdit, ShowingTheTipReplacesTheTextAndHidingItLeavesTheFieldEmpty) {
  E->SetText(u"shoes");
  E->SetShowTip(true);
  EXPECT_FALSE(E->ShowingTip());  // the window text is not empty
  // The direct call shows the tip even over existing text, and that text is not kept: hiding the
  // tip afterwards leaves an empty field, not "shoes".
  E->SetShowingTip(true);
  EXPECT_EQ(N->Text, u"Keyword");
  E->SetShowingTip(false);
  EXPECT_EQ(N->Text, u"");
  EXPECT_EQ(E->Text(), u"");

  E->SetShowingTip(true);
  // Turning the feature off while the tip shows also hides the tip, so its words do not stay
  // behind as if they had been typed.
  E->SetShowTip(false);
  EXPECT_FALSE(E->ShowingTip());
  EXPECT_EQ(N->Text, u"");
}

TEST_F(FsEdit, PutsThePasswordCharacterAsideWhileTheTipShows) {
  E->SetPasswordChar(u'*');
  E->SetShowTip(true);
  // With the character still in force the tip would be drawn as a row of asterisks. Both the
  // property and the native window read 0 until text replaces the tip, and then '*' returns.
  EXPECT_EQ(E->PasswordChar(), 0);
  EXPECT_EQ(N->PasswordChar, 0);
  E->SetText(u"secret");
  EXPECT_EQ(E->PasswordChar(), u'*');
  EXPECT_EQ(N->PasswordChar, u'*');
}

TEST_F(FsEdit, WhileLoadingTheTipWaitsForLoaded) {
  auto* L = new TProbeEdit(F);
  // While loading, properties may arrive in any order, here ShowTip before the tip and after the
  // password character. The decision to show the tip is put off until Loaded, when all values are
  // known.
  L->BeginLoading();
  L->SetPasswordChar(u'*');
  L->SetShowTip(true);
  L->SetTip(u"Seller");
  EXPECT_FALSE(L->ShowingTip());
  EXPECT_TRUE(L->GetWindowText().empty());
  L->Loaded();
  EXPECT_TRUE(L->ShowingTip());
  EXPECT_EQ(L->GetWindowText(), u"Seller");
  EXPECT_EQ(L->PasswordChar(), 0);
  // The character read during loading was put aside when the tip appeared, and hiding the tip
  // restores it.
  L->SetShowingTip(false);
  EXPECT_EQ(L->PasswordChar(), u'*');

  auto* T = new TProbeEdit(F);
  T->BeginLoading();
  T->SetShowTip(true);
  // Text that arrives during loading wins: by the time of Loaded the field is not empty, so the
  // tip stays away.
  T->SetText(u"kept");
  T->Loaded();
  EXPECT_FALSE(T->ShowingTip());
  EXPECT_EQ(T->Text(), u"kept");
}

TEST_F(FsEdit, ANewTipShowsAtOnceOnlyWhileTheTipShows) {
  E->SetTip(u"Other");
  EXPECT_TRUE(N->Text.empty());
  E->SetShowTip(true);
  EXPECT_EQ(N->Text, u"Other");
  E->SetTip(u"Third");
  EXPECT_EQ(N->Text, u"Third");
  EXPECT_EQ(E->Tip(), u"Third");
}

TEST_F(FsEdit, EachFontReachesTheDrawingFontOnlyInItsOwnState) {
  E->SetShowTip(true);
  E->TipFont()->SetColor(clRed);
  EXPECT_EQ(N->Font.Color, clRed);
  // The tip is showing, so the new text colour must not reach the window yet.
  E->Font()->SetColor(clBlue);  // stored for later
  EXPECT_EQ(N->Font.Color, clRed);
  EXPECT_EQ(E->Font()->Color(), clBlue);  // Font is the text font, also now

  TFont Big;
  Big.SetHeight(-16);
  Big.SetColor(clNavy);
  E->SetFont(&Big);
  // The height of -16 is stored for the text as well, while the window keeps the tip font's height
  // until text is set.
  EXPECT_EQ(N->Font.Height, E->TipFont()->Height());
  E->SetText(u"x");
  EXPECT_EQ(N->Font.Color, clNavy);
  EXPECT_EQ(N->Font.Height, -16);

  E->SetTipFont(&Big);
  EXPECT_EQ(N->Font.Color, clNavy);
  // Both fonts were set from the same Big, yet turning the tip font green leaves the text navy.
  // Each property therefore keeps its own copy of the font's values.
  E->TipFont()->SetColor(clGreen);
  EXPECT_EQ(N->Font.Color, clNavy);
  E->SetText(u"");
  EXPECT_EQ(N->Font.Color, clGreen);
}

TEST_F(FsEdit, TheTipFlagChangesBeforeTheWindowText) {
  TWatcher Watch;
  Watch.Watch(E);
  E->SetShowTip(true);
  E->SetText(u"a");
  ASSERT_EQ(Watch.Seen.size(), 3u);  // tip shown, emptied, "a"
  // In both directions the flag is switched first, so a change handler can use ShowingTip to tell
  // whether the new window text is the tip or the user's.
  EXPECT_TRUE(Watch.Seen[0].ShowingTip);
  EXPECT_EQ(Watch.Seen[0].WindowText, u"Keyword");
  EXPECT_FALSE(Watch.Seen[1].ShowingTip);
  EXPECT_EQ(Watch.Seen[1].WindowText, u"");
  EXPECT_EQ(Watch.Seen[2].WindowText, u"a");
}

// OnMouseEnter runs after the tip has gone; OnMouseLeave after it came back.
TEST_F(FsEdit, TheMouseHidesTheTipBeforeOnMouseEnterAndShowsItBeforeOnMouseLeave) {
  E->SetShowTip(true);
  TWatcher Watch;
  Watch.Watch(E);
  N->MouseEnter();
  N->MouseLeave();
  std::vector<std::pair<std::string, bool>> Order;
  // Hiding and showing the tip alters the window text and so raises change events too. They are
  // left out, as only the order around the mouse events matters here.
  for (const TSeen& S : Watch.Seen)
    if (S.Event != "change") Order.emplace_back(S.Event, S.ShowingTip);
  EXPECT_EQ(Order, (std::vector<std::pair<std::string, bool>>{{"mouseenter", false}, {"mouseleave", true}}));
  EXPECT_EQ(N->Text, u"Keyword");

  // Leaving shows the tip also while the field has the focus; leaving a
  // field with text does not.
  N->UserFocus();
  N->MouseEnter();
  N->MouseLeave();
  EXPECT_TRUE(E->ShowingTip());
  E->SetText(u"kept");
  N->MouseEnter();
  N->MouseLeave();
  EXPECT_EQ(E->Text(), u"kept");
}

// OnEnter runs before the tip goes; OnExit before it comes back.
TEST_F(FsEdit, TheFocusHidesTheTipAfterOnEnterAndShowsItAfterOnExit) {
  E->SetShowTip(true);
  TWatcher Watch;
  Watch.Watch(E);
  N->UserFocus();
  EXPECT_FALSE(E->ShowingTip());
  SinkN->UserFocus();
  EXPECT_TRUE(E->ShowingTip());
  std::vector<std::pair<std::string, bool>> Order;
  for (const TSeen& S : Watch.Seen)
    if (S.Event != "change") Order.emplace_back(S.Event, S.ShowingTip);
  // The flag is the state found by each handler: still true on entering, still false on leaving.
  // This is the reverse of the mouse events, where the tip has already switched.
  EXPECT_EQ(Order, (std::vector<std::pair<std::string, bool>>{{"enter", true}, {"exit", false}}));

  // A field that shows its tip, left again: the window text is the tip, so
  // nothing changes.
  E->SetShowingTip(true);
  N->UserFocus();
  // The focus has just hidden the tip, so it is forced back to get a focused field whose window
  // text is the tip.
  E->SetShowingTip(true);
  SinkN->UserFocus();
  EXPECT_TRUE(E->ShowingTip());
  EXPECT_EQ(N->Text, u"Keyword");
}

struct FrameStep {
  const char* Action;
  TColor Colour;
  // A running total, so a step that must not repaint repeats the number of the step before.
  int Repaints;  // frame repaints so far
};

// Hover colour while the mouse is over the field or it has the focus; the
// frame is repainted only when the colour in use changes.
TEST_F(FsEdit, TheFrameFollowsHoverAndFocusAndRepaintsOnlyOnAChange) {
  // Hover and focus are separate reasons for the hover colour, and losing one keeps it while the
  // other holds. The first round ends the hover before the focus, the second the focus before the
  // hover, so each reason is seen holding the colour alone.
  const std::vector<FrameStep> Steps = {
      {"start", Normal, 0}, {"mouse in", Hover, 1}, {"focus", Hover, 1}, {"mouse out", Hover, 1},  {"blur", Normal, 2},
      {"focus", Hover, 3},  {"mouse in", Hover, 3}, {"blur", Hover, 3},  {"mouse out", Normal, 4},
  };
  for (const FrameStep& Step : Steps) {
    const std::string A = Step.Action;
    if (A == "mouse in") N->MouseEnter();
    if (A == "mouse out") N->MouseLeave();
    if (A == "focus") N->UserFocus();
    if (A == "blur") SinkN->UserFocus();
    EXPECT_EQ(N->FrameInvalidations, Step.Repaints) << A;
    const TPixelBuffer& Frame = N->PaintFrame();
    EXPECT_EQ(Frame.At(0, 0), Pixel(Step.Colour)) << A;
    // The field is 105 x 20, so this is the corner opposite to 0,0.
    EXPECT_EQ(Frame.At(104, 19), Pixel(Step.Colour)) << A;
  }
  // One call for each change of colour: mouse in, blur, focus, and the last mouse out.
  ASSERT_EQ(E->Redraws.size(), 4u);
  for (const auto& R : E->Redraws) {
    EXPECT_EQ(R.Area, E->ClientRect());
    EXPECT_EQ(R.Flags, RDW_FRAME | RDW_INVALIDATE);
  }
}

TEST_F(FsEdit, ANewFrameColourWaitsForTheNextSwitch) {
  E->SetBorderColor(clRed);
  EXPECT_EQ(N->FrameInvalidations, 0);
  EXPECT_EQ(FrameAt(0, 0), Pixel(Normal));  // still the colour in use
  // Entering and leaving switches to the hover colour and back, and the switch back is what picks
  // up the new red.
  N->MouseEnter();
  N->MouseLeave();
  EXPECT_EQ(FrameAt(0, 0), Pixel(clRed));

  N->MouseEnter();
  E->SetBorderColorHover(clBlue);
  // Already hovering, the frame keeps the old hover colour until the mouse has left and entered
  // again.
  EXPECT_EQ(FrameAt(0, 0), Pixel(Hover));
  N->MouseLeave();
  N->MouseEnter();
  EXPECT_EQ(FrameAt(0, 0), Pixel(clBlue));
}

TEST_F(FsEdit, TheClientAreaIsTheWindowLessOnePixelEachSide) {
  TRect R = Rect(10, 20, 110, 41);
  // With a zero first parameter the message points to a single rectangle, which is changed in
  // place from window bounds to client bounds. Each edge moves in by one: 10,20,110,41 becomes
  // 11,21,109,40.
  EXPECT_EQ(E->Perform(WM_NCCALCSIZE, 0, reinterpret_cast<std::intptr_t>(&R)), 0);
  EXPECT_EQ(R, Rect(11, 21, 109, 40));
  // 105 x 20 less one pixel on each side leaves 103 x 18.
  EXPECT_EQ(E->ClientRect(), Rect(0, 0, 103, 18));
  EXPECT_EQ(N->Insets, Rect(1, 1, 1, 1));
}

TEST_F(FsEdit, PaintsAOnePixelFrameAndGivesItsContextBack) {
  const TPixelBuffer& Frame = N->PaintFrame();
  for (int X = 0; X < 105; ++X) {
    EXPECT_EQ(Frame.At(X, 0), Pixel(Normal)) << X;
    EXPECT_EQ(Frame.At(X, 19), Pixel(Normal)) << X;
  }
  for (int Y = 0; Y < 20; ++Y) {
    EXPECT_EQ(Frame.At(0, Y), Pixel(Normal)) << Y;
    EXPECT_EQ(Frame.At(104, Y), Pixel(Normal)) << Y;
  }
  // The first and last pixels inside the frame stay at zero, which shows that only the border is
  // drawn and the interior is not filled.
  EXPECT_EQ(Frame.At(1, 1), 0u);
  EXPECT_EQ(Frame.At(103, 18), 0u);
  EXPECT_EQ(N->OpenWindowDCs, 0);
  // A region value of 1 asks for the whole frame. The count of open window contexts must be back
  // at zero after the paint, as each one taken has to be released.
  EXPECT_EQ(E->Perform(WM_NCPAINT, 1, 0), 0);
  EXPECT_EQ(N->OpenWindowDCs, 0);
}

TEST_F(FsEdit, NumberOnlyWorksOnALiveWindow) {
  E->SetNumberOnly(true);
  // The style is changed on the window that already exists. N, looked up in SetUp, is used after
  // both switches and would no longer match if the window were made again.
  EXPECT_NE(GetWindowLongW(E->Handle(), GWL_STYLE) & ES_NUMBER, 0u);
  EXPECT_TRUE(N->NumberOnly);
  N->Type(u"a1b2");
  EXPECT_EQ(E->Text(), u"12");
  E->SetNumberOnly(false);
  EXPECT_EQ(GetWindowLongW(E->Handle(), GWL_STYLE) & ES_NUMBER, 0u);
  EXPECT_FALSE(N->NumberOnly);
  N->Type(u"c");
  // Dropping the style affects only later typing: the digits stay and the letter is now accepted.
  EXPECT_EQ(E->Text(), u"12c");
}

TEST_F(FsEdit, AWindowMadeLaterTakesNumberOnlyFromItsParameters) {
  auto* Later = new TProbeEdit(F);
  Later->SetNumberOnly(true);
  // Without a parent there is no window whose style could be changed, so the setting has to wait
  // in the control and be applied when the window is created.
  EXPECT_FALSE(Later->HandleAllocated());
  Later->SetParent(F);
  ASSERT_TRUE(Later->HandleAllocated());
  EXPECT_NE(GetWindowLongW(Later->Handle(), GWL_STYLE) & ES_NUMBER, 0u);
  EXPECT_TRUE(Backend.EditOf(Later->Handle())->NumberOnly);
}

// Without a window there is no frame to repaint, and none is made for it;
// the colour in use still follows, and a window made later paints it.
TEST_F(FsEdit, HoverWithoutAWindowOnlyRecordsTheColour) {
  auto* Later = new TProbeEdit(F);
  Later->SetBounds(150, 10, 50, 20);
  Later->Perform(CM_MOUSEENTER, 0, 0);
  // HandleAllocated only asks, whereas reading Handle could itself create the window whose absence
  // is being checked.
  EXPECT_FALSE(Later->HandleAllocated());
  EXPECT_TRUE(Later->Redraws.empty());
  // Joining the visible form creates the window, and its first frame already has the hover colour
  // recorded before it existed.
  Later->SetParent(F);
  EXPECT_EQ(Backend.EditOf(Later->Handle())->PaintFrame().At(0, 0), Pixel(Hover));
}

}  // namespace
