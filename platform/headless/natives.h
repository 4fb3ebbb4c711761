// What the natives of one headless backend share, as the children of one
// desktop do: the live windows, edits and web views in creation order, the
// edit or web view that holds the keyboard focus, and the stacking counter from which
// edits and web views take their places. The backend owns it and makes the
// natives; each native takes itself out of it when it goes, so the natives
// need nothing of the backend itself.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/base/strings.h"

namespace headless {

class THeadlessWindow;
class THeadlessEdit;
class THeadlessWebView;

class THeadlessNatives {
 public:
  const std::vector<THeadlessWindow*>& Windows() const { return FWindows; }
  const std::vector<THeadlessEdit*>& Edits() const { return FEdits; }
  const std::vector<THeadlessWebView*>& WebViews() const { return FWebViews; }

  // What the desktop's clipboard holds.
  String Clipboard;

 private:
  friend class THeadlessBackend;
  friend class THeadlessWindow;
  friend class THeadlessEdit;
  friend class THeadlessWebView;
  template <typename>
  friend class THeadlessChild;

  // Takes Item out of one of the lists of live natives.
  template <typename T>
  static void Forget(std::vector<T*>& List, T* Item) {
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
  }

  std::vector<THeadlessWindow*> FWindows;
  std::vector<THeadlessEdit*> FEdits;
  std::vector<THeadlessWebView*> FWebViews;
  // Moves the keyboard focus to Handle, telling the old holder first.
  void MoveFocus(HWND Handle);
  // The child that holds the keyboard focus, if any.
  HWND Focused() const { return FFocused; }
  // Handle goes: the focus it held goes with it, and nobody hears of it.
  void DropFocus(HWND Handle) {
    if (FFocused == Handle) FFocused = nullptr;
  }
  // The place in the stacking order of a child made or brought to the
  // front now.
  int NextZOrder() { return ++FZCounter; }

  HWND FFocused = nullptr;
  int FZCounter = 0;
};

}  // namespace headless
