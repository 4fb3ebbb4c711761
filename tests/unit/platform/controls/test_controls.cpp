// Controls on the headless backend: layout, hit order, mouse routing, focus,
// automatic sizing, painting and message dispatch.
#include <gtest/gtest.h>

#include "platform/controls/capture.h"
#include "platform/controls/stdctrls.h"
#include "platform_fixture.h"
#include "recording_probe.h"

namespace {

// Builds the recording probes that most tests here place on the form, then drives them through the
// headless window and native edits and compares bounds, event logs or pixels. The probe is owned
// by the form and also parented to it, so tests needn't free it. L, T, W and H are a position and
// a size, while the Rect values in the checks are left, top, right and bottom. Mouse positions go
// in as form coordinates, and the probes log them relative to their own corner.
TRecordingProbe* MakeProbe(TForm* Form, int L, int T, int W, int H, TColor Fill = clWhite) {
  auto* P = new TRecordingProbe(Form, Fill);
  P->SetBounds(L, T, W, H);
  P->SetParent(Form);
  return P;
}

class ControlsTest : public PlatformTest {};

}  // namespace

TEST_F(ControlsTest, AlignedControlsShareTheClientAreaWithMargins) {
  Form->SetClientSize(381, 179);
  auto* Bottom = MakeProbe(Form, 0, 157, 381, 22);
  auto* Top = MakeProbe(Form, 0, 0, 381, 31);
  // These bounds lie outside the form on purpose: alClient must replace them entirely.
  auto* Client = MakeProbe(Form, 369, 200, 300, 150);
  Bottom->SetAlign(alBottom);
  Top->SetAlign(alTop);
  Client->SetAlignWithMargins(true);
  Client->Margins()->SetBounds(1, 0, 1, 0);
  Client->SetAlign(alClient);
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 381, 31));
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 157, 381, 179));
  // What the bars leave is 0,31 to 381,157; the side margins of 1 take that to 1,31 to 380,157.
  EXPECT_EQ(Client->BoundsRect(), Rect(1, 31, 380, 157));

  Form->SetClientSize(980, 820);
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 980, 31));
  // The bar keeps its height of 22 and moves to the new lower edge: 820 - 22 = 798.
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 798, 980, 820));
  EXPECT_EQ(Client->BoundsRect(), Rect(1, 31, 979, 798));

  Bottom->Hide();
  // A hidden control gives up its space, so the client control reaches down to 820.
  EXPECT_EQ(Client->BoundsRect(), Rect(1, 31, 979, 820));
}

TEST_F(ControlsTest, AnchorsKeepDistancesWhenTheParentGrows) {
  struct Case {
    const char* Name;
    TAnchors Anchors;
    TRect Expected;
  };
  // The parent grows by 600 by 300. An edge anchored right or bottom moves by the full amount, so
  // left 10 becomes 610 and top 20 becomes 320. With both sides anchored the control stretches:
  // right 40 becomes 640. With no anchors it moves by half the growth, to 310 and 170.
  const Case Cases[] = {
      {"left top", {akLeft, akTop}, Rect(10, 20, 40, 30)},
      {"top right", {akTop, akRight}, Rect(610, 20, 640, 30)},
      {"left bottom", {akLeft, akBottom}, Rect(10, 320, 40, 330)},
      {"right bottom", {akRight, akBottom}, Rect(610, 320, 640, 330)},
      {"all four", {akLeft, akTop, akRight, akBottom}, Rect(10, 20, 640, 330)},
      {"none", {}, Rect(310, 170, 340, 180)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The probe must be placed at the first size, since the anchors measure their distances from
    // there.
    Form->SetClientSize(200, 100);
    auto* P = MakeProbe(Form, 10, 20, 30, 10);
    P->SetAnchors(C.Anchors);
    Form->SetClientSize(800, 400);
    EXPECT_EQ(P->BoundsRect(), C.Expected);
    Form->SetClientSize(200, 100);
    EXPECT_EQ(P->BoundsRect(), Rect(10, 20, 40, 30)) << "back to the first size";
    TComponent::Free(P);
  }
}

TEST_F(ControlsTest, ControlAtPosFindsTheTopmostVisibleControl) {
  // In the calls below the second argument lets disabled controls count, and the optional third
  // lets windowed ones count.
  auto* Below = MakeProbe(Form, 0, 0, 100, 100);
  auto* Above = MakeProbe(Form, 50, 50, 100, 50);
  auto* Edit = new TEdit(Form);
  Edit->SetBounds(0, 60, 40, 20);
  Edit->SetParent(Form);

  EXPECT_EQ(Form->ControlAtPos(Point(10, 10), false), Below);
  EXPECT_EQ(Form->ControlAtPos(Point(60, 60), false), Above) << "the later one lies on top";
  // Above runs from 50,50 to 150,100, so 149,99 is its last point and x = 150 is already outside.
  EXPECT_EQ(Form->ControlAtPos(Point(149, 99), false), Above) << "right and bottom are exclusive";
  EXPECT_EQ(Form->ControlAtPos(Point(150, 60), false), nullptr);
  EXPECT_EQ(Form->ControlAtPos(Point(10, 65), false), Below) << "windowed controls are skipped";
  EXPECT_EQ(Form->ControlAtPos(Point(10, 65), false, true), Edit);

  Above->SetEnabled(false);
  EXPECT_EQ(Form->ControlAtPos(Point(60, 60), false), Below);
  EXPECT_EQ(Form->ControlAtPos(Point(60, 60), true), Above) << "disabled ones count when allowed";
  Above->Hide();
  EXPECT_EQ(Form->ControlAtPos(Point(60, 60), true), Below) << "hidden ones never count";
}

TEST_F(ControlsTest, PerformReachesTheControlsHandlersAndReturnsTheResult) {
  auto* P = MakeProbe(Form, 0, 0, 10, 10);
  EXPECT_EQ(P->Perform(CM_HITTEST, 0, 0), HTCLIENT);
  EXPECT_EQ(Form->Perform(WM_NCHITTEST, 0, MakeLParam(-3, 5)), HTCLIENT);
  // The coordinates are packed into 16-bit halves; read as unsigned, the -2 would come out as
  // 65534.
  P->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(-2, 7));
  EXPECT_EQ(P->Events.back(), "down -2,7 captured") << "coordinates are signed 16-bit";
}

TEST_F(ControlsTest, MouseEntersLeavesCapturesAndClicksBeforeMouseUp) {
  auto* A = MakeProbe(Form, 10, 10, 50, 20);
  auto* B = MakeProbe(Form, 100, 10, 50, 20);
  ShowForm();

  Window->MouseMove(20, 15);
  Window->MouseMove(110, 15);
  EXPECT_EQ(A->Events, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(B->Events, (std::vector<std::string>{"enter"}));

  // Pressed on A, dragged off over B and released there: A keeps the capture,
  // gets the release and no click; only A hears of the pointer coming and going.
  A->Events.clear();
  // The pointer still rests on B when the logs are cleared, so B's one later event is the leave
  // caused by moving back to A.
  B->Events.clear();
  Window->MouseMove(20, 15);
  Window->MouseDown(20, 15);
  EXPECT_EQ(GetCaptureControl(), A);
  Window->MouseMove(110, 15, {ssLeft});
  Window->MouseUp(110, 15);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // The release at 110,15 is reported relative to A at 10,10, hence 100,5, although it happened
  // over B.
  EXPECT_EQ(A->Events, (std::vector<std::string>{"enter", "down 10,5 captured", "leave", "up 100,5"}));
  EXPECT_EQ(B->Events, (std::vector<std::string>{"leave"}));

  // A press and release over the control clicks it; the capture ends first.
  A->Events.clear();
  Window->MouseMove(30, 12);
  Window->MouseDown(30, 12);
  Window->MouseUp(31, 12);
  EXPECT_EQ(A->Events, (std::vector<std::string>{"enter", "down 20,2 captured", "click", "up 21,2"}));

  Window->MouseLeave();
  EXPECT_EQ(A->Events.back(), "leave");
}

TEST_F(ControlsTest, ADoubleClickClicksOnceThenDoubleClicks) {
  auto* A = MakeProbe(Form, 10, 10, 50, 20);
  ShowForm();
  Window->DoubleClick(20, 15);
  // The second press reports the double-click ahead of its own down, and its release gives no
  // second click.
  EXPECT_EQ(A->Events, (std::vector<std::string>{"enter", "down 10,5 captured", "click", "up 10,5", "double-click",
                                                 "down 10,5 captured", "up 10,5"}));
}

TEST_F(ControlsTest, RightButtonNeitherCapturesNorClicks) {
  auto* A = MakeProbe(Form, 10, 10, 50, 20);
  ShowForm();
  Window->Click(20, 15, mbRight);
  // Without the word "captured" and with no click between down and up, unlike the left button.
  EXPECT_EQ(A->Events, (std::vector<std::string>{"enter", "down 10,5", "up 10,5"}));
}

TEST_F(ControlsTest, AutoSizeAppliesTheContentSizeButNotWhileLoading) {
  auto* P = MakeProbe(Form, 5, 5, 10, 10);
  P->ContentWidth = 60;
  P->ContentHeight = 20;
  P->BeginLoading();
  P->SetAutoSize(true);
  // The content size of 60 by 20 is held back while loading, so the probe keeps its 10 by 10.
  EXPECT_EQ(P->BoundsRect(), Rect(5, 5, 15, 15));
  P->Loaded();
  // Switching automatic sizing off and on again applies the content size: 5 + 60 = 65 and 5 + 20 =
  // 25.
  P->SetAutoSize(false);
  P->SetAutoSize(true);
  EXPECT_EQ(P->BoundsRect(), Rect(5, 5, 65, 25));
  P->SetAlign(alTop);
  EXPECT_EQ(P->Height(), 20);
  EXPECT_EQ(P->Width(), Form->ClientWidth()) << "a top-aligned control keeps the full width";
}

TEST_F(ControlsTest, FocusMovesFromControlToControlWithExitBeforeEnter) {
  std::vector<std::string> Log;
  // Derives from TObject so that its methods can be bound as notify events. The casts to
  // TComponent hold because the senders are the edits made below.
  struct TFocusLog : public TObject {
    std::vector<std::string>* Out;
    void Enter(TObject* S) { Out->push_back("enter " + ToUtf8(static_cast<TComponent*>(S)->Name())); }
    void Exit(TObject* S) { Out->push_back("exit " + ToUtf8(static_cast<TComponent*>(S)->Name())); }
  } Listener;
  Listener.Out = &Log;
  auto MakeEdit = [&](const char16_t* Name, int Left) {
    auto* E = new TEdit(Form);
    E->SetName(Name);
    E->SetBounds(Left, 10, 50, 20);
    E->SetParent(Form);
    E->OnEnter = TNotifyEvent(&Listener, &TFocusLog::Enter);
    E->OnExit = TNotifyEvent(&Listener, &TFocusLog::Exit);
    return E;
  };
  auto* First = MakeEdit(u"first", 0);
  auto* Second = MakeEdit(u"second", 60);
  // Puts the edit created last at the front of the tab order, so the order of creation can't
  // explain the results.
  Second->SetTabOrder(0);
  EXPECT_FALSE(Backend.EditOf(First->Handle())->Visible) << "nothing shows before the form does";
  ShowForm();
  EXPECT_TRUE(Backend.EditOf(First->Handle())->Visible);
  EXPECT_EQ(Form->ActiveControl(), Second) << "showing focuses the first in tab order";
  EXPECT_TRUE(Second->Focused());

  First->SetFocus();
  EXPECT_EQ(Log, (std::vector<std::string>{"enter second", "exit second", "enter first"}));
  EXPECT_TRUE(Backend.EditOf(First->Handle())->HasFocus());

  // Focus taken on the native side must bring the form's ActiveControl along, not just the
  // reverse.
  Backend.EditOf(Second->Handle())->UserFocus();
  EXPECT_EQ(Form->ActiveControl(), Second);
  EXPECT_EQ(Log.back(), "enter second");

  // Tab follows the tab order, not the creation order, and wraps round.
  Backend.EditOf(Second->Handle())->PressKey(VK_TAB, u'\t');
  EXPECT_EQ(Form->ActiveControl(), First);
  Backend.EditOf(First->Handle())->PressKey(VK_TAB, u'\t');
  EXPECT_EQ(Form->ActiveControl(), Second);
  // With only two edits, going back from Second also ends on First.
  Backend.EditOf(Second->Handle())->PressKey(VK_TAB, u'\t', {ssShift});
  EXPECT_EQ(Form->ActiveControl(), First);
  EXPECT_EQ(Backend.EditOf(First->Handle())->Text, u"") << "the Tab character is not typed";

  Second->Hide();
  Backend.EditOf(First->Handle())->PressKey(VK_TAB, u'\t');
  EXPECT_EQ(Form->ActiveControl(), First) << "a hidden control is skipped";
  // A hidden control can't take the focus, and asking for it raises an exception rather than being
  // ignored.
  EXPECT_THROW(Second->SetFocus(), EInvalidOperation);
}

TEST_F(ControlsTest, WindowlessControlsPaintInCreationOrderWithinTheirBounds) {
  Form->SetColor(RGB(10, 20, 30));
  MakeProbe(Form, 10, 10, 40, 40, RGB(255, 0, 0));
  MakeProbe(Form, 30, 30, 40, 40, RGB(0, 0, 255));
  // Would cover the point 2,2 with green, so finding the form's colour there shows that hidden
  // controls aren't painted.
  auto* Hidden = MakeProbe(Form, 0, 0, 5, 5, RGB(0, 255, 0));
  Hidden->Hide();
  ShowForm();
  TPixelBuffer Pixels = Window->Render();
  EXPECT_EQ(PixelAt(Pixels, 2, 2), Opaque(10, 20, 30));
  EXPECT_EQ(PixelAt(Pixels, 15, 15), Opaque(255, 0, 0));
  EXPECT_EQ(PixelAt(Pixels, 35, 35), Opaque(0, 0, 255)) << "the later control paints over the earlier";
  // The blue probe spans 30 to 70 with the far edge excluded: 69,69 is its last pixel and 70,70
  // shows the form again.
  EXPECT_EQ(PixelAt(Pixels, 69, 69), Opaque(0, 0, 255));
  EXPECT_EQ(PixelAt(Pixels, 70, 70), Opaque(10, 20, 30));
}

TEST_F(ControlsTest, InvalidateDamagesOnlyTheControlsBounds) {
  auto* P = MakeProbe(Form, 10, 20, 30, 5);
  ShowForm();
  // Uses up the damage left from showing the form, so that only the Invalidate below is measured.
  Window->Render();
  P->Invalidate();
  EXPECT_EQ(Window->PaintDamage(), Rect(10, 20, 40, 25));
  // Reading the damage also clears it, so the second call finds nothing.
  EXPECT_TRUE(Window->PaintDamage().IsEmpty());
}

TEST_F(ControlsTest, ParentFontReachesChildrenUntilTheyTakeTheirOwn) {
  auto* Label = new TLabel(Form);
  Label->SetParent(Form);
  Form->Font()->SetHeight(-14);
  EXPECT_EQ(Label->Font()->Height(), -14);
  // Changing the label's own font cuts its tie to the form's, so the later change to -12 no longer
  // reaches it.
  Label->Font()->SetHeight(-20);
  EXPECT_FALSE(Label->ParentFont());
  Form->Font()->SetHeight(-12);
  EXPECT_EQ(Label->Font()->Height(), -20);
}

TEST_F(ControlsTest, LabelSizesItselfToItsCaption) {
  auto* Label = new TLabel(Form);
  Label->SetParent(Form);
  Label->SetCaption(u"Torvane");
  int Short = Label->Width();
  Label->SetCaption(u"Torvane v1.1");
  EXPECT_GT(Label->Width(), Short);
  EXPECT_GT(Label->Height(), 0);
  // A doubled ampersand is drawn as one, so this shows three characters, while "a&b" below shows
  // only two.
  Label->SetCaption(u"a&&b");
  int Escaped = Label->Width();
  Label->SetCaption(u"a&b");
  EXPECT_LT(Label->Width(), Escaped) << "a single ampersand only marks the next character";
}
