#include "platform/webpage/webpage.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/base/messages.h"

namespace {

bool IsAsciiLetter(char16_t C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
bool IsAsciiDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

bool IsWebScheme(std::u16string_view Scheme) { return Scheme == u"http" || Scheme == u"https"; }

// Documents the page makes for itself: empty and srcdoc frames, data and blob
// documents. Following them opens nothing outside the view.
bool IsPageOwnScheme(std::u16string_view Scheme) {
  return Scheme == u"about" || Scheme == u"data" || Scheme == u"blob";
}

// Browsers' zoom ladder: small steps near 100%, larger ones further out.
constexpr double ZoomLevels[] = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                 1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
// Levels closer than this count as the same, so that a level the engine
// rounded still finds its place on the ladder.
constexpr double ZoomTolerance = 0.005;

struct TFailureText {
  const char16_t* Headline;  // "%s" stands for the host
  const char16_t* Detail;
};

TFailureText FailureText(TLoadFailure Failure) {
  switch (Failure) {
    case lfRefused: return {u"无法连接到 %s", u"服务器拒绝了连接。"};
    case lfUnreachable: return {u"无法连接到 %s", u"网络不通，无法到达该服务器。"};
    case lfNameNotResolved: return {u"找不到服务器 %s", u"域名无法解析，请检查网络连接和网址是否正确。"};
    case lfTimedOut: return {u"连接 %s 超时", u"服务器长时间没有响应。"};
    case lfTlsFailure: return {u"无法安全地连接到 %s", u"该网站的安全证书无效或不受信任，为保护您的信息，已停止加载。"};
    case lfProcessGone: return {u"%s 的页面意外停止运行", u"显示页面的进程已退出。"};
    case lfOther: break;
  }
  return {u"无法打开 %s 的页面", u"页面加载失败。"};
}

String Substitute(std::u16string_view Pattern, std::u16string_view Value) {
  String Out(Pattern);
  const std::size_t At = Out.find(u"%s");
  if (At != String::npos) Out.replace(At, 2, Value);
  return Out;
}

}  // namespace

String AddressScheme(std::u16string_view Address) {
  const std::size_t Colon = Address.find(u':');
  if (Colon == std::u16string_view::npos || Colon == 0 || !IsAsciiLetter(Address[0])) return {};
  String Scheme;
  for (char16_t C : Address.substr(0, Colon)) {
    if (!IsAsciiLetter(C) && !IsAsciiDigit(C) && C != u'+' && C != u'-' && C != u'.') return {};
    Scheme += (C >= u'A' && C <= u'Z') ? static_cast<char16_t>(C - u'A' + u'a') : C;
  }
  return Scheme;
}

String AddressHost(std::u16string_view Address) {
  const String Scheme = AddressScheme(Address);
  if (Scheme.empty()) return {};
  std::u16string_view Rest = Address.substr(Scheme.size() + 1);
  if (Rest.substr(0, 2) != u"//") return {};
  Rest.remove_prefix(2);
  std::u16string_view Authority = Rest.substr(0, Rest.find_first_of(u"/?#"));
  const std::size_t At = Authority.rfind(u'@');
  if (At != std::u16string_view::npos) Authority.remove_prefix(At + 1);
  return String(Authority);
}

String HtmlEscape(std::u16string_view Text) {
  String Out;
  Out.reserve(Text.size());
  for (char16_t C : Text) {
    switch (C) {
      case u'&': Out += u"&amp;"; break;
      case u'<': Out += u"&lt;"; break;
      case u'>': Out += u"&gt;"; break;
      case u'"': Out += u"&quot;"; break;
      case u'\'': Out += u"&#39;"; break;
      default: Out += C;
    }
  }
  return Out;
}

TRequestAnswer AnswerPageRequest(TPageRequest Request, std::u16string_view Address, bool UserGesture) {
  const String Scheme = AddressScheme(Address);
  if (IsWebScheme(Scheme)) {
    if (Request == prNavigate) return raFollow;
    // As browsers block automatic downloads and popups: a page that hands
    // addresses over by itself, say from forty hidden frames, would
    // otherwise open a tab in the default browser for each.
    return UserGesture ? raHandOver : raRefuse;
  }
  // A download of a mailto: address means nothing; a page must not open the
  // mail program without the user's doing.
  if (Scheme == u"mailto") return Request != prDownload && UserGesture ? raHandOver : raRefuse;
  if (Request == prNavigate && IsPageOwnScheme(Scheme)) return raFollow;
  return raRefuse;
}

String ErrorPageHtml(TLoadFailure Failure, std::u16string_view Address) {
  const String Host = AddressHost(Address);
  const String Name = HtmlEscape(!Host.empty() ? std::u16string_view(Host) : Address);
  const TFailureText Text = FailureText(Failure);
  const String Headline = Substitute(Text.Headline, Name);
  String Html =
      u"<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
      u"<title>";
  Html += Headline;
  Html +=
      u"</title><style>"
      u"html,body{margin:0;height:100%;background:rgb(238,253,255);color:#1f3d4d;"
      u"font-family:sans-serif;}"
      u"main{box-sizing:border-box;max-width:40em;margin:0 auto;padding:14vh 24px 0;text-align:center;}"
      u"h1{font-size:22px;font-weight:normal;margin:0 0 14px;}"
      u"p{font-size:14px;line-height:1.6;margin:0 0 6px;color:#3d6070;}"
      u".address{font-size:12px;color:#6d8a96;word-break:break-all;}"
      u"button{margin:22px 0 12px;padding:8px 36px;font-size:15px;color:#fff;"
      u"background:rgb(0,166,218);border:0;border-radius:3px;cursor:pointer;}"
      u"button:focus{outline:2px solid rgb(128,223,255);outline-offset:2px;}"
      u"</style></head><body><main><h1>";
  Html += Headline;
  Html += u"</h1><p>";
  Html += Text.Detail;
  Html += u"</p><p class=\"address\">";
  Html += HtmlEscape(Address);
  Html += u"</p><button id=\"retry\" type=\"button\" autofocus onclick=\"location.href='";
  Html += HtmlEscape(RetryAddress);
  Html +=
      u"'\">重试</button>"
      u"<p>请检查网络连接后重试，也可以按 F5 键重试。</p>"
      u"</main></body></html>";
  return Html;
}

TPageCommand PageCommandOfKey(Word Key, TShiftState Shift) {
  const bool Ctrl = Shift.Contains(ssCtrl);
  const bool Alt = Shift.Contains(ssAlt);
  if (Ctrl && Alt) return pcNone;
  if (Alt) {
    if (Shift.Contains(ssShift)) return pcNone;
    if (Key == VK_LEFT) return pcBack;
    if (Key == VK_RIGHT) return pcForward;
    return pcNone;
  }
  if (Key == VK_F5) return pcReload;
  if (!Ctrl) return pcNone;
  switch (Key) {
    case 'R': return pcReload;
    case VK_OEM_PLUS:
    case VK_ADD: return pcZoomIn;
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return pcZoomOut;
    case '0':
    case VK_NUMPAD0: return pcZoomReset;
    default: return pcNone;
  }
}

double NextZoomLevel(double Current, int Steps) {
  if (Steps == 0) return Current;
  const double* First = std::begin(ZoomLevels);
  const double* Last = std::end(ZoomLevels);
  std::ptrdiff_t Index;
  if (Steps > 0)  // the first level above Current is one step up
    Index = (std::upper_bound(First, Last, Current + ZoomTolerance) - First) + (Steps - 1);
  else  // the last level below Current is one step down
    Index = (std::lower_bound(First, Last, Current - ZoomTolerance) - First - 1) + (Steps + 1);
  return ZoomLevels[std::clamp<std::ptrdiff_t>(Index, 0, (Last - First) - 1)];
}

TWebPageKeeper::TWebPageKeeper(TWebPageEngine& Engine, backend::Backend& Desktop)
    : FEngine(Engine), FDesktop(Desktop) {}

void TWebPageKeeper::Navigate(const String& Address) {
  FFailedAddress.reset();
  FRequested = Address;
  FEngine.Load(Address);
}

bool TWebPageKeeper::Request(TPageRequest Request, const String& Address, bool UserGesture) {
  if (Request == prNavigate && Address == RetryAddress) {
    Retry();
    return false;
  }
  switch (AnswerPageRequest(Request, Address, UserGesture)) {
    case raFollow: return true;
    case raHandOver:
      // The desktop's answer changes nothing here: the page stays either way,
      // as it does when the footer link's handler fails.
      FDesktop.OpenUri(Address);
      return false;
    case raRefuse: break;
  }
  return false;
}

void TWebPageKeeper::LoadFailed(TLoadFailure Failure, const String& Address) { ShowError(Failure, Address); }

void TWebPageKeeper::ShowError(TLoadFailure Failure, const String& Address) {
  FFailedAddress = Address;
  FEngine.ShowErrorPage(ErrorPageHtml(Failure, Address), Address);
}

void TWebPageKeeper::ProcessGone(TClock::time_point Now) {
  const bool Again = FLastDeath && Now - *FLastDeath < RestartSpan;
  FLastDeath = Now;
  if (FFailedAddress) {
    // The error page's own process. Nothing of the page is lost, and the
    // address that failed may answer by now. When even the error page's
    // process keeps dying, starting yet another would only go round in
    // circles.
    if (!Again) Retry();
    return;
  }
  const String Shown = FEngine.Address();
  const String Address = Shown.empty() ? FRequested : Shown;
  if (Address.empty()) return;
  if (Again)
    ShowError(lfProcessGone, Address);
  else if (Shown.empty())
    FEngine.Load(Address);
  else
    FEngine.Reload();
}

bool TWebPageKeeper::Key(Word Key, TShiftState Shift) {
  const TPageCommand Command = PageCommandOfKey(Key, Shift);
  if (Command == pcNone) return false;
  Run(Command);
  return true;
}

void TWebPageKeeper::ZoomWheel(double Notches) {
  // A turn the other way drops what was left of the last one.
  if ((Notches > 0) != (FWheel > 0)) FWheel = 0;
  FWheel += Notches;
  const int Whole = static_cast<int>(std::trunc(FWheel));
  if (Whole == 0) return;
  FWheel -= Whole;
  FEngine.SetZoomLevel(NextZoomLevel(FEngine.ZoomLevel(), Whole));
}

void TWebPageKeeper::Retry() {
  if (!FFailedAddress) return;
  const String Address = *FFailedAddress;
  FFailedAddress.reset();
  FEngine.Load(Address);
}

void TWebPageKeeper::Run(TPageCommand Command) {
  switch (Command) {
    case pcReload:
      if (FFailedAddress)
        Retry();
      else
        FEngine.Reload();
      break;
    case pcZoomIn: FEngine.SetZoomLevel(NextZoomLevel(FEngine.ZoomLevel(), 1)); break;
    case pcZoomOut: FEngine.SetZoomLevel(NextZoomLevel(FEngine.ZoomLevel(), -1)); break;
    case pcZoomReset: FEngine.SetZoomLevel(1.0); break;
    case pcBack:
    case pcForward: {
      // The error page is left before the engine moves, whose load may
      // start at once; it stays when there is nowhere to go.
      std::optional<String> Failed = std::exchange(FFailedAddress, std::nullopt);
      if (!(Command == pcBack ? FEngine.GoBack() : FEngine.GoForward())) FFailedAddress = std::move(Failed);
      break;
    }
    case pcNone: break;
  }
}
