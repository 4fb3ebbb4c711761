#include "platform/definitions/published.h"

#include "platform/controls/extctrls.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/forms/forms.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pictures.h"
#include "platform/controls/stdctrls.h"
#include "platform/definitions/errors.h"
#include "platform/controls/webbrowser.h"

namespace {

constexpr TIdent ColorNames[] = {
    {u"clBlack", clBlack},
    {u"clMaroon", clMaroon},
    {u"clGreen", clGreen},
    {u"clNavy", clNavy},
    {u"clPurple", clPurple},
    {u"clGray", clGray},
    {u"clSilver", clSilver},
    {u"clRed", clRed},
    {u"clBlue", clBlue},
    {u"clWhite", clWhite},
    {u"clNone", clNone},
    {u"clDefault", clDefault},
    {u"clScrollBar", clScrollBar},
    {u"clBtnFace", clBtnFace},
    {u"clWindow", clWindow},
    {u"clWindowText", clWindowText},
    {u"clHighlight", clHighlight},
    {u"clHighlightText", clHighlightText},
    {u"clGrayText", clGrayText},
    {u"clBtnText", clBtnText},
    {u"clInfoBk", clInfoBk},
    {u"clInfoText", clInfoText},
};

constexpr TIdent CursorNames[] = {
    {u"crDefault", crDefault}, {u"crNone", crNone},         {u"crArrow", crArrow},
    {u"crCross", crCross},     {u"crIBeam", crIBeam},       {u"crSizeNESW", crSizeNESW},
    {u"crSizeNS", crSizeNS},   {u"crSizeNWSE", crSizeNWSE}, {u"crSizeWE", crSizeWE},
    {u"crHandPoint", crHandPoint},
};

constexpr TIdent CharsetNames[] = {
    {u"ANSI_CHARSET", 0},        {u"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {u"SYMBOL_CHARSET", 2},      {u"MAC_CHARSET", 77},
    {u"SHIFTJIS_CHARSET", 128},  {u"HANGEUL_CHARSET", 129},
    {u"JOHAB_CHARSET", 130},     {u"GB2312_CHARSET", GB2312_CHARSET},
    {u"CHINESEBIG5_CHARSET", 136}, {u"GREEK_CHARSET", 161},
    {u"TURKISH_CHARSET", 162},   {u"VIETNAMESE_CHARSET", 163},
    {u"HEBREW_CHARSET", 177},    {u"ARABIC_CHARSET", 178},
    {u"BALTIC_CHARSET", 186},    {u"RUSSIAN_CHARSET", 204},
    {u"THAI_CHARSET", 222},      {u"EASTEUROPE_CHARSET", 238},
    {u"OEM_CHARSET", 255},
};

constexpr TIdent FontStyleNames[] = {
    {u"fsBold", 0}, {u"fsItalic", 1}, {u"fsUnderline", 2}, {u"fsStrikeOut", 3}};

constexpr TIdent AlignNames[] = {{u"alNone", alNone},     {u"alTop", alTop},     {u"alBottom", alBottom},
                                 {u"alLeft", alLeft},     {u"alRight", alRight}, {u"alClient", alClient},
                                 {u"alCustom", alCustom}};

constexpr TIdent AnchorNames[] = {{u"akLeft", 0}, {u"akTop", 1}, {u"akRight", 2}, {u"akBottom", 3}};

constexpr TIdent FormBorderStyleNames[] = {{u"bsNone", bsNone},         {u"bsSingle", bsSingle},
                                           {u"bsSizeable", bsSizeable}, {u"bsDialog", bsDialog},
                                           {u"bsToolWindow", bsToolWindow}, {u"bsSizeToolWin", bsSizeToolWin}};

constexpr TIdent PositionNames[] = {{u"poDesigned", poDesigned},
                                    {u"poDefault", poDefault},
                                    {u"poDefaultPosOnly", poDefaultPosOnly},
                                    {u"poDefaultSizeOnly", poDefaultSizeOnly},
                                    {u"poScreenCenter", poScreenCenter},
                                    {u"poDesktopCenter", poDesktopCenter},
                                    {u"poMainFormCenter", poMainFormCenter},
                                    {u"poOwnerFormCenter", poOwnerFormCenter}};

constexpr TIdent BrushStyleNames[] = {{u"bsSolid", bsSolid}, {u"bsClear", bsClear}};
constexpr TIdent PenStyleNames[] = {{u"psSolid", psSolid}, {u"psClear", psClear}};
constexpr TIdent ShapeNames[] = {{u"stRectangle", stRectangle}, {u"stSquare", stSquare},
                                 {u"stRoundRect", stRoundRect}, {u"stRoundSquare", stRoundSquare},
                                 {u"stEllipse", stEllipse},     {u"stCircle", stCircle}};

int AsInt(long long V) { return static_cast<int>(V); }

template <typename T>
TPropInfo ColorProperty(String Name, TColor (T::*Get)() const, void (T::*Set)(TColor)) {
  return IntegerProperty<T>(
      std::move(Name), [Get](T* O) { return (O->*Get)(); },
      [Set](T* O, long long V) { (O->*Set)(static_cast<TColor>(V)); }, ColorNames);
}

template <typename Ev>
TPropInfo ControlEvent(String Name, String TypeName, Ev TControl::*Field) {
  return EventProperty<TControl, Ev>(
      std::move(Name), std::move(TypeName), [Field](TControl* C) { return C->*Field; },
      [Field](TControl* C, Ev V) { C->*Field = V; });
}

template <typename Ev>
TPropInfo WinControlEvent(String Name, String TypeName, Ev TWinControl::*Field) {
  return EventProperty<TWinControl, Ev>(
      std::move(Name), std::move(TypeName), [Field](TWinControl* C) { return C->*Field; },
      [Field](TWinControl* C, Ev V) { C->*Field = V; });
}

bool NotParentColor(TObject* O) { return !PublishedAs<TControl>(O)->ParentColor(); }
bool NotParentFont(TObject* O) { return !PublishedAs<TControl>(O)->ParentFont(); }
bool NotParentShowHint(TObject* O) { return !PublishedAs<TControl>(O)->ParentShowHint(); }

std::vector<TPropInfo> MakeStandardProperties() {
  std::vector<TPropInfo> L;
  L.push_back(IntegerProperty<TControl>(
      u"Left", [](TControl* C) { return C->Left(); }, [](TControl* C, long long V) { C->SetLeft(AsInt(V)); })
      .InRange(-MaxCoordinate, MaxCoordinate));
  L.push_back(IntegerProperty<TControl>(
      u"Top", [](TControl* C) { return C->Top(); }, [](TControl* C, long long V) { C->SetTop(AsInt(V)); })
      .InRange(-MaxCoordinate, MaxCoordinate));
  L.push_back(IntegerProperty<TControl>(
      u"Width", [](TControl* C) { return C->Width(); },
      [](TControl* C, long long V) { C->SetWidth(AsInt(V)); })
      .InRange(0, MaxCoordinate));
  L.push_back(IntegerProperty<TControl>(
      u"Height", [](TControl* C) { return C->Height(); },
      [](TControl* C, long long V) { C->SetHeight(AsInt(V)); })
      .InRange(0, MaxCoordinate));
  L.push_back(EnumProperty<TControl>(
                  u"Align", AlignNames, [](TControl* C) { return C->Align(); },
                  [](TControl* C, long long V) { C->SetAlign(static_cast<TAlign>(V)); })
                  .WithDefault(alNone));
  L.push_back(BooleanProperty<TControl>(
                  u"AlignWithMargins", [](TControl* C) { return C->AlignWithMargins(); },
                  [](TControl* C, bool V) { C->SetAlignWithMargins(V); })
                  .WithDefault(false));
  L.push_back(ObjectProperty<TControl>(u"Margins", u"TMargins", [](TControl* C) { return C->Margins(); }));
  L.push_back(SetProperty<TControl>(
                  u"Anchors", AnchorNames, [](TControl* C) { return C->Anchors().Bits(); },
                  [](TControl* C, long long V) { C->SetAnchors(TAnchors::FromBits(static_cast<std::uint32_t>(V))); })
                  .WithDefault(TAnchors{akLeft, akTop}.Bits()));
  L.push_back(BooleanProperty<TControl>(
                  u"AutoSize", [](TControl* C) { return C->AutoSize(); },
                  [](TControl* C, bool V) { C->SetAutoSize(V); })
                  .WithDefault(false));
  L.push_back(StringProperty<TControl>(
      u"Caption", [](TControl* C) { return C->Caption(); }, [](TControl* C, const String& V) { C->SetCaption(V); }));
  L.push_back(ColorProperty<TControl>(u"Color", &TControl::Color, &TControl::SetColor)
                  .WithDefault(clWindow)
                  .StoredWhen(NotParentColor));
  L.push_back(IntegerProperty<TControl>(
                  u"Cursor", [](TControl* C) { return C->Cursor(); },
                  [](TControl* C, long long V) { C->SetCursor(AsInt(V)); }, CursorNames)
                  .WithDefault(crDefault));
  L.push_back(BooleanProperty<TControl>(
                  u"Enabled", [](TControl* C) { return C->Enabled(); },
                  [](TControl* C, bool V) { C->SetEnabled(V); })
                  .WithDefault(true));
  L.push_back(ObjectProperty<TControl>(u"Font", u"TFont", [](TControl* C) { return C->Font(); })
                  .StoredWhen(NotParentFont));
  L.push_back(StringProperty<TControl>(
      u"Hint", [](TControl* C) { return C->Hint(); }, [](TControl* C, const String& V) { C->SetHint(V); }));
  L.push_back(BooleanProperty<TControl>(
                  u"ParentColor", [](TControl* C) { return C->ParentColor(); },
                  [](TControl* C, bool V) { C->SetParentColor(V); })
                  .WithDefault(false));
  L.push_back(BooleanProperty<TControl>(
                  u"ParentFont", [](TControl* C) { return C->ParentFont(); },
                  [](TControl* C, bool V) { C->SetParentFont(V); })
                  .WithDefault(true));
  L.push_back(BooleanProperty<TControl>(
                  u"ParentShowHint", [](TControl* C) { return C->ParentShowHint(); },
                  [](TControl* C, bool V) { C->SetParentShowHint(V); })
                  .WithDefault(true));
  L.push_back(BooleanProperty<TControl>(
                  u"ShowHint", [](TControl* C) { return C->ShowHint(); },
                  [](TControl* C, bool V) { C->SetShowHint(V); })
                  .StoredWhen(NotParentShowHint));
  L.push_back(BooleanProperty<TControl>(
                  u"Visible", [](TControl* C) { return C->Visible(); },
                  [](TControl* C, bool V) { C->SetVisible(V); })
                  .WithDefault(true));
  L.push_back(ControlEvent(u"OnClick", u"TNotifyEvent", &TControl::OnClick));
  L.push_back(ControlEvent(u"OnDblClick", u"TNotifyEvent", &TControl::OnDblClick));
  L.push_back(ControlEvent(u"OnMouseDown", u"TMouseEvent", &TControl::OnMouseDown));
  L.push_back(ControlEvent(u"OnMouseEnter", u"TNotifyEvent", &TControl::OnMouseEnter));
  L.push_back(ControlEvent(u"OnMouseLeave", u"TNotifyEvent", &TControl::OnMouseLeave));
  L.push_back(ControlEvent(u"OnMouseMove", u"TMouseMoveEvent", &TControl::OnMouseMove));
  L.push_back(ControlEvent(u"OnMouseUp", u"TMouseEvent", &TControl::OnMouseUp));

  L.push_back(IntegerProperty<TWinControl>(
                  u"TabOrder", [](TWinControl* C) { return C->TabOrder(); },
                  [](TWinControl* C, long long V) { C->SetTabOrder(AsInt(V)); })
                  .StoredWhen([](TObject* O) { return PublishedAs<TWinControl>(O)->TabOrder() >= 0; })
                  .InRange(-1, INT32_MAX));
  L.push_back(BooleanProperty<TWinControl>(
                  u"TabStop", [](TWinControl* C) { return C->TabStop(); },
                  [](TWinControl* C, bool V) { C->SetTabStop(V); })
                  .WithDefault(false));
  L.push_back(WinControlEvent(u"OnEnter", u"TNotifyEvent", &TWinControl::OnEnter));
  L.push_back(WinControlEvent(u"OnExit", u"TNotifyEvent", &TWinControl::OnExit));
  L.push_back(WinControlEvent(u"OnKeyDown", u"TKeyEvent", &TWinControl::OnKeyDown));
  L.push_back(WinControlEvent(u"OnKeyPress", u"TKeyPressEvent", &TWinControl::OnKeyPress));
  L.push_back(WinControlEvent(u"OnKeyUp", u"TKeyEvent", &TWinControl::OnKeyUp));

  L.push_back(BooleanProperty<TCustomEdit>(
                  u"Ctl3D", [](TCustomEdit* C) { return C->Ctl3D(); },
                  [](TCustomEdit* C, bool V) { C->SetCtl3D(V); })
                  .WithDefault(true));
  L.push_back(IntegerProperty<TCustomEdit>(
                  u"MaxLength", [](TCustomEdit* C) { return C->MaxLength(); },
                  [](TCustomEdit* C, long long V) { C->SetMaxLength(AsInt(V)); })
                  .WithDefault(0)
                  .InRange(0, INT32_MAX));
  L.push_back(BooleanProperty<TCustomEdit>(
                  u"ParentCtl3D", [](TCustomEdit* C) { return C->ParentCtl3D(); },
                  [](TCustomEdit* C, bool V) { C->SetParentCtl3D(V); })
                  .WithDefault(true));
  L.push_back(CharProperty<TCustomEdit>(
                  u"PasswordChar", [](TCustomEdit* C) { return C->PasswordChar(); },
                  [](TCustomEdit* C, char16_t V) { C->SetPasswordChar(V); })
                  .WithDefault(0));
  L.push_back(BooleanProperty<TCustomEdit>(
                  u"ReadOnly", [](TCustomEdit* C) { return C->ReadOnly(); },
                  [](TCustomEdit* C, bool V) { C->SetReadOnly(V); })
                  .WithDefault(false));
  L.push_back(StringProperty<TCustomEdit>(
      u"Text", [](TCustomEdit* C) { return C->Text(); }, [](TCustomEdit* C, const String& V) { C->SetText(V); }));
  L.push_back(EventProperty<TCustomEdit, TNotifyEvent>(
      u"OnChange", u"TNotifyEvent", [](TCustomEdit* C) { return C->OnChange; },
      [](TCustomEdit* C, TNotifyEvent V) { C->OnChange = V; }));
  return L;
}

const std::vector<TPropInfo>& StandardTable() {
  static const std::vector<TPropInfo> Table = MakeStandardProperties();
  return Table;
}

void RegisterGraphicsObjects(TClassRegistry& R) {
  R.Register<TPersistent>(u"TPersistent", u"");
  R.Register<TFont>(u"TFont", u"TPersistent")
      .Publish({IntegerProperty<TFont>(
                    u"Charset", [](TFont* F) { return F->Charset(); },
                    [](TFont* F, long long V) { F->SetCharset(static_cast<TFontCharset>(V)); }, CharsetNames)
                    .InRange(0, 255),
                ColorProperty<TFont>(u"Color", &TFont::Color, &TFont::SetColor),
                IntegerProperty<TFont>(
                    u"Height", [](TFont* F) { return F->Height(); },
                    [](TFont* F, long long V) { F->SetHeight(AsInt(V)); })
                    .InRange(-MaxFontHeight, MaxFontHeight),
                StringProperty<TFont>(
                    u"Name", [](TFont* F) { return F->Name(); }, [](TFont* F, const String& V) { F->SetName(V); })
                    .Always(),
                SetProperty<TFont>(
                    u"Style", FontStyleNames, [](TFont* F) { return F->Style().Bits(); },
                    [](TFont* F, long long V) { F->SetStyle(TFontStyles::FromBits(static_cast<std::uint32_t>(V))); })});

  R.Register<TBrush>(u"TBrush", u"TPersistent")
      .Publish({ColorProperty<TBrush>(u"Color", &TBrush::Color, &TBrush::SetColor).WithDefault(clWhite),
                EnumProperty<TBrush>(
                    u"Style", BrushStyleNames, [](TBrush* B) { return B->Style(); },
                    [](TBrush* B, long long V) { B->SetStyle(static_cast<TBrushStyle>(V)); })
                    .WithDefault(bsSolid)});
  R.Register<TPen>(u"TPen", u"TPersistent")
      .Publish({ColorProperty<TPen>(u"Color", &TPen::Color, &TPen::SetColor).WithDefault(clBlack),
                EnumProperty<TPen>(
                    u"Style", PenStyleNames, [](TPen* P) { return P->Style(); },
                    [](TPen* P, long long V) { P->SetStyle(static_cast<TPenStyle>(V)); })
                    .WithDefault(psSolid),
                IntegerProperty<TPen>(
                    u"Width", [](TPen* P) { return P->Width(); }, [](TPen* P, long long V) { P->SetWidth(AsInt(V)); })
                    .WithDefault(1)
                    .InRange(0, MaxCoordinate)});

  auto Margin = [](String Name, int (TMargins::*Get)() const, void (TMargins::*Set)(int)) {
    return IntegerProperty<TMargins>(
               std::move(Name), [Get](TMargins* M) { return (M->*Get)(); },
               [Set](TMargins* M, long long V) { (M->*Set)(AsInt(V)); })
        .WithDefault(3)
        .InRange(0, MaxCoordinate);
  };
  R.Register<TMargins>(u"TMargins", u"TPersistent")
      .Publish({Margin(u"Left", &TMargins::Left, &TMargins::SetLeft), Margin(u"Top", &TMargins::Top, &TMargins::SetTop),
                Margin(u"Right", &TMargins::Right, &TMargins::SetRight),
                Margin(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom)});

  // A picture is stored as the file its graphic encodes to; reading it picks
  // the graphic class by the data's signature.
  TPropInfo PictureData = DataProperty<TPicture>(
      u"Data", [](TPicture* P) { return EncodePictureData(*P); },
      [](TPicture* P, std::span<const std::uint8_t> V) { P->LoadFromMemory(V); });
  PictureData.SetDenseData = [](TObject* O, int Scale, std::span<const std::uint8_t> V) {
    PublishedAs<TPicture>(O)->LoadDenseFromMemory(Scale, V);
  };
  R.Register<TPicture>(u"TPicture", u"TPersistent").Publish(PictureData);
}

void RegisterControls(TClassRegistry& R) {
  R.Register<TComponent>(u"TComponent", u"TPersistent");
  R.Register<TControl>(u"TControl", u"TComponent")
      .Publish(StandardProperties({u"Left", u"Top", u"Width", u"Height", u"Cursor", u"Hint"}));
  R.Register<TWinControl>(u"TWinControl", u"TControl");
  R.Register<TGraphicControl>(u"TGraphicControl", u"TControl");

  // A form stores its client size, not its outer size, and its own font.
  R.Register<TCustomForm>(u"TCustomForm", u"TWinControl")
      .Publish({StandardProperty(u"Width").StoredWhen([](TObject*) { return false; }),
                StandardProperty(u"Height").StoredWhen([](TObject*) { return false; }),
                EnumProperty<TCustomForm>(
                    u"BorderStyle", FormBorderStyleNames, [](TCustomForm* F) { return F->BorderStyle(); },
                    [](TCustomForm* F, long long V) { F->SetBorderStyle(static_cast<TFormBorderStyle>(V)); })
                    .WithDefault(bsSizeable),
                StandardProperty(u"Caption"),
                IntegerProperty<TCustomForm>(
                    u"ClientHeight", [](TCustomForm* F) { return F->ClientHeight(); },
                    [](TCustomForm* F, long long V) { F->SetClientHeight(AsInt(V)); })
                    .InRange(0, MaxCoordinate),
                IntegerProperty<TCustomForm>(
                    u"ClientWidth", [](TCustomForm* F) { return F->ClientWidth(); },
                    [](TCustomForm* F, long long V) { F->SetClientWidth(AsInt(V)); })
                    .InRange(0, MaxCoordinate),
                StandardProperty(u"Color").WithDefault(clBtnFace),
                ColorProperty<TCustomForm>(u"TransparentColorValue", &TCustomForm::TransparentColorValue,
                                           &TCustomForm::SetTransparentColorValue)
                    .WithDefault(clBlack),
                StandardProperty(u"Font").StoredWhen(nullptr),
                EnumProperty<TCustomForm>(
                    u"Position", PositionNames, [](TCustomForm* F) { return F->Position(); },
                    [](TCustomForm* F, long long V) { F->SetPosition(static_cast<TPosition>(V)); })
                    .WithDefault(poDesigned),
                StandardProperty(u"ShowHint").StoredWhen(nullptr).WithDefault(false),
                // The platform lays out at 96 pixels per inch and measures text
                // itself, so both are accepted and the first is kept as 96.
                IntegerProperty<TCustomForm>(
                    u"PixelsPerInch", [](TCustomForm*) { return 96; }, [](TCustomForm*, long long) {}),
                IntegerProperty<TCustomForm>(u"TextHeight", nullptr, [](TCustomForm*, long long) {})});
  R.Register<TForm>(u"TForm", u"TCustomForm");

  const std::initializer_list<std::u16string_view> Placement = {u"Align", u"AlignWithMargins", u"Anchors"};
  const std::initializer_list<std::u16string_view> MouseEvents = {
      u"OnClick", u"OnDblClick", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp"};

  R.Register<TLabel>(u"TLabel", u"TGraphicControl")
      .Publish(StandardProperties(Placement))
      .Publish({StandardProperty(u"AutoSize").WithDefault(true), StandardProperty(u"Caption"),
                StandardProperty(u"Color"), StandardProperty(u"Enabled"), StandardProperty(u"Font"),
                StandardProperty(u"Margins"),
                StandardProperty(u"ParentColor"), StandardProperty(u"ParentFont"),
                StandardProperty(u"ParentShowHint"), StandardProperty(u"ShowHint"),
                BooleanProperty<TLabel>(
                    u"Transparent", [](TLabel* L) { return L->Transparent(); },
                    [](TLabel* L, bool V) { L->SetTransparent(V); })
                    .WithDefault(false),
                StandardProperty(u"Visible")})
      .Publish(StandardProperties(MouseEvents));

  R.Register<TImage>(u"TImage", u"TGraphicControl")
      .Publish(StandardProperties(Placement))
      .Publish({StandardProperty(u"AutoSize"),
                BooleanProperty<TImage>(
                    u"Center", [](TImage* I) { return I->Center(); }, [](TImage* I, bool V) { I->SetCenter(V); })
                    .WithDefault(false),
                StandardProperty(u"Enabled"), StandardProperty(u"Margins"), StandardProperty(u"ParentShowHint"),
                ObjectProperty<TImage>(u"Picture", u"TPicture", [](TImage* I) { return I->Picture(); }),
                StandardProperty(u"ShowHint"),
                BooleanProperty<TImage>(
                    u"Stretch", [](TImage* I) { return I->Stretch(); }, [](TImage* I, bool V) { I->SetStretch(V); })
                    .WithDefault(false),
                StandardProperty(u"Visible")})
      .Publish(StandardProperties(MouseEvents));

  R.Register<TShape>(u"TShape", u"TGraphicControl")
      .Publish(StandardProperties(Placement))
      .Publish({ObjectProperty<TShape>(u"Brush", u"TBrush", [](TShape* S) { return S->Brush(); }),
                StandardProperty(u"Enabled"), StandardProperty(u"Margins"),
                ObjectProperty<TShape>(u"Pen", u"TPen", [](TShape* S) { return S->Pen(); }),
                EnumProperty<TShape>(
                    u"Shape", ShapeNames, [](TShape* S) { return S->Shape(); },
                    [](TShape* S, long long V) { S->SetShape(static_cast<TShapeType>(V)); })
                    .WithDefault(stRectangle),
                StandardProperty(u"Visible")})
      .Publish(StandardProperties(
          {u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp"}));

  R.Register<TTimer>(u"TTimer", u"TComponent")
      .Publish({BooleanProperty<TTimer>(
                    u"Enabled", [](TTimer* T) { return T->Enabled(); }, [](TTimer* T, bool V) { T->SetEnabled(V); })
                    .WithDefault(true),
                IntegerProperty<TTimer>(
                    u"Interval", [](TTimer* T) { return T->Interval(); },
                    [](TTimer* T, long long V) { T->SetInterval(static_cast<unsigned>(V)); })
                    .WithDefault(1000)
                    .InRange(0, INT32_MAX),
                EventProperty<TTimer, TNotifyEvent>(
                    u"OnTimer", u"TNotifyEvent", [](TTimer* T) { return T->OnTimer(); },
                    [](TTimer* T, TNotifyEvent V) { T->SetOnTimer(V); })});

  R.Register<TCustomEdit>(u"TCustomEdit", u"TWinControl");
  R.Register<TEdit>(u"TEdit", u"TCustomEdit")
      .Publish(StandardProperties({u"Align", u"Anchors", u"AutoSize", u"Color", u"Ctl3D", u"Enabled", u"Font",
                                   u"MaxLength", u"ParentColor", u"ParentCtl3D", u"ParentFont",
                                   u"ParentShowHint", u"PasswordChar", u"ReadOnly", u"ShowHint", u"TabOrder"}))
      .Publish({StandardProperty(u"TabStop").WithDefault(true), StandardProperty(u"Text"),
                StandardProperty(u"Visible")})
      .Publish(StandardProperties({u"OnChange", u"OnClick", u"OnDblClick", u"OnEnter", u"OnExit", u"OnKeyDown",
                                   u"OnKeyPress", u"OnKeyUp", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
                                   u"OnMouseMove", u"OnMouseUp"}));

  // The browser's stored control state describes the native control's own
  // settings; the platform's web view has none to restore, so it is read and
  // dropped. Visible is the browser's own, as the class publishes it.
  R.Register<TWebBrowser>(u"TWebBrowser", u"TWinControl")
      .Publish(StandardProperties(Placement))
      .Publish({StandardProperty(u"Margins"), StandardProperty(u"TabOrder"),
                StandardProperty(u"TabStop").WithDefault(true),
                BooleanProperty<TWebBrowser>(
                    u"Visible", [](TWebBrowser* W) { return W->Visible(); },
                    [](TWebBrowser* W, bool V) { W->SetVisible(V); })
                    .WithDefault(true),
                DataProperty<TWebBrowser>(u"ControlData", nullptr,
                                          [](TWebBrowser*, std::span<const std::uint8_t>) {})})
      .Publish(StandardProperties({u"OnEnter", u"OnExit"}));
}

}  // namespace

TPropInfo StandardProperty(std::u16string_view Name) {
  for (const TPropInfo& P : StandardTable())
    if (SameName(P.Name, Name)) return P;
  throw EInvalidOperation(u"No standard property " + String(Name));
}

std::vector<TPropInfo> StandardProperties(std::initializer_list<std::u16string_view> Names) {
  std::vector<TPropInfo> List;
  List.reserve(Names.size());
  for (std::u16string_view Name : Names) List.push_back(StandardProperty(Name));
  return List;
}

TIdentTable ColorIdents() { return ColorNames; }

static void RegisterPlatformClasses(TClassRegistry& Registry) {
  RegisterGraphicsObjects(Registry);
  RegisterControls(Registry);
}

TClassRegistry& PublishedClasses() {
  // Filled on first use rather than at start-up, and with the registry handed
  // in, so that no static initialisation order matters.
  static TClassRegistry Registry = [] {
    TClassRegistry R;
    RegisterPlatformClasses(R);
    return R;
  }();
  return Registry;
}

std::vector<std::uint8_t> EncodePictureData(const TPicture& Picture) {
  const TGraphic* Graphic = Picture.Graphic();
  if (!Graphic || Graphic->Empty()) return {};
  try {
    return Graphic->SaveToMemory();
  } catch (const EInvalidGraphic& E) {
    throw EWriteError(E.Message());
  }
}
