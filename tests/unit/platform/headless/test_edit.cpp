// The headless edit behaves like a native single-line edit, with the key
// handlers in between.
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

// Drives a TEdit through its headless native counterpart. Keys, typed characters, pastes and
// compositions enter through Native, and the resulting text and selection are read back from Edit.
// Handlers attached to Edit see the input on its way. The last test builds an edit of its own and
// follows its state into the native edit made for it.
class EditTest : public PlatformEditTest {};

}  // namespace

TEST_F(EditTest, TypingEditingAndSelectionCountUtf16Units) {
  Native->Type(u"red shoes");
  EXPECT_EQ(Edit->Text(), u"red shoes");
  Native->PressKey(VK_HOME);
  Native->PressKey(VK_RIGHT, 0, {ssShift});
  Native->PressKey(VK_RIGHT, 0, {ssShift});
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelText(), u"re");
  Native->PressKey(VK_DELETE);
  EXPECT_EQ(Edit->Text(), u"d shoes");
  Native->PressKey(VK_END);
  Native->PressKey(VK_BACK, 8);
  EXPECT_EQ(Edit->Text(), u"d shoe");
  // The emoji is a surrogate pair, so the text is 1 + 2 + 1 = 4 units, and a selection from 1 of
  // length 2 takes the whole pair.
  Edit->SetText(u"a\U0001F600b");
  EXPECT_EQ(Edit->Text().size(), 4u);
  Edit->SetSelStart(1);
  Edit->SetSelLength(2);
  EXPECT_EQ(Edit->SelText(), u"\U0001F600");
}

TEST_F(EditTest, TextSetByTheProgramLeavesTheCaretAtTheStart) {
  Native->Type(u"typed");
  ASSERT_EQ(Edit->SelStart(), 5);
  Edit->SetText(u"set by the program");
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 0);
  Native->Type(u">");
  EXPECT_EQ(Edit->Text(), u">set by the program");
}

TEST_F(EditTest, ClipboardKeysPasteAndACompositionCommitsAtTheCaret) {
  struct TPasteLog {
    std::vector<String> Seen;
    TEdit* Edit;
    void KeyDown(TObject*, Word& Key, TShiftState) { Seen.push_back(u"key " + IntToStr(Key)); }
  } Log{{}, Edit};
  Edit->OnKeyDown = TKeyEvent(&Log, &TPasteLog::KeyDown);
  Backend.SetClipboard(u"clip");
  Native->PressKey('V', 0, {ssCtrl});
  Native->PressKey(VK_INSERT, 0, {ssShift});
  Native->Paste(u"|menu");
  Native->Compose(u"x");
  Native->Compose(u"xie");
  EXPECT_EQ(Edit->Text(), u"clipclip|menu") << "a composition shows nothing in the text";
  Native->Commit(u"鞋");
  EXPECT_EQ(Edit->Text(), u"clipclip|menu鞋");
  // 86 is V, 45 is Insert and 229 is VK_PROCESSKEY. The direct Paste, the second Compose and the
  // Commit add no entry.
  EXPECT_EQ(Log.Seen, (std::vector<String>{u"key 86", u"key 45", u"key 229"}))
      << "the composition's start reaches the key-down handler as a key the input method took";
}

TEST_F(EditTest, DigitsOnlyMaxLengthAndChangeEvents) {
  Edit->OnChange = TNotifyEvent(this, &EditTest::Changed);
  Native->NumberOnly = true;
  Native->Type(u"1a2");
  EXPECT_EQ(Edit->Text(), u"12");
  // The rejected letter raises no event, so three typed characters give two changes.
  EXPECT_EQ(Changes, 2);
  Edit->SetText(u"12");
  EXPECT_EQ(Changes, 2) << "writing the same text is no change";
  Edit->SetText(u"");
  EXPECT_EQ(Changes, 3);
  Native->NumberOnly = false;
  Edit->SetMaxLength(3);
  Native->Type(u"abcd");
  EXPECT_EQ(Edit->Text(), u"abc");
}

TEST_F(EditTest, TextAndPasswordSurviveWithoutANativeEdit) {
  auto* Loose = new TEdit(Form);
  Loose->SetText(u"kept");
  Loose->SetPasswordChar(u'*');
  Loose->SetSelStart(1);
  Loose->SetSelLength(2);
  EXPECT_EQ(Loose->SelText(), u"ep");
  // Up to here the edit answers from its own state. The native edit behind Handle() must then take
  // over text, password character and selection.
  Loose->SetParent(Form);
  headless::THeadlessEdit* Made = Backend.EditOf(Loose->Handle());
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->Text, u"kept");
  EXPECT_EQ(Made->PasswordChar, u'*');
  EXPECT_EQ(Loose->SelText(), u"ep");
}
