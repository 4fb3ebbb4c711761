#include "platform/win32/common_controls.h"

namespace win32 {

namespace {

// The resource of the manifest that asks for the common controls of version
// 6 (themed, and scaled with the monitor's DPI), for a context made and
// activated by the program itself; the build sets its number (the top
// CMakeLists.txt). It is not the process's own manifest, so nothing made in
// the process's default context (the edits, for one) comes from them.
constexpr int CommonControlsManifestResource = TORVANE_CONTROLS_MANIFEST_RESOURCE;

// The activation context of the program's manifest for the common controls,
// made once; null where the program carries none.
HANDLE CommonControlsContext() {
  static const HANDLE Context = [] {
    ACTCTXW Request{};
    Request.cbSize = sizeof Request;
    Request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    Request.hModule = Instance();
    Request.lpResourceName = MAKEINTRESOURCEW(CommonControlsManifestResource);
    const HANDLE Made = CreateActCtxW(&Request);
    return Made == INVALID_HANDLE_VALUE ? nullptr : Made;
  }();
  return Context;
}

// Loads the common controls of the active context and registers the tooltip
// class, once. Within the context of their manifest the name resolves to
// the side-by-side assembly of version 6, not to the system folder's file.
bool LoadCommonControls() {
  static const bool Loaded = [] {
    const auto Initialise =
        LibraryFunction<decltype(&InitCommonControlsEx)>(SystemLibrary(L"comctl32.dll"), "InitCommonControlsEx");
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_BAR_CLASSES};
    return Initialise && Initialise(&Controls);
  }();
  return Loaded;
}

}  // namespace

WinHWND CreateToolTipControl(WinHWND Owner) {
  // The class name resolves through the active context as well, so the
  // control is made inside it; once made, it needs the context no more.
  ULONG_PTR Cookie = 0;
  const HANDLE Context = CommonControlsContext();
  const bool Activated = Context && ActivateActCtx(Context, &Cookie);
  const WinHWND Tips = LoadCommonControls()
                           ? CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                             CW_USEDEFAULT, CW_USEDEFAULT, Owner, nullptr, Instance(), nullptr)
                           : nullptr;
  if (Activated) DeactivateActCtx(0, Cookie);
  return Tips;
}

}  // namespace win32
