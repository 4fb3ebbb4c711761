// An MSAA client, as a screen reader is one, for the Windows program's
// end-to-end tests: it finds a top-level window by its title, reads the
// accessible tree of the window's client area and prints it, or runs the
// default action of the first object of a given name.
//
//   msaa_client tree TITLE          one line of JSON per object, depth first
//   msaa_client action TITLE NAME   {"action": NAME, "result": HRESULT}
//
// A line holds the object's depth under the client object (0), its role,
// state, name, value, description, default action and place in screen
// pixels ([left, top, width, height]); a property the object does not answer
// is null. Text is printed with every character beyond ASCII escaped, so the
// output does not depend on the console's code page. A window object (a child
// window, as the system lists one) is followed by its client object, one
// level deeper, as a reader reaches it. The exit status is 0 when the window
// was found (and, for an action, when the object was found and took it).
#include <windows.h>
#include <oleacc.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TNode {
  IAccessible* Object = nullptr;  // held
  LONG Child = CHILDID_SELF;
  int Depth = 0;
};

VARIANT ChildVariant(LONG Id) {
  VARIANT V;
  VariantInit(&V);
  V.vt = VT_I4;
  V.lVal = Id;
  return V;
}

std::string Json(const wchar_t* Text, UINT Length) {
  std::string Out = "\"";
  char Escape[8];
  for (UINT I = 0; I < Length; ++I) {
    const wchar_t C = Text[I];
    if (C == L'"' || C == L'\\') {
      Out += '\\';
      Out += static_cast<char>(C);
    } else if (C < 0x20 || C > 0x7E) {
      std::snprintf(Escape, sizeof Escape, "\\u%04x", static_cast<unsigned>(C));
      Out += Escape;
    } else {
      Out += static_cast<char>(C);
    }
  }
  Out += '"';
  return Out;
}

// A string property as JSON: null unless the object answered with one.
std::string Text(HRESULT Result, BSTR& Value) {
  std::string Out = Result == S_OK && Value ? Json(Value, SysStringLen(Value)) : "null";
  SysFreeString(Value);
  return Out;
}

// A number property as JSON: null unless the object answered with one.
std::string Number(HRESULT Result, VARIANT& Value) {
  std::string Out = Result == S_OK && Value.vt == VT_I4 ? std::to_string(Value.lVal) : "null";
  VariantClear(&Value);
  return Out;
}

std::string Describe(const TNode& Node) {
  IAccessible* A = Node.Object;
  VARIANT Child = ChildVariant(Node.Child);
  VARIANT Role, State;
  VariantInit(&Role);
  VariantInit(&State);
  BSTR Name = nullptr, Value = nullptr, Description = nullptr, Action = nullptr;
  const std::string Fields[] = {
      std::to_string(Node.Depth),
      Number(A->get_accRole(Child, &Role), Role),
      Number(A->get_accState(Child, &State), State),
      Text(A->get_accName(Child, &Name), Name),
      Text(A->get_accValue(Child, &Value), Value),
      Text(A->get_accDescription(Child, &Description), Description),
      Text(A->get_accDefaultAction(Child, &Action), Action),
  };
  const char* Keys[] = {"depth", "role", "state", "name", "value", "description", "action"};
  std::string Line = "{";
  for (size_t I = 0; I < std::size(Keys); ++I) {
    Line.append("\"").append(Keys[I]).append("\": ").append(Fields[I]).append(", ");
  }
  LONG X = 0, Y = 0, W = 0, H = 0;
  char Place[96] = "null";
  if (A->accLocation(&X, &Y, &W, &H, Child) == S_OK)
    std::snprintf(Place, sizeof Place, "[%ld, %ld, %ld, %ld]", X, Y, W, H);
  Line.append("\"location\": ").append(Place).append("}");
  return Line;
}

LONG RoleOf(IAccessible* Object) {
  VARIANT Self = ChildVariant(CHILDID_SELF), Role;
  VariantInit(&Role);
  const LONG Value = Object->get_accRole(Self, &Role) == S_OK && Role.vt == VT_I4 ? Role.lVal : 0;
  VariantClear(&Role);
  return Value;
}

// Every object of the tree under Root, depth first; each node holds a
// reference to its object.
void Walk(IAccessible* Root, int Depth, std::vector<TNode>& Nodes) {
  Root->AddRef();
  Nodes.push_back(TNode{Root, CHILDID_SELF, Depth});
  if (Depth > 8) return;
  // A window object (a child window, as the system lists it) leads to the
  // window's client object, as a reader goes from one to the other; Wine's
  // window objects answer nothing but the window they stand for.
  HWND Window = nullptr;
  const LONG Role = RoleOf(Root);
  if (Depth > 0 && (Role == ROLE_SYSTEM_WINDOW || Role == 0) && WindowFromAccessibleObject(Root, &Window) == S_OK &&
      Window) {
    IAccessible* Client = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&Client))) &&
        Client) {
      Walk(Client, Depth + 1, Nodes);
      Client->Release();
    }
    return;
  }
  LONG Count = 0;
  if (FAILED(Root->get_accChildCount(&Count)) || Count <= 0) Count = 0;
  std::vector<VARIANT> Children(static_cast<size_t>(Count));
  LONG Got = 0;
  if (Count > 0 && FAILED(AccessibleChildren(Root, 0, Count, Children.data(), &Got))) Got = 0;
  for (LONG I = 0; I < Got; ++I) {
    VARIANT& V = Children[I];
    IAccessible* Object = nullptr;
    if (V.vt == VT_DISPATCH && V.pdispVal) {
      V.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&Object));
    } else if (V.vt == VT_I4) {
      IDispatch* Dispatch = nullptr;
      if (Root->get_accChild(V, &Dispatch) == S_OK && Dispatch) {
        Dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&Object));
        Dispatch->Release();
      } else {
        Root->AddRef();
        Nodes.push_back(TNode{Root, V.lVal, Depth + 1});
      }
    }
    VariantClear(&V);
    if (!Object) continue;
    Walk(Object, Depth + 1, Nodes);
    Object->Release();
  }
}

HWND FindByTitle(const wchar_t* Title) {
  struct TSearch {
    const wchar_t* Title;
    HWND Found;
  } Search{Title, nullptr};
  EnumWindows(
      [](HWND Window, LPARAM Data) -> BOOL {
        auto* S = reinterpret_cast<TSearch*>(Data);
        wchar_t Text[256];
        if (IsWindowVisible(Window) && GetWindowTextW(Window, Text, 256) && lstrcmpW(Text, S->Title) == 0) {
          S->Found = Window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&Search));
  return Search.Found;
}

}  // namespace

int main() {
  int Count = 0;
  wchar_t** Args = CommandLineToArgvW(GetCommandLineW(), &Count);
  if (!Args || Count < 3 || (lstrcmpW(Args[1], L"tree") != 0 && lstrcmpW(Args[1], L"action") != 0) ||
      (lstrcmpW(Args[1], L"action") == 0 && Count < 4)) {
    std::fprintf(stderr, "usage: msaa_client tree TITLE | msaa_client action TITLE NAME\n");
    return 2;
  }
  CoInitialize(nullptr);
  const HWND Window = FindByTitle(Args[2]);
  if (!Window) {
    std::fprintf(stderr, "no visible window of that title\n");
    return 1;
  }
  IAccessible* Client = nullptr;
  const HRESULT Got =
      AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&Client));
  if (FAILED(Got) || !Client) {
    std::fprintf(stderr, "AccessibleObjectFromWindow failed: 0x%08lx\n", static_cast<unsigned long>(Got));
    return 1;
  }
  std::vector<TNode> Nodes;
  Walk(Client, 0, Nodes);
  Client->Release();
  int Status = 0;
  if (lstrcmpW(Args[1], L"tree") == 0) {
    for (const TNode& Node : Nodes) std::printf("%s\n", Describe(Node).c_str());
  } else {
    HRESULT Result = E_INVALIDARG;
    for (const TNode& Node : Nodes) {
      VARIANT Child = ChildVariant(Node.Child);
      BSTR Name = nullptr;
      const bool Named = Node.Object->get_accName(Child, &Name) == S_OK && Name && lstrcmpW(Name, Args[3]) == 0;
      SysFreeString(Name);
      if (!Named) continue;
      Result = Node.Object->accDoDefaultAction(Child);
      break;
    }
    std::printf("{\"action\": %s, \"result\": %ld}\n", Json(Args[3], lstrlenW(Args[3])).c_str(),
                static_cast<long>(Result));
    Status = Result == S_OK ? 0 : 1;
  }
  for (TNode& Node : Nodes) Node.Object->Release();
  LocalFree(Args);
  CoUninitialize();
  return Status;
}
