// The entry points a backend hands native input through, on the headless
// backend: the keystroke rule (what a handler consumes), what a press means
// by the form's hit test (drag, resize or client), the pointer's cursor and
// tip, and system commands and hit tests that the native side asks for.
#include <gtest/gtest.h>

#include "platform/controls/stdctrls.h"
#include "platform/inbound/inbound.h"
#include "platform_fixture.h"
#include "probe_form.h"

namespace {

// Feeds simulated native input to an edit or a form and checks the effect on both sides.
// KeystrokeTest lets handlers consume keys and characters and watches what is left of the edit's
// text. InboundTest has the probe form answer hit tests and system commands, then reads the drags,
// cursor, tooltip and state requests recorded by the headless window. Form->Hit must be set before
// the mouse call or hit test that reads it.
class KeystrokeTest : public PlatformEditTest {};

class InboundTest : public ProbeFormTest {};

}  // namespace

TEST_F(KeystrokeTest, ConsumedKeysAreNotActedOnButTheCharacterStillFollows) {
  Edit->OnKeyDown = TKeyEvent(this, &KeystrokeTest::ConsumeKey);
  Edit->OnKeyPress = TKeyPressEvent(this, &KeystrokeTest::ConsumeChar);
  Native->Type(u"abc");
  // The text is "abc" here. The first Backspace loses its key but its character 8 still arrives
  // and deletes the c; for the second, the character is consumed too and "ab" stays.
  ConsumedKey = VK_BACK;
  Native->PressKey(VK_BACK, 8);
  EXPECT_EQ(Edit->Text(), u"ab") << "the key-down handler consumed Backspace, not its character";
  EXPECT_EQ(Chars.back(), u'\b');
  ConsumedChar = u'\b';
  Native->PressKey(VK_BACK, 8);
  EXPECT_EQ(Edit->Text(), u"ab");
  // Delete is sent without a character, so consuming the key is enough to keep the text. Home
  // still moves the caret to 0, which is why the y typed below lands in front.
  ConsumedKey = VK_DELETE;
  Native->PressKey(VK_HOME);
  Native->PressKey(VK_DELETE);
  EXPECT_EQ(Edit->Text(), u"ab");
  ConsumedChar = u'x';
  Native->Type(u"xy");
  EXPECT_EQ(Edit->Text(), u"yab");
}

TEST_F(InboundTest, HitTestAnswersDecideBetweenDragResizeAndClient) {
  auto& W = Shown();
  Form->Hit = HTCAPTION;
  W.MouseDown(10, 10);
  ASSERT_EQ(W.Drags.size(), 1u);
  EXPECT_TRUE(W.Drags[0].Move);
  // The press is given in client coordinates, but the drag carries the screen point: the form's
  // corner plus 10 each way.
  EXPECT_EQ(W.Drags[0].Screen, Point(Form->Left() + 10, Form->Top() + 10));

  Form->Hit = HTBOTTOMRIGHT;
  W.MouseMove(380, 178);
  EXPECT_EQ(W.Cursor, crSizeNWSE);
  W.MouseDown(380, 178);
  ASSERT_EQ(W.Drags.size(), 2u);
  EXPECT_FALSE(W.Drags[1].Move);
  EXPECT_EQ(W.Drags[1].HitCode, HTBOTTOMRIGHT);

  Form->Hit = HTCLIENT;
  W.MouseMove(50, 50);
  EXPECT_EQ(W.Cursor, crDefault);
  W.MouseDown(50, 50, mbRight);
  EXPECT_EQ(W.Drags.size(), 2u) << "client presses are no drags";
}

TEST_F(InboundTest, ControlCursorAndHintShowOverIt) {
  auto* Link = new TLabel(Form);
  Link->SetParent(Form);
  Link->SetBounds(10, 10, 40, 14);
  Link->SetCaption(u"torvane.example");
  Link->SetCursor(crHandPoint);
  Link->SetHint(u"点击使用 更多工具");
  Link->SetShowHint(true);
  auto& W = Shown();
  W.MouseMove(15, 15);
  EXPECT_EQ(W.Cursor, crHandPoint);
  EXPECT_EQ(W.ToolTip, u"点击使用 更多工具");
  W.MouseMove(100, 100);
  EXPECT_EQ(W.Cursor, crDefault);
  EXPECT_EQ(W.ToolTip, u"");
}

TEST_F(InboundTest, NativeSystemCommandsReachTheFormBeforeTheWindowChanges) {
  auto& W = Shown();
  inbound::SystemCommand(Form->Handle(), SC_MAXIMIZE);
  EXPECT_EQ(Form->Commands, (std::vector<Cardinal>{SC_MAXIMIZE}));
  EXPECT_EQ(W.StateRequests, (std::vector<TWindowState>{wsMaximized}));
  EXPECT_EQ(W.State, wsMaximized);

  // A command the form swallows never reaches the window.
  Form->SwallowMinimize = true;
  inbound::SystemCommand(Form->Handle(), SC_MINIMIZE);
  EXPECT_EQ(Form->Commands.back(), SC_MINIMIZE);
  EXPECT_EQ(W.StateRequests, (std::vector<TWindowState>{wsMaximized}));
  EXPECT_EQ(W.State, wsMaximized);

  inbound::SystemCommand(Form->Handle(), SC_RESTORE);
  EXPECT_EQ(W.StateRequests.back(), wsNormal);
  EXPECT_EQ(Form->Width(), 381);
}

TEST_F(InboundTest, NativeHitTestPassesOnlyDragAndSizingAnswers) {
  Shown();
  struct Case {
    int FormAnswer;
    int Native;
  };
  // Caption and sizing codes come back unchanged, while HTNOWHERE and -1 both turn into HTCLIENT.
  const Case Cases[] = {
      {HTCAPTION, HTCAPTION}, {HTLEFT, HTLEFT}, {HTBOTTOMRIGHT, HTBOTTOMRIGHT}, {HTTOP, HTTOP}, {HTCLIENT, HTCLIENT},
      {HTNOWHERE, HTCLIENT},  {-1, HTCLIENT},
  };
  for (const Case& C : Cases) {
    Form->Hit = C.FormAnswer;
    // The negative x checks that a screen point left of the origin keeps its sign.
    EXPECT_EQ(inbound::HitTest(Form->Handle(), Point(-40, 1000)), C.Native) << C.FormAnswer;
    EXPECT_EQ(Form->HitPoint, Point(-40, 1000)) << "the form gets the screen point";
  }
}
