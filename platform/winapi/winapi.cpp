/*
 * Carries Win32-style calls over to the class layer: a window handle leads to its Control, which
 * supplies drawing contexts and redraws, while message boxes and the opening of files go to the
 * current backend. Style words are read and written in the handle itself. The live brushes are the
 * one state kept here: CreateSolidBrush adds to the set, FrameRect and DeleteObject look a handle
 * up in it, and DeleteObject frees the brush. Calls that need a window answer a null handle with
 * zero, null or false.
 */
#include "platform/winapi/winapi.h"

#include <memory>
#include <set>

#include "platform/backend/backend.h"
#include "platform/forms/forms.h"

namespace {

// Brushes live until DeleteObject; the set owns them.
struct TBrushLess {
  using is_transparent = void;
  bool operator()(const std::unique_ptr<TBrushHandle>& A, const std::unique_ptr<TBrushHandle>& B) const {
    return A.get() < B.get();
  }
  // With is_transparent, these two overloads let find take a raw handle. A temporary unique_ptr
  // made for the search would delete the brush when it went away.
  bool operator()(const std::unique_ptr<TBrushHandle>& A, const TBrushHandle* B) const { return A.get() < B; }
  bool operator()(const TBrushHandle* A, const std::unique_ptr<TBrushHandle>& B) const { return A < B.get(); }
};
std::set<std::unique_ptr<TBrushHandle>, TBrushLess>& Brushes() {
  static std::set<std::unique_ptr<TBrushHandle>, TBrushLess> Live;
  return Live;
}

String OrEmpty(const char16_t* Text) { return Text ? String(Text) : String(); }

}  // namespace

int MessageBoxW(HWND hWnd, const char16_t* Text, const char16_t* Caption, Cardinal Type) {
  backend::NativeWindow* Owner = nullptr;
  if (hWnd && hWnd->Control)
    if (TTopLevelWindow* Window = hWnd->Control->TopLevelParent()) Owner = Window->NativeWindowObject();
  return backend::Current().ShowMessageBox(Owner, OrEmpty(Text), OrEmpty(Caption), Type);
}

bool PtInRect(const TRect* Rect, TPoint P) { return Rect && Rect->Contains(P); }

bool IsZoomed(HWND hWnd) {
  if (!hWnd) return false;
  auto* Form = dynamic_cast<TCustomForm*>(hWnd->Control);
  return Form && Form->WindowState() == wsMaximized;
}

Cardinal GetClassLongW(HWND hWnd, int Index) {
  if (!hWnd || Index != GCL_STYLE) return 0;
  return hWnd->ClassStyle;
}

Cardinal SetClassLongW(HWND hWnd, int Index, Cardinal NewLong) {
  if (!hWnd || Index != GCL_STYLE) return 0;
  Cardinal Old = hWnd->ClassStyle;
  hWnd->ClassStyle = NewLong;
  return Old;
}

Cardinal GetWindowLongW(HWND hWnd, int Index) {
  if (!hWnd || Index != GWL_STYLE) return 0;
  return hWnd->Style;
}

Cardinal SetWindowLongW(HWND hWnd, int Index, Cardinal NewLong) {
  if (!hWnd || Index != GWL_STYLE) return 0;
  Cardinal Old = hWnd->Style;
  hWnd->Style = NewLong;
  // The new style is stored first, so the control finds it in its handle; writing the same value
  // again notifies nobody.
  if (Old != NewLong && hWnd->Control) hWnd->Control->StyleChanged(Old, NewLong);
  return Old;
}

HDC GetWindowDC(HWND hWnd) {
  if (!hWnd || !hWnd->Control) return nullptr;
  return hWnd->Control->GetNativeWindowDC();
}

int ReleaseDC(HWND hWnd, HDC DC) {
  if (!hWnd || !hWnd->Control || !DC) return 0;
  hWnd->Control->ReleaseNativeWindowDC(DC);
  return 1;
}

HBRUSH CreateSolidBrush(TColor Color) {
  auto Brush = std::make_unique<TBrushHandle>();
  Brush->Color = ColorToRGB(Color);
  // Taken before the move, which leaves Brush null.
  HBRUSH Handle = Brush.get();
  Brushes().insert(std::move(Brush));
  return Handle;
}

bool DeleteObject(HBRUSH Brush) {
  auto It = Brushes().find(Brush);
  if (It == Brushes().end()) return false;
  Brushes().erase(It);
  return true;
}

int FrameRect(HDC DC, const TRect* Rect, HBRUSH Brush) {
  // The lookup compares addresses only, so Color is read just for a brush still in the set.
  if (!DC || !Rect || !Brush || Brushes().find(Brush) == Brushes().end()) return 0;
  draw::FrameRect(DC, *Rect, Brush->Color);
  return 1;
}

bool RedrawWindow(HWND hWnd, const TRect* Update, HRGN, Cardinal Flags) {
  if (!hWnd || !hWnd->Control) return false;
  hWnd->Control->RedrawNative(Update, Flags);
  return true;
}

HINSTANCE ShellExecuteW(HWND, const char16_t* Operation, const char16_t* File, const char16_t*, const char16_t*, int) {
  String Verb = OrEmpty(Operation);
  // A null or empty verb counts as "open"; another verb fails with 0, and a missing file with 2.
  if (!Verb.empty() && Verb != u"open") return 0;
  if (!File || !*File) return 2;
  return backend::Current().OpenUri(File) ? 33 : 2;
}
