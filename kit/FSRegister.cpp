/*
 * Ties property names to accessors of the kit's objects, so that form definitions can set and
 * store them. RegisterKitClasses takes the shared registry and hands it to one helper for each of
 * the picture, the image button and the edit. Entries are streamed in the order they are listed,
 * so moving one changes what a setter finds already set when a form is read.
 */
#include "kit/FSRegister.h"

#include "kit/FSEdit.h"
#include "kit/FSGraphics.h"
#include "kit/FSStdCtrls.h"
#include "platform/definitions/published.h"

namespace {

// A new layout needs an entry here, besides its cases in the button's GetContentSize and
// PaintContent.
constexpr TIdent LayoutNames[] = {
    {u"blPictureLeft", blPictureLeft},     {u"blPictureRight", blPictureRight},
    {u"blPictureTop", blPictureTop},       {u"blPictureBottom", blPictureBottom},
    {u"blTextInPicture", blTextInPicture}, {u"blTextInStretchPicture", blTextInStretchPicture}};

// There is no setter: the button owns the picture for its whole life, so a definition fills that
// object in place.
TPropInfo StatePicture(String Name, TFsPicture* (TFsImageButton::*Get)() const) {
  return ObjectProperty<TFsImageButton>(std::move(Name), u"TFsPicture", Get);
}

void RegisterPicture(TClassRegistry& R) {
  // Picture stands first because taking a graphic runs PictureChanged, which overwrites the
  // transparency flag and, for a bitmap, the colour. Stored values read after it are the ones that
  // stay.
  R.Register<TFsPicture>(u"TFsPicture", u"TPersistent")
      .Publish({ObjectProperty<TFsPicture>(u"Picture", u"TPicture", &TFsPicture::Picture),
                ColorProperty<TFsPicture>(u"TransparentColor", &TFsPicture::TransparentColor,
                                          &TFsPicture::SetTransparentColor),
                BooleanProperty<TFsPicture>(u"Transparent", &TFsPicture::Transparent, &TFsPicture::SetTransparent)
                    .WithDefault(false)});
}

// The button's base classes are not registered on their own: only the image
// button is ever created.
void RegisterImageButton(TClassRegistry& R) {
  // The three defaults repeat the initial values of FLayout, FSpace and FShowCaption. A value
  // equal to its default is left out of the form and comes back from the constructor, so change
  // both places together. DownRadio stands before Down because the field starts true: a stored
  // Down read first would release the siblings even of a button whose radio behaviour is stored as
  // off.
  R.Register<TFsImageButton>(u"TFsImageButton", u"TControl")
      .Publish(
          {EnumProperty<TFsImageButton>(u"Layout", LayoutNames, &TFsImageButton::Layout, &TFsImageButton::SetLayout)
               .WithDefault(blTextInStretchPicture),
           IntegerProperty<TFsImageButton>(u"Space", &TFsImageButton::Space, &TFsImageButton::SetSpace)
               .WithDefault(4)
               .InRange(0, MaxCoordinate),
           BooleanProperty<TFsImageButton>(u"ShowCaption", &TFsImageButton::ShowCaption,
                                           &TFsImageButton::SetShowCaption)
               .WithDefault(true)})
      .Publish(StandardProperties(
          {u"Align", u"Anchors", u"AutoSize", u"Caption", u"Enabled", u"Font", u"ShowHint", u"Visible", u"OnClick"}))
      .Publish(
          {BooleanProperty<TFsImageButton>(u"AllowDown", &TFsImageButton::AllowDown, &TFsImageButton::SetAllowDown),
           BooleanProperty<TFsImageButton>(u"DownRadio", &TFsImageButton::DownRadio, &TFsImageButton::SetDownRadio),
           ComponentProperty<TFsImageButton, TFsDrawable>(u"Background", u"TFsDrawable", &TFsImageButton::Background,
                                                          &TFsImageButton::SetBackground),
           BooleanProperty<TFsImageButton>(u"Down", &TFsImageButton::Down, &TFsImageButton::SetDown),
           IntegerProperty<TFsImageButton>(u"Group", &TFsImageButton::Group, &TFsImageButton::SetGroup),
           StatePicture(u"Picture", &TFsImageButton::Picture),
           StatePicture(u"DisablePicture", &TFsImageButton::DisablePicture),
           StatePicture(u"MouseOverPicture", &TFsImageButton::MouseOverPicture),
           StatePicture(u"MouseDownPicture", &TFsImageButton::MouseDownPicture)});
}

// The edit's Font is its text font, not the drawing font, and its Text reads
// empty while the tip shows, so both are its own; the rest are the platform
// edit's.
void RegisterEdit(TClassRegistry& R) {
  // ShowTip stands before Text, so an empty Text read from a form meets the tip setting already in
  // force.
  R.Register<TFsEdit>(u"TFsEdit", u"TCustomEdit")
      .Publish({ObjectProperty<TFsEdit>(u"TipFont", u"TFont", &TFsEdit::TipFont),
                ObjectProperty<TFsEdit>(u"Font", u"TFont", &TFsEdit::Font),
                BooleanProperty<TFsEdit>(u"ShowTip", &TFsEdit::ShowTip, &TFsEdit::SetShowTip),
                StringProperty<TFsEdit>(u"Tip", &TFsEdit::Tip, &TFsEdit::SetTip).Always(),
                ColorProperty<TFsEdit>(u"BorderColor", &TFsEdit::BorderColor, &TFsEdit::SetBorderColor),
                ColorProperty<TFsEdit>(u"BorderColorHover", &TFsEdit::BorderColorHover, &TFsEdit::SetBorderColorHover),
                BooleanProperty<TFsEdit>(u"NumberOnly", &TFsEdit::NumberOnly, &TFsEdit::SetNumberOnly)})
      .Publish(StandardProperties({u"Align", u"Anchors", u"AutoSize", u"Color", u"Enabled", u"MaxLength",
                                   u"ParentColor", u"ParentFont", u"ParentShowHint", u"PasswordChar", u"ReadOnly",
                                   u"ShowHint", u"TabOrder"}))
      .Publish({StringProperty<TFsEdit>(u"Text", &TFsEdit::Text, &TFsEdit::SetText).StoredWhen([](TObject* O) {
                  // Asked for each object when it is written. Text reads empty while the tip
                  // shows, so there is no input to store then.
                  return !PublishedAs<TFsEdit>(O)->ShowingTip();
                }),
                StandardProperty(u"TabStop").WithDefault(true), StandardProperty(u"Visible")})
      .Publish(StandardProperties({u"OnChange", u"OnClick", u"OnDblClick", u"OnEnter", u"OnExit", u"OnKeyDown",
                                   u"OnKeyPress", u"OnKeyUp", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
                                   u"OnMouseMove", u"OnMouseUp"}));
}

}  // namespace

// The static's initialiser runs on the first call, and a concurrent caller waits for it to finish.
// If a registration throws, the static stays uninitialised and the next call starts again with the
// picture.
void RegisterKitClasses() {
  static const bool Registered = [] {
    TClassRegistry& R = PublishedClasses();
    RegisterPicture(R);
    RegisterImageButton(R);
    RegisterEdit(R);
    return true;
  }();
  (void)Registered;
}
