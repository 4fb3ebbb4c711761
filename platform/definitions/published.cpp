/*
 * Declares, class by class, which properties and events a form definition may set, with their
 * accessors, ranges, defaults and conditions for being stored. One table holds the descriptions
 * that several classes share; StandardProperty copies an entry out of it, and a class may refine
 * its copy before publishing it. PublishedClasses fills the registry on its first call, graphics
 * objects before controls. Object properties name the class of the object they lead to, so a path
 * such as Font.Height runs from a control's entry to one of TFont's. EncodePictureData belongs to
 * the writing side and turns a picture into the bytes of its Data property.
 */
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

// ColorIdents hands this table to code elsewhere. The colour properties below are made by
// ColorProperty without naming it.
constexpr TIdent ColorNames[] = {
    {u"clBlack", clBlack},         {u"clMaroon", clMaroon},
    {u"clGreen", clGreen},         {u"clNavy", clNavy},
    {u"clPurple", clPurple},       {u"clGray", clGray},
    {u"clSilver", clSilver},       {u"clRed", clRed},
    {u"clBlue", clBlue},           {u"clWhite", clWhite},
    {u"clNone", clNone},           {u"clDefault", clDefault},
    {u"clScrollBar", clScrollBar}, {u"clBtnFace", clBtnFace},
    {u"clWindow", clWindow},       {u"clWindowText", clWindowText},
    {u"clHighlight", clHighlight}, {u"clHighlightText", clHighlightText},
    {u"clGrayText", clGrayText},   {u"clBtnText", clBtnText},
    {u"clInfoBk", clInfoBk},       {u"clInfoText", clInfoText},
};

// Cursor is an integer property and these are names for some of its values, so the table is passed
// as an extra to IntegerProperty rather than to EnumProperty.
constexpr TIdent CursorNames[] = {
    {u"crDefault", crDefault}, {u"crNone", crNone},           {u"crArrow", crArrow},   {u"crCross", crCross},
    {u"crIBeam", crIBeam},     {u"crSizeNESW", crSizeNESW},   {u"crSizeNS", crSizeNS}, {u"crSizeNWSE", crSizeNWSE},
    {u"crSizeWE", crSizeWE},   {u"crHandPoint", crHandPoint},
};

// Names for some of the values of TFont's Charset, which is an integer property with the range 0
// to 255.
constexpr TIdent CharsetNames[] = {
    {u"ANSI_CHARSET", 0},          {u"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {u"SYMBOL_CHARSET", 2},        {u"MAC_CHARSET", 77},
    {u"SHIFTJIS_CHARSET", 128},    {u"HANGEUL_CHARSET", 129},
    {u"JOHAB_CHARSET", 130},       {u"GB2312_CHARSET", GB2312_CHARSET},
    {u"CHINESEBIG5_CHARSET", 136}, {u"GREEK_CHARSET", 161},
    {u"TURKISH_CHARSET", 162},     {u"VIETNAMESE_CHARSET", 163},
    {u"HEBREW_CHARSET", 177},      {u"ARABIC_CHARSET", 178},
    {u"BALTIC_CHARSET", 186},      {u"RUSSIAN_CHARSET", 204},
    {u"THAI_CHARSET", 222},        {u"EASTEUROPE_CHARSET", 238},
    {u"OEM_CHARSET", 255},
};

// The numbers are the positions of the elements in the set, counted from 0. They are not masks: as
// a mask, 0 would select nothing and 3 would overlap 1 and 2.
constexpr TIdent FontStyleNames[] = {{u"fsBold", 0}, {u"fsItalic", 1}, {u"fsUnderline", 2}, {u"fsStrikeOut", 3}};

constexpr TIdent AlignNames[] = {{u"alNone", alNone},    {u"alTop", alTop},     {u"alBottom", alBottom},
                                 {u"alLeft", alLeft},    {u"alRight", alRight}, {u"alClient", alClient},
                                 {u"alCustom", alCustom}};

// Positions again, not masks. They must stay in step with akLeft and its fellows, because the
// default of Anchors is computed from those constants through TAnchors.
constexpr TIdent AnchorNames[] = {{u"akLeft", 0}, {u"akTop", 1}, {u"akRight", 2}, {u"akBottom", 3}};

// The prefix bs also occurs in BrushStyleNames. The two do not clash, because a property is bound
// to one table: BorderStyle to this one, a brush's Style to the other.
constexpr TIdent FormBorderStyleNames[] = {
    {u"bsNone", bsNone},     {u"bsSingle", bsSingle},         {u"bsSizeable", bsSizeable},
    {u"bsDialog", bsDialog}, {u"bsToolWindow", bsToolWindow}, {u"bsSizeToolWin", bsSizeToolWin}};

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

// This and the next two are conditions for StoredWhen. A value that follows the parent is not the
// control's own, and storing it would write the parent's current value into the child. The object
// passed in must be a TControl, since the cast relies on it.
bool NotParentColor(TObject* O) { return !PublishedAs<TControl>(O)->ParentColor(); }
bool NotParentFont(TObject* O) { return !PublishedAs<TControl>(O)->ParentFont(); }
bool NotParentShowHint(TObject* O) { return !PublishedAs<TControl>(O)->ParentShowHint(); }

// Builds the shared table in three groups: accessors of TControl, then of TWinControl, then of
// TCustomEdit. A class may pick only from the groups of its own ancestors; ReadOnly on a TLabel
// would call an edit's method on something that is no edit. Names must be unique across the
// groups, as the lookup stops at the first match.
std::vector<TPropInfo> MakeStandardProperties() {
  std::vector<TPropInfo> L;
  // Positions may be negative, for a control that begins left of or above its parent's area; the
  // sizes below start at 0.
  L.push_back(
      IntegerProperty<TControl>(u"Left", &TControl::Left, &TControl::SetLeft).InRange(-MaxCoordinate, MaxCoordinate));
  L.push_back(
      IntegerProperty<TControl>(u"Top", &TControl::Top, &TControl::SetTop).InRange(-MaxCoordinate, MaxCoordinate));
  L.push_back(IntegerProperty<TControl>(u"Width", &TControl::Width, &TControl::SetWidth).InRange(0, MaxCoordinate));
  L.push_back(IntegerProperty<TControl>(u"Height", &TControl::Height, &TControl::SetHeight).InRange(0, MaxCoordinate));
  L.push_back(EnumProperty<TControl>(u"Align", AlignNames, &TControl::Align, &TControl::SetAlign).WithDefault(alNone));
  L.push_back(
      BooleanProperty<TControl>(u"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins)
          .WithDefault(false));
  L.push_back(ObjectProperty<TControl>(u"Margins", u"TMargins", &TControl::Margins));
  // The default is given as the set's bits, computed from the constants rather than written as a
  // number.
  L.push_back(SetProperty<TControl>(u"Anchors", AnchorNames, &TControl::Anchors, &TControl::SetAnchors)
                  .WithDefault(TAnchors{akLeft, akTop}.Bits()));
  L.push_back(BooleanProperty<TControl>(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).WithDefault(false));
  L.push_back(StringProperty<TControl>(u"Caption", &TControl::Caption, &TControl::SetCaption));
  L.push_back(ColorProperty<TControl>(u"Color", &TControl::Color, &TControl::SetColor)
                  .WithDefault(clWindow)
                  .StoredWhen(NotParentColor));
  L.push_back(IntegerProperty<TControl>(u"Cursor", &TControl::Cursor, &TControl::SetCursor, CursorNames)
                  .WithDefault(crDefault));
  L.push_back(BooleanProperty<TControl>(u"Enabled", &TControl::Enabled, &TControl::SetEnabled).WithDefault(true));
  // No default is given, only the condition that the font is the control's own. TCustomForm lifts
  // that condition with StoredWhen(nullptr), as a form keeps its own font.
  L.push_back(ObjectProperty<TControl>(u"Font", u"TFont", &TControl::Font).StoredWhen(NotParentFont));
  L.push_back(StringProperty<TControl>(u"Hint", &TControl::Hint, &TControl::SetHint));
  L.push_back(
      BooleanProperty<TControl>(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor).WithDefault(false));
  L.push_back(
      BooleanProperty<TControl>(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).WithDefault(true));
  L.push_back(BooleanProperty<TControl>(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
                  .WithDefault(true));
  // Stored only when it does not follow the parent. TCustomForm removes the condition and gives a
  // default of false instead.
  L.push_back(BooleanProperty<TControl>(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
                  .StoredWhen(NotParentShowHint));
  L.push_back(BooleanProperty<TControl>(u"Visible", &TControl::Visible, &TControl::SetVisible).WithDefault(true));
  L.push_back(EventProperty(u"OnClick", u"TNotifyEvent", &TControl::OnClick));
  L.push_back(EventProperty(u"OnDblClick", u"TNotifyEvent", &TControl::OnDblClick));
  L.push_back(EventProperty(u"OnMouseDown", u"TMouseEvent", &TControl::OnMouseDown));
  L.push_back(EventProperty(u"OnMouseEnter", u"TNotifyEvent", &TControl::OnMouseEnter));
  L.push_back(EventProperty(u"OnMouseLeave", u"TNotifyEvent", &TControl::OnMouseLeave));
  L.push_back(EventProperty(u"OnMouseMove", u"TMouseMoveEvent", &TControl::OnMouseMove));
  L.push_back(EventProperty(u"OnMouseUp", u"TMouseEvent", &TControl::OnMouseUp));

  // The range lets -1 be read, but a negative order is not stored: the condition asks for 0 or
  // more.
  L.push_back(IntegerProperty<TWinControl>(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
                  .StoredWhen([](TObject* O) { return PublishedAs<TWinControl>(O)->TabOrder() >= 0; })
                  .InRange(-1, INT32_MAX));
  // A default should agree with what the constructor leaves behind. TWebBrowser's constructor
  // turns TabStop on, so its registration replaces this false with true; TEdit's does the same.
  L.push_back(
      BooleanProperty<TWinControl>(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).WithDefault(false));
  L.push_back(EventProperty(u"OnEnter", u"TNotifyEvent", &TWinControl::OnEnter));
  L.push_back(EventProperty(u"OnExit", u"TNotifyEvent", &TWinControl::OnExit));
  L.push_back(EventProperty(u"OnKeyDown", u"TKeyEvent", &TWinControl::OnKeyDown));
  L.push_back(EventProperty(u"OnKeyPress", u"TKeyPressEvent", &TWinControl::OnKeyPress));
  L.push_back(EventProperty(u"OnKeyUp", u"TKeyEvent", &TWinControl::OnKeyUp));

  // From here on the accessors belong to TCustomEdit, so these entries suit edits and their
  // descendants alone.
  L.push_back(BooleanProperty<TCustomEdit>(u"Ctl3D", &TCustomEdit::Ctl3D, &TCustomEdit::SetCtl3D).WithDefault(true));
  L.push_back(IntegerProperty<TCustomEdit>(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength)
                  .WithDefault(0)
                  .InRange(0, INT32_MAX));
  L.push_back(BooleanProperty<TCustomEdit>(u"ParentCtl3D", &TCustomEdit::ParentCtl3D, &TCustomEdit::SetParentCtl3D)
                  .WithDefault(true));
  L.push_back(CharProperty<TCustomEdit>(u"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar)
                  .WithDefault(0));
  L.push_back(
      BooleanProperty<TCustomEdit>(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).WithDefault(false));
  L.push_back(StringProperty<TCustomEdit>(u"Text", &TCustomEdit::Text, &TCustomEdit::SetText));
  L.push_back(EventProperty(u"OnChange", u"TNotifyEvent", &TCustomEdit::OnChange));
  return L;
}

// Built on the first lookup and kept for the rest of the run. Callers of StandardProperty get
// copies, so a WithDefault or StoredWhen in one class's registration does not reach another class.
const std::vector<TPropInfo>& StandardTable() {
  static const std::vector<TPropInfo> Table = MakeStandardProperties();
  return Table;
}

// Registers the root class and the objects that controls own and expose as properties. A class
// names its parent by text, and the order here and in RegisterControls puts the parent first.
void RegisterGraphicsObjects(TClassRegistry& R) {
  R.Register<TPersistent>(u"TPersistent", u"");
  // Height may lie on either side of zero, as in Font.Height = -12, so its range is symmetrical.
  // Name is marked Always, unlike the other properties of the font.
  R.Register<TFont>(u"TFont", u"TPersistent")
      .Publish(
          {IntegerProperty<TFont>(u"Charset", &TFont::Charset, &TFont::SetCharset, CharsetNames).InRange(0, 255),
           ColorProperty<TFont>(u"Color", &TFont::Color, &TFont::SetColor),
           IntegerProperty<TFont>(u"Height", &TFont::Height, &TFont::SetHeight).InRange(-MaxFontHeight, MaxFontHeight),
           StringProperty<TFont>(u"Name", &TFont::Name, &TFont::SetName).Always(),
           SetProperty<TFont>(u"Style", FontStyleNames, &TFont::Style, &TFont::SetStyle)});

  // Brush and pen both have a Color and a Style, but with different defaults and different style
  // names. They are no controls either, so the shared table cannot serve them.
  R.Register<TBrush>(u"TBrush", u"TPersistent")
      .Publish(
          {ColorProperty<TBrush>(u"Color", &TBrush::Color, &TBrush::SetColor).WithDefault(clWhite),
           EnumProperty<TBrush>(u"Style", BrushStyleNames, &TBrush::Style, &TBrush::SetStyle).WithDefault(bsSolid)});
  R.Register<TPen>(u"TPen", u"TPersistent")
      .Publish(
          {ColorProperty<TPen>(u"Color", &TPen::Color, &TPen::SetColor).WithDefault(clBlack),
           EnumProperty<TPen>(u"Style", PenStyleNames, &TPen::Style, &TPen::SetStyle).WithDefault(psSolid),
           IntegerProperty<TPen>(u"Width", &TPen::Width, &TPen::SetWidth).WithDefault(1).InRange(0, MaxCoordinate)});

  // The four sides differ only in name and accessors. Their default of 3 and their range are kept
  // here, so that a change applies to them alike.
  auto Margin = [](String Name, int (TMargins::*Get)() const, void (TMargins::*Set)(int)) {
    return IntegerProperty<TMargins>(std::move(Name), Get, Set).WithDefault(3).InRange(0, MaxCoordinate);
  };
  // Left and Top here are the margins' own and not the control's. A definition reaches them
  // through the control's Margins property, as in Margins.Left.
  R.Register<TMargins>(u"TMargins", u"TPersistent")
      .Publish({Margin(u"Left", &TMargins::Left, &TMargins::SetLeft), Margin(u"Top", &TMargins::Top, &TMargins::SetTop),
                Margin(u"Right", &TMargins::Right, &TMargins::SetRight),
                Margin(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom)});

  // A picture is stored as the file its graphic encodes to; reading it picks
  // the graphic class by the data's signature.
  TPropInfo PictureData = DataProperty<TPicture>(
      u"Data", [](TPicture* P) { return EncodePictureData(*P); }, &TPicture::LoadFromMemory);
  // A second way to load the same property, for data that comes with a scale. Both are handed on
  // unchanged to the picture, which does the decoding. DataProperty takes just the plain getter
  // and setter, so this one is added to the finished description.
  PictureData.SetDenseData = [](TObject* O, double Scale, std::span<const std::uint8_t> V) {
    PublishedAs<TPicture>(O)->LoadDenseFromMemory(Scale, V);
  };
  // PictureData is a local description, so it must be complete at this point, with SetDenseData
  // already filled in.
  R.Register<TPicture>(u"TPicture", u"TPersistent").Publish(PictureData);
}

// The base classes publish little, and a concrete class lists what it offers. TControl has
// accessors for Caption, for example, but TImage does not publish it. A property added to the
// shared table therefore appears nowhere until a class names it here.
void RegisterControls(TClassRegistry& R) {
  R.Register<TComponent>(u"TComponent", u"TPersistent");
  // These six reach the controls below by inheritance, so their own lists need not repeat them.
  // TCustomForm names Width and Height again only to change when they are stored.
  R.Register<TControl>(u"TControl", u"TComponent")
      .Publish(StandardProperties({u"Left", u"Top", u"Width", u"Height", u"Cursor", u"Hint"}));
  // This class and the next add no properties of their own. They are registered so that the
  // classes below can name them as parents.
  R.Register<TWinControl>(u"TWinControl", u"TControl");
  R.Register<TGraphicControl>(u"TGraphicControl", u"TControl");

  // A form stores its client size, not its outer size, and its own font.
  R.Register<TCustomForm>(u"TCustomForm", u"TWinControl")
      .Publish({StandardProperty(u"Width").StoredWhen([](TObject*) { return false; }),
                StandardProperty(u"Height").StoredWhen([](TObject*) { return false; }),
                EnumProperty<TCustomForm>(u"BorderStyle", FormBorderStyleNames, &TCustomForm::BorderStyle,
                                          &TCustomForm::SetBorderStyle)
                    .WithDefault(bsSizeable),
                StandardProperty(u"Caption"),
                IntegerProperty<TCustomForm>(u"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
                    .InRange(0, MaxCoordinate),
                IntegerProperty<TCustomForm>(u"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
                    .InRange(0, MaxCoordinate),
                StandardProperty(u"Color").WithDefault(clBtnFace),
                ColorProperty<TCustomForm>(u"TransparentColorValue", &TCustomForm::TransparentColorValue,
                                           &TCustomForm::SetTransparentColorValue)
                    .WithDefault(clBlack),
                StandardProperty(u"Font").StoredWhen(nullptr),
                EnumProperty<TCustomForm>(u"Position", PositionNames, &TCustomForm::Position, &TCustomForm::SetPosition)
                    .WithDefault(poDesigned),
                StandardProperty(u"ShowHint").StoredWhen(nullptr).WithDefault(false),
                // The platform lays out at 96 pixels per inch and measures text
                // itself, so both are accepted and the first is kept as 96.
                IntegerProperty<TCustomForm>(
                    u"PixelsPerInch", [](TCustomForm*) { return 96; }, [](TCustomForm*, long long) {}),
                IntegerProperty<TCustomForm>(u"TextHeight", nullptr, [](TCustomForm*, long long) {})});
  // Adds nothing to TCustomForm, where the properties of forms are published.
  R.Register<TForm>(u"TForm", u"TCustomForm");

  // These lists are named local variables, so their arrays last until the function returns. They
  // may be passed to StandardProperties as often as needed, but must not be kept beyond this call.
  const std::initializer_list<std::u16string_view> Placement = {u"Align", u"AlignWithMargins", u"Anchors"};
  const std::initializer_list<std::u16string_view> MouseEvents = {
      u"OnClick", u"OnDblClick", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp"};

  // A label sizes itself to its text by default, so the standard AutoSize default of false is
  // replaced with true on this class's copy.
  R.Register<TLabel>(u"TLabel", u"TGraphicControl")
      .Publish(StandardProperties(Placement))
      .Publish(
          {StandardProperty(u"AutoSize").WithDefault(true), StandardProperty(u"Caption"), StandardProperty(u"Color"),
           StandardProperty(u"Enabled"), StandardProperty(u"Font"), StandardProperty(u"Margins"),
           StandardProperty(u"ParentColor"), StandardProperty(u"ParentFont"), StandardProperty(u"ParentShowHint"),
           StandardProperty(u"ShowHint"),
           BooleanProperty<TLabel>(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent).WithDefault(false),
           StandardProperty(u"Visible")})
      .Publish(StandardProperties(MouseEvents));

  // Picture leads to an object registered as TPicture, so a definition writes Picture.Data to set
  // the image. Center and Stretch are made here because the shared table does not hold them.
  R.Register<TImage>(u"TImage", u"TGraphicControl")
      .Publish(StandardProperties(Placement))
      .Publish({StandardProperty(u"AutoSize"),
                BooleanProperty<TImage>(u"Center", &TImage::Center, &TImage::SetCenter).WithDefault(false),
                StandardProperty(u"Enabled"), StandardProperty(u"Margins"), StandardProperty(u"ParentShowHint"),
                ObjectProperty<TImage>(u"Picture", u"TPicture", &TImage::Picture), StandardProperty(u"ShowHint"),
                BooleanProperty<TImage>(u"Stretch", &TImage::Stretch, &TImage::SetStretch).WithDefault(false),
                StandardProperty(u"Visible")})
      .Publish(StandardProperties(MouseEvents));

  // Spells out its mouse events instead of using MouseEvents, because it does not publish OnClick
  // and OnDblClick.
  R.Register<TShape>(u"TShape", u"TGraphicControl")
      .Publish(StandardProperties(Placement))
      .Publish({ObjectProperty<TShape>(u"Brush", u"TBrush", &TShape::Brush), StandardProperty(u"Enabled"),
                StandardProperty(u"Margins"), ObjectProperty<TShape>(u"Pen", u"TPen", &TShape::Pen),
                EnumProperty<TShape>(u"Shape", ShapeNames, &TShape::Shape, &TShape::SetShape).WithDefault(stRectangle),
                StandardProperty(u"Visible")})
      .Publish(StandardProperties({u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp"}));

  // A timer is a component but no control. Its Enabled is therefore built on TTimer's own
  // accessors, since the standard Enabled would cast the object to TControl. OnTimer goes through
  // a getter and a setter, where the standard events are bound to a member directly.
  R.Register<TTimer>(u"TTimer", u"TComponent")
      .Publish(
          {BooleanProperty<TTimer>(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).WithDefault(true),
           IntegerProperty<TTimer>(u"Interval", &TTimer::Interval, &TTimer::SetInterval)
               .WithDefault(1000)
               .InRange(0, INT32_MAX),
           EventProperty<TTimer, TNotifyEvent>(u"OnTimer", u"TNotifyEvent", &TTimer::OnTimer, &TTimer::SetOnTimer)});

  // Publishes nothing itself, although the shared table has entries for its accessors. TEdit
  // chooses from them, and another descendant could choose differently.
  R.Register<TCustomEdit>(u"TCustomEdit", u"TWinControl");
  R.Register<TEdit>(u"TEdit", u"TCustomEdit")
      .Publish(StandardProperties({u"Align", u"Anchors", u"AutoSize", u"Color", u"Ctl3D", u"Enabled", u"Font",
                                   u"MaxLength", u"ParentColor", u"ParentCtl3D", u"ParentFont", u"ParentShowHint",
                                   u"PasswordChar", u"ReadOnly", u"ShowHint", u"TabOrder"}))
      .Publish(
          {StandardProperty(u"TabStop").WithDefault(true), StandardProperty(u"Text"), StandardProperty(u"Visible")})
      .Publish(StandardProperties({u"OnChange", u"OnClick", u"OnDblClick", u"OnEnter", u"OnExit", u"OnKeyDown",
                                   u"OnKeyPress", u"OnKeyUp", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
                                   u"OnMouseMove", u"OnMouseUp"}));

  // The browser's stored control state describes the native control's own
  // settings; the platform's web view has none to restore, so it is read and
  // dropped. Visible is the browser's own, as the class publishes it.
  R.Register<TWebBrowser>(u"TWebBrowser", u"TWinControl")
      .Publish(StandardProperties(Placement))
      .Publish(
          {StandardProperty(u"Margins"), StandardProperty(u"TabOrder"), StandardProperty(u"TabStop").WithDefault(true),
           BooleanProperty<TWebBrowser>(u"Visible", &TWebBrowser::Visible, &TWebBrowser::SetVisible).WithDefault(true),
           DataProperty<TWebBrowser>(u"ControlData", nullptr, [](TWebBrowser*, std::span<const std::uint8_t>) {})})
      .Publish(StandardProperties({u"OnEnter", u"OnExit"}));
}

}  // namespace

// Returns a copy, which the caller may refine. An unknown name throws, so a misspelt name in a
// registration passes the compiler and shows up at run time, when PublishedClasses is first
// called.
TPropInfo StandardProperty(std::u16string_view Name) {
  for (const TPropInfo& P : StandardTable())
    if (SameName(P.Name, Name)) return P;
  throw EInvalidOperation(u"No standard property " + String(Name));
}

// Keeps the order of Names. One unknown name makes the whole call throw, with no shortened list
// returned.
std::vector<TPropInfo> StandardProperties(std::initializer_list<std::u16string_view> Names) {
  std::vector<TPropInfo> List;
  List.reserve(Names.size());
  for (std::u16string_view Name : Names) List.push_back(StandardProperty(Name));
  return List;
}

TIdentTable ColorIdents() { return ColorNames; }

// The graphics objects come first because they include TPersistent, which TComponent names as its
// parent, and the classes that properties such as Font, Margins and Picture refer to.
static void RegisterPlatformClasses(TClassRegistry& Registry) {
  RegisterGraphicsObjects(Registry);
  RegisterControls(Registry);
}

TClassRegistry& PublishedClasses() {
  // Filled on first use rather than at start-up, and with the registry handed
  // in, so that no static initialisation order matters.
  static TClassRegistry Registry = [] {
    TClassRegistry R;
    // Nothing called from here may call PublishedClasses: the static is still being initialised,
    // and entering it again is undefined behaviour. If a registration throws, the static stays
    // unset and the next call starts over with a fresh registry.
    RegisterPlatformClasses(R);
    return R;
  }();
  // The reference is not const, so callers can register further classes in the same registry.
  return Registry;
}

// The getter behind TPicture's Data. A picture with no graphic, or with an empty one, gives no
// bytes and is not an error.
std::vector<std::uint8_t> EncodePictureData(const TPicture& Picture) {
  const TGraphic* Graphic = Picture.Graphic();
  if (!Graphic || Graphic->Empty()) return {};
  try {
    return Graphic->SaveToMemory();
  } catch (const EInvalidGraphic& E) {
    // A graphic that cannot be encoded is reported as a writing error with the same message, so
    // code that writes definitions can catch EWriteError. Other exceptions pass through unchanged.
    throw EWriteError(E.Message());
  }
}
