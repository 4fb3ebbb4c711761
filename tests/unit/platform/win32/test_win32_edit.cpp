// The main window's fields on the Windows backend, driven through window
// messages as Windows delivers them: an input method's composition that
// starts in a field showing its tip hides the tip before anything is
// composed, and its result becomes the field's text. Windows' input methods
// report the key that starts a composition as VK_PROCESSKEY first; Wine's,
// over XIM, start the composition with no key before it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"
#include "platform/win32/backend.h"

#include "platform/gdi/windows_headers.h"

namespace {

// Dispatches the thread's messages until Done holds, for at most ten seconds.
bool PumpUntil(const std::function<bool()>& Done) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > Deadline) return false;
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&Message);
      DispatchMessageW(&Message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// A key pressed on the focused window with the character it types, in the
// order TranslateMessage leaves them: the character queued behind its key.
void PressKey(WinHWND Wnd, WPARAM Key, wchar_t Char) {
  if (Char) PostMessageW(Wnd, WM_CHAR, Char, 1);
  SendMessageW(Wnd, WM_KEYDOWN, Key, 1);
  SendMessageW(Wnd, WM_KEYUP, Key, 0xC0000001);
}

// The focused window when it is one of this thread's edit controls.
WinHWND FocusedEdit() {
  WinHWND Wnd = GetFocus();
  wchar_t Class[16] = {};
  return Wnd && GetClassNameW(Wnd, Class, 16) && std::wstring(Class) == L"Edit" ? Wnd : nullptr;
}

std::u16string NativeText(WinHWND Wnd) {
  wchar_t Text[64] = {};
  GetWindowTextW(Wnd, Text, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(Text));
}

// The main window on the Windows backend, shown, its keyword field focused
// and showing its tip after the start-up tick.
struct Win32World {
  Win32World() {
    backend::SetBackend(win32::CreateBackend());
    App = new TApplication();
    App->CreateForm(FmNoBorderCustom);
    Form = FmNoBorderCustom;
    Form->Show();
    Started = PumpUntil([&] { return Form->etKeyWord->ShowingTip() && FocusedEdit() != nullptr; });
  }
  ~Win32World() {
    TComponent::Free(App);
    FmNoBorderCustom = nullptr;
  }
  Win32World(const Win32World&) = delete;
  Win32World& operator=(const Win32World&) = delete;

  TApplication* App = nullptr;
  TFmNoBorderCustom* Form = nullptr;
  bool Started = false;
};

// How an input method starts a composition.
struct CompositionStart {
  const char* Name;
  std::function<void(WinHWND)> Start;
};

const CompositionStart Starts[] = {
    {"as Windows' input methods do, the key first",
     [](WinHWND Wnd) {
       SendMessageW(Wnd, WM_KEYDOWN, VK_PROCESSKEY, 1);
       SendMessageW(Wnd, WM_IME_STARTCOMPOSITION, 0, 0);
     }},
    {"as Wine's does over XIM, with no key", [](WinHWND Wnd) { SendMessageW(Wnd, WM_IME_STARTCOMPOSITION, 0, 0); }},
};

// Composes 鞋子 into the focused field, which shows its tip.
void ComposeInto(TFsEdit* Field, WinHWND Wnd, const CompositionStart& How) {
  ASSERT_TRUE(Field->ShowingTip());
  How.Start(Wnd);
  EXPECT_FALSE(Field->ShowingTip()) << "the tip goes as the composition starts";
  EXPECT_EQ(Field->GetWindowText(), u"");
  // The result arrives as characters once the composition says it has one.
  SendMessageW(Wnd, WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  SendMessageW(Wnd, WM_CHAR, L'鞋', 1);
  SendMessageW(Wnd, WM_CHAR, L'子', 1);
  SendMessageW(Wnd, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_EQ(Field->Text(), u"鞋子");
}

// Deletes the two characters; the second Backspace brings the tip back.
void BackspaceToTheTip(TFsEdit* Field, WinHWND Wnd) {
  PressKey(Wnd, VK_BACK, L'\b');
  PressKey(Wnd, VK_BACK, L'\b');
  EXPECT_TRUE(Field->ShowingTip()) << "the tip came back";
}

// Composes into a field that shows its tip and holds no text, deletes the
// result again, which brings the tip back, and composes once more.
void ComposeFromEachState(TFsEdit* Field, WinHWND Wnd, const CompositionStart& How, const char* FirstState) {
  {
    SCOPED_TRACE(FirstState);
    ComposeInto(Field, Wnd, How);
  }
  SCOPED_TRACE("after Backspace deleted its text");
  BackspaceToTheTip(Field, Wnd);
  ComposeInto(Field, Wnd, How);
  EXPECT_EQ(NativeText(Wnd), u"鞋子");
}

TEST(Win32Fields, ACompositionHidesTheTipInEachFieldFromEachState) {
  for (const CompositionStart& How : Starts) {
    SCOPED_TRACE(How.Name);
    Win32World W;
    ASSERT_TRUE(W.Started) << "the keyword field has the focus and shows its tip";
    WinHWND Keyword = FocusedEdit();
    ComposeFromEachState(W.Form->etKeyWord, Keyword, How, "keyword field, start-up state");
    // Tab takes the focus on to the seller field, empty without its tip; a
    // Backspace there brings the tip back.
    PressKey(Keyword, VK_TAB, L'\t');
    ASSERT_TRUE(PumpUntil([&] { return FocusedEdit() && FocusedEdit() != Keyword; }));
    WinHWND Seller = FocusedEdit();
    ASSERT_EQ(W.Form->ActiveControl(), W.Form->etwanwan);
    PressKey(Seller, VK_BACK, L'\b');
    ComposeFromEachState(W.Form->etwanwan, Seller, How, "seller field, after Backspace in the empty field");
  }
}

}  // namespace
