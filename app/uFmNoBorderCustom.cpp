#include "app/uFmNoBorderCustom.h"

#include <stdexcept>

#include "app/icons.h"
#include "app/resources.h"
#include "app/site.h"
#include "kit/FSRegister.h"
#include "platform/definitions/reader.h"
#include "platform/definitions/published.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/winapi/winapi.h"

TFmNoBorderCustom* FmNoBorderCustom = nullptr;

namespace {

constexpr int SizingReach = 5;
constexpr int PageWidth = 980;
constexpr int PageHeight = 820;
constexpr TColor LinkColor = 15785678;  // red 206, green 222, blue 240
// The fill of the title bar's picture, which the page's loading line shares.
constexpr TColor TitleBarColor = RGB(0, 166, 218);

// Handlers are shared by both fields and get the field that raised the event.
TFsEdit* FieldOf(TObject* Sender) { return dynamic_cast<TFsEdit*>(Sender); }

// Insert held with Shift is the paste key and no command key: it hides a
// showing tip and lets the edit paste.
bool IsCommandKey(Word Key, TShiftState Shift) {
  return Key == VK_CONTROL || Key == VK_MENU || Key == VK_ESCAPE || (Key == VK_INSERT && !Shift.Contains(ssShift)) ||
         Key == VK_LWIN;
}

// The buttons and the logo show only pictures; a screen reader says these
// words for them instead. The link label reads its caption, as a link.
void DescribeForScreenReaders(TFmNoBorderCustom& Form) {
  Form.btQuery->SetAccessibleName(u"查询");
  Form.btnMinimize->SetAccessibleName(u"最小化");
  Form.btnMaximize->SetAccessibleName(u"最大化");
  Form.btnRestore->SetAccessibleName(u"还原");
  Form.btnClose->SetAccessibleName(u"关闭");
  Form.imgBottomLogo->SetAccessibleName(u"Torvane");
  Form.lbUrl->SetAccessibleRole(TAccessibleRole::Link);
}

}  // namespace

std::string FormDefinitionText() {
  constexpr std::string_view Placeholder = "{site host}";
  std::string Text(FormDefinitionSource());
  const std::size_t At = Text.find(Placeholder);
  if (At == std::string::npos) throw std::logic_error("the form definition has no place for the site's host");
  return Text.replace(At, Placeholder.size(), ToUtf8(SiteHost(SiteAddress())));
}

int SizingHitTest(TPoint P, const TRect& R) {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, S = SizingReach;
  struct Band {
    TRect Area;
    int Code;
  };
  const Band Bands[] = {
      {Rect(Rt - S, T + S, Rt + S, B - S), HTRIGHT},    {Rect(L - S, T + S, L + S, B - S), HTLEFT},
      {Rect(L + S, T - S, Rt - S, T + S), HTTOP},       {Rect(L + S, B - S, Rt - S, B + S), HTBOTTOM},
      {Rect(L - S, T - S, L + S, T + S), HTTOPLEFT},    {Rect(Rt - S, B - S, Rt + S, B + S), HTBOTTOMRIGHT},
      {Rect(L - S, B - S, L + S, B + S), HTBOTTOMLEFT}, {Rect(Rt - S, T - S, Rt + S, T + S), HTTOPRIGHT},
  };
  for (const Band& Each : Bands)
    if (PtInRect(&Each.Area, P)) return Each.Code;
  return 0;
}

TFmNoBorderCustom::TFmNoBorderCustom(TComponent* AOwner) : TForm(AOwner) {
  RegisterMainWindow();
  ReadComponentDefinition(this, FormDefinitionText(), [](std::string_view Name) { return FindResource(Name); });
  FlpRect = ClientRect();
  FcanSize = false;
  DescribeForScreenReaders(*this);
  wb1->SetProgressColor(TitleBarColor);
  ApplyClassStyle(true);
  SetCaption(lbTitle->Caption());
  if (Application) Application->SetTitle(Caption());
}

void TFmNoBorderCustom::CreateParams(TCreateParams& Params) { TForm::CreateParams(Params); }

// Writes the window's class style back unchanged; kept as the one place that
// touches it.
void TFmNoBorderCustom::ApplyClassStyle(bool) {
  HWND Window = Handle();
  SetClassLongW(Window, GCL_STYLE, GetClassLongW(Window, GCL_STYLE));
}

void TFmNoBorderCustom::tm1Timer(TObject*) {
  tm1->SetEnabled(false);
  if (etwanwan->Text().empty()) etwanwan->SetShowingTip(true);
  if (etKeyWord->Text().empty()) etKeyWord->SetShowingTip(true);
}

// Query

void TFmNoBorderCustom::btQueryClick(TObject*) {
  if (Trim(etwanwan->Text()).empty()) {
    etwanwan->SetFocus();
    MessageBoxW(Handle(), u"请先输入要查询的旺旺名", Application->Title().c_str(), MB_OK);
    return;
  }
  if (Trim(etKeyWord->Text()).empty()) {
    etKeyWord->SetFocus();
    MessageBoxW(Handle(), u"请先输入要查询的关键词", Application->Title().c_str(), MB_OK);
    return;
  }
  showWeb(SiteAddress() + u"/#username=" + Trim(etwanwan->Text()) + u"&keyword=" + Trim(etKeyWord->Text()));
}

void TFmNoBorderCustom::showWeb(const String& _url) {
  wb1->Navigate(_url);
  wb1->SetAlign(alClient);
  wb1->SetVisible(true);
  btnMinimize->SetVisible(true);
  btnMaximize->SetVisible(true);
  // Centred on the primary screen; the division truncates toward zero. On a
  // screen too small for it (1366x768, or 1920x1080 at 150 %), the footer or
  // the title bar would lie off the screen: there the page takes what the
  // work area of the window's monitor has, centred in it.
  const TRect Page = FitInWorkArea(
      Bounds((Screen->Width() - PageWidth) / 2, (Screen->Height() - PageHeight) / 2, PageWidth, PageHeight),
      WorkAreaRect());
  SetBounds(Page.Left, Page.Top, Page.Width(), Page.Height());
  FcanSize = true;
  btnMaximizeClick(btnMaximize);
  // The page covers the fields: typing goes to the page, not unseen into the
  // field that ran the query.
  if (wb1->CanFocus()) wb1->SetFocus();
}

void TFmNoBorderCustom::lbUrlClick(TObject*) {
  ShellExecuteW(nullptr, u"open", SiteAddress().c_str(), nullptr, nullptr, SW_SHOW);
}

void TFmNoBorderCustom::lbUrlMouseEnter(TObject*) { lbUrl->Font()->SetColor(clWhite); }

void TFmNoBorderCustom::lbUrlMouseLeave(TObject*) { lbUrl->Font()->SetColor(LinkColor); }

// Frame

void TFmNoBorderCustom::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_SYSCOMMAND: WMSysCommand(Message); return;
    default: TForm::WndProc(Message);
  }
}

void TFmNoBorderCustom::WMNCHitTest(TMessage& Message) {
  TPoint P = ScreenToClient(Point(LParamX(Message.LParam), LParamY(Message.LParam)));
  if (FcanSize) {
    if (int Code = SizingHitTest(P, FlpRect)) {
      Message.Result = Code;
      return;
    }
  }
  TControl* Under = ControlAtPos(P, true, false, false);
  bool Handled = false;
  CaptionHitTest(Under, Message, Handled);
  if (!Handled) TForm::WndProc(Message);
}

void TFmNoBorderCustom::CaptionHitTest(TControl* AControl, TMessage& Message, bool& Handled) {
  if (AControl == nullptr || AControl == this || AControl == imgTop || AControl == imgBottom || AControl == lbTitle ||
      AControl == spbg) {
    Message.Result = HTCAPTION;
    Handled = true;
  }
}

void TFmNoBorderCustom::WMSysCommand(TMessage& Message) {
  // Compared whole: a minimise with any of the low four bits set goes through.
  if (static_cast<Cardinal>(Message.WParam) == SC_MINIMIZE) {
    Message.Result = 0;
    return;
  }
  TForm::WndProc(Message);
  if (btnMinimize->Visible()) {
    if (IsZoomed(Handle())) {
      btnRestore->SetVisible(true);
      btnMaximize->SetVisible(false);
    } else {
      btnRestore->SetVisible(false);
      btnMaximize->SetVisible(true);
    }
  }
}

void TFmNoBorderCustom::Resizing(TWindowState State) {
  TForm::Resizing(State);
  FlpRect = ClientRect();
}

// The window's icons wait until the first frame is on the screen: decoding
// every size (up to 256 pixels, for scaled screens and task switchers) and
// handing them to the window manager would otherwise come before it, and the
// window manager shows no icon of a window that is not yet mapped anyway.
void TFmNoBorderCustom::Painted() {
  TForm::Painted();
  if (FFirstFramePainted) return;
  FFirstFramePainted = true;
  FIconTimer.reset(new TTimer(nullptr));
  FIconTimer->SetInterval(1);
  FIconTimer->SetOnTimer(TNotifyEvent(this, &TFmNoBorderCustom::IconTimerTick));
}

void TFmNoBorderCustom::IconTimerTick(TObject*) {
  FIconTimer->SetEnabled(false);
  SetIcons(ProgramIcons());
}

void TFmNoBorderCustom::btnCloseClick(TObject*) {
  if (FormState().Contains(fsModal))
    SetModalResult(mrCancel);
  else
    Close();
}

void TFmNoBorderCustom::btnMaximizeClick(TObject*) { Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0); }

void TFmNoBorderCustom::btnRestoreClick(TObject*) { Perform(WM_SYSCOMMAND, SC_RESTORE, 0); }

void TFmNoBorderCustom::btnMinimizeClick(TObject*) { MinimizeWindow(); }

void TFmNoBorderCustom::MinimizeWindow() { SetWindowState(wsMinimized); }

// Fields

// The web engine starts in the background once the user works with a field,
// so that the query's page does not wait for it: on the first focus, click or
// key in one after the first frame is on the screen. The focus that the
// keyword field gets at start-up comes before that frame and does not count,
// so start-up does not pay for the engine.
void TFmNoBorderCustom::PrepareWebEngine() {
  if (!FFirstFramePainted || FWebEngineAsked) return;
  FWebEngineAsked = true;
  TWebBrowser::PrepareEngine();
}

void TFmNoBorderCustom::ShowTipIfEmpty(TObject* Sender) {
  TFsEdit* Field = FieldOf(Sender);
  if (Field && Field->Text().empty()) Field->SetShowingTip(true);
}

void TFmNoBorderCustom::etwanwanEnter(TObject* Sender) {
  PrepareWebEngine();
  ShowTipIfEmpty(Sender);
}

void TFmNoBorderCustom::etwanwanMouseEnter(TObject* Sender) { ShowTipIfEmpty(Sender); }

void TFmNoBorderCustom::etwanwanKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  PrepareWebEngine();
  TFsEdit* Field = FieldOf(Sender);
  if (!Field) return;
  if (Key == VK_RETURN) {
    btQueryClick(btQuery);
    return;
  }
  const String Text = Field->Text();
  bool Erase = Key == VK_BACK || Key == VK_DELETE;
  bool LastCharacter = Text.size() == 1;
  if ((Erase && Field->SelText() == Text) || (Key == VK_BACK && LastCharacter && Field->SelStart() > 0) ||
      (Key == VK_DELETE && LastCharacter && Field->SelStart() == 0)) {
    Key = 0;
    Field->SetShowingTip(true);
    return;
  }
  if (IsCommandKey(Key, Shift)) {
    Key = 0;
    return;
  }
  if (Field->ShowingTip()) Field->SetShowingTip(false);
}

void TFmNoBorderCustom::etwanwanKeyPress(TObject* Sender, char16_t& Key) {
  TFsEdit* Field = FieldOf(Sender);
  if (!Field || Key != u'\b') return;
  const String Text = Field->Text();
  if (Field->SelText() == Text || (Text.size() == 1 && Field->SelStart() > 0)) {
    Key = 0;
    Field->SetShowingTip(true);
  }
}

void TFmNoBorderCustom::etwanwanMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  PrepareWebEngine();
  TFsEdit* Field = FieldOf(Sender);
  if (!Field) return;
  if (Field->Text().empty() && (Field->SelStart() != 0 || Field->SelLength() != 0)) {
    Field->SetSelLength(0);
    Field->SetSelStart(0);
  }
}

void RegisterMainWindow() {
  static const bool Registered = [] {
    RegisterKitClasses();
    using F = TFmNoBorderCustom;
    PublishedClasses()
        .Register<F>(u"TFmNoBorderCustom", u"TForm")
        .Field(u"etwanwan", &F::etwanwan)
        .Field(u"btQuery", &F::btQuery)
        .Field(u"wb1", &F::wb1)
        .Field(u"imgTop", &F::imgTop)
        .Field(u"btnMinimize", &F::btnMinimize)
        .Field(u"btnMaximize", &F::btnMaximize)
        .Field(u"btnClose", &F::btnClose)
        .Field(u"lbTitle", &F::lbTitle)
        .Field(u"btnRestore", &F::btnRestore)
        .Field(u"imgBottom", &F::imgBottom)
        .Field(u"imgBottomLogo", &F::imgBottomLogo)
        .Field(u"lbUrl", &F::lbUrl)
        .Field(u"tm1", &F::tm1)
        .Field(u"spbg", &F::spbg)
        .Field(u"etKeyWord", &F::etKeyWord)
        .Method(u"tm1Timer", &F::tm1Timer)
        .Method(u"btQueryClick", &F::btQueryClick)
        .Method(u"lbUrlClick", &F::lbUrlClick)
        .Method(u"lbUrlMouseEnter", &F::lbUrlMouseEnter)
        .Method(u"lbUrlMouseLeave", &F::lbUrlMouseLeave)
        .Method(u"btnCloseClick", &F::btnCloseClick)
        .Method(u"btnMaximizeClick", &F::btnMaximizeClick)
        .Method(u"btnMinimizeClick", &F::btnMinimizeClick)
        .Method(u"btnRestoreClick", &F::btnRestoreClick)
        .Method(u"etwanwanEnter", &F::etwanwanEnter)
        .Method(u"etwanwanKeyDown", &F::etwanwanKeyDown)
        .Method(u"etwanwanKeyPress", &F::etwanwanKeyPress)
        .Method(u"etwanwanMouseEnter", &F::etwanwanMouseEnter)
        .Method(u"etwanwanMouseUp", &F::etwanwanMouseUp);
    return true;
  }();
  (void)Registered;
}
