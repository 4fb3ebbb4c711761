#include "platform/win32/accessiblename.h"

#include "platform/gdi/comref.h"

namespace win32 {

namespace {

// The annotation service and the name property; declared by oleacc.h, but
// defined in no import library of mingw-w64.
constexpr CLSID AccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID AccPropServicesInterface = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr MSAAPROPID NameProperty = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

}  // namespace

void TAccessibleName::Set(WinHWND Wnd, const String& Name) {
  if (Name == FName) return;
  FName = Name;
  TComRef<IAccPropServices> Services;
  if (FAILED(CoCreateInstance(AccPropServices, nullptr, CLSCTX_INPROC_SERVER, AccPropServicesInterface,
                              reinterpret_cast<void**>(Services.Receive()))))
    return;
  // The annotation belongs to the window's client object, which is what a
  // client finds for the window and its focus events.
  if (Name.empty())
    Services->ClearHwndProps(Wnd, OBJID_CLIENT, CHILDID_SELF, &NameProperty, 1);
  else
    Services->SetHwndPropStr(Wnd, OBJID_CLIENT, CHILDID_SELF, NameProperty, Wide(Name));
}

}  // namespace win32
