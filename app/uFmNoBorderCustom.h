// The main window: a borderless, skinned form with a keyword field, a seller
// field and a query button; the query shows the maker's ranking page in an
// embedded web view. The window supplies its own frame: dragging by the
// background and title, edge resizing once the page is shown, and caption
// buttons.
#pragma once

#include <string>
#include <string_view>

#include "kit/FSEdit.h"
#include "kit/FSStdCtrls.h"
#include "platform/controls/extctrls.h"
#include "platform/forms/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/webbrowser.h"

// The form definition as written (app/uFmNoBorderCustom.dfm), with the
// placeholder "{site host}" for the link label's caption.
std::string_view FormDefinitionSource();

// The form definition the constructor reads: the written one with the host of
// the site address the program runs with as the link label's caption.
std::string FormDefinitionText();

// The sizing code of the band or corner of R that holds P, or 0 when P lies
// in none. The bands reach five pixels to each side of R's edges; edges are
// tried before corners.
int SizingHitTest(TPoint P, const TRect& R);

class TFmNoBorderCustom : public TForm {
 public:
  explicit TFmNoBorderCustom(TComponent* AOwner);

  // Controls, created by the form definition in this declaration order.
  TFsEdit* etwanwan = nullptr;
  TFsImageButton* btQuery = nullptr;
  TWebBrowser* wb1 = nullptr;
  TImage* imgTop = nullptr;
  TFsImageButton* btnMinimize = nullptr;
  TFsImageButton* btnMaximize = nullptr;
  TFsImageButton* btnClose = nullptr;
  TLabel* lbTitle = nullptr;
  TFsImageButton* btnRestore = nullptr;
  TImage* imgBottom = nullptr;
  TImage* imgBottomLogo = nullptr;
  TLabel* lbUrl = nullptr;
  TTimer* tm1 = nullptr;
  TShape* spbg = nullptr;
  TFsEdit* etKeyWord = nullptr;

  // Loads the page, lays the web view over the client area, shows the caption
  // buttons, centres a 980 x 820 window, switches edge resizing on, maximises
  // and gives the page the keyboard focus.
  void showWeb(const String& _url);

  // Published handlers, bound by the form definition.
  void tm1Timer(TObject* Sender);
  void btQueryClick(TObject* Sender);
  void lbUrlClick(TObject* Sender);
  void lbUrlMouseEnter(TObject* Sender);
  void lbUrlMouseLeave(TObject* Sender);
  void btnCloseClick(TObject* Sender);
  void btnMaximizeClick(TObject* Sender);
  void btnMinimizeClick(TObject* Sender);
  void btnRestoreClick(TObject* Sender);
  void etwanwanEnter(TObject* Sender);
  void etwanwanKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void etwanwanKeyPress(TObject* Sender, char16_t& Key);
  void etwanwanMouseEnter(TObject* Sender);
  void etwanwanMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // The recorded client rectangle and the resizing switch, for inspection.
  const TRect& lpRect() const { return FlpRect; }
  bool canSize() const { return FcanSize; }

  void WndProc(TMessage& Message) override;

 protected:
  // The main window's own hook for its window parameters; it adds nothing, so they are a borderless main form's.
  void CreateParams(TCreateParams& Params) override;
  void Resizing(TWindowState State) override;
  void Painted() override;
  // Decides which controls count as caption area (a drag handle). A derived
  // window can widen or narrow it.
  virtual void CaptionHitTest(TControl* AControl, TMessage& Message, bool& Handled);

  TRect FlpRect;
  bool FcanSize = false;

 private:
  void WMNCHitTest(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void MinimizeWindow();
  void ApplyClassStyle(bool Value);
  void ShowTipIfEmpty(TObject* Sender);
  void PrepareWebEngine();
  void IconTimerTick(TObject* Sender);

  bool FFirstFramePainted = false;
  // Sets the program's icons once the first frame is on the screen.
  TComponentPtr<TTimer> FIconTimer;
  bool FWebEngineAsked = false;
};

extern TFmNoBorderCustom* FmNoBorderCustom;

// Registers the main window's class, methods and fields for its definition.
void RegisterMainWindow();
