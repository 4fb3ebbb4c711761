// The kit's classes in form definitions: the image button's state pictures
// with their transparency, its down state and automatic sizing once loaded;
// the tip edit's fonts, tip and text settled by Loaded; what the writer
// always stores for them, and read -> write -> read.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "image_compare.h"
#include "png_samples.h"
#include "kit/FSEdit.h"
#include "kit/FSRegister.h"
#include "kit/FSStdCtrls.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/definitions/reader.h"
#include "platform/definitions/writer.h"
#include "platform/definitions/published.h"

namespace {

// Serves as the root of both directions of the tests: read from a definition text, or built empty
// and filled by hand for the writer. Both constructors register the classes first, because
// definitions refer to classes, fields and handlers by name.
class TKitForm : public TForm {
 public:
  explicit TKitForm(TComponent* AOwner) : TForm(AOwner) { Register(); }
  TKitForm(TComponent* AOwner, std::string_view Text) : TForm(AOwner) {
    Register();
    // The definition asks for pictures by name. Only button.png yields bytes; other names get an
    // empty span. The span merely points at the data, which is why ButtonPng keeps it in static
    // storage.
    ReadComponentDefinition(this, Text, [](std::string_view Name) -> std::span<const std::uint8_t> {
      return Name == "button.png" ? std::span<const std::uint8_t>(ButtonPng()) : std::span<const std::uint8_t>();
    });
  }

  // These stay null until a definition is read that has objects of the same names, so tests assert
  // on them before use.
  TFsImageButton* btQuery = nullptr;
  TFsEdit* etKey = nullptr;
  TFsEdit* etPass = nullptr;
  std::vector<String> Calls;

  void btQueryClick(TObject*) { Calls.push_back(u"btQueryClick"); }
  void etKeyEnter(TObject*) { Calls.push_back(u"etKeyEnter"); }

  // 60 x 20, see-through at the corners.
  static const Bytes& ButtonPng() {
    static const Bytes Png = [] {
      Bytes Samples;
      for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 60; ++X) {
          // Marks a 2 x 2 block in each corner: columns 0, 1, 58, 59 crossed with rows 0, 1, 18,
          // 19, which gives 16 clear pixels out of 1200.
          const bool Corner = (X < 2 || X > 57) && (Y < 2 || Y > 17);
          // Four samples per pixel, row by row, with alpha last. The count has to agree with the
          // size and alpha flag passed to EncodePng: 60 x 20 x 4 = 4800.
          Samples.insert(Samples.end(), {213, 234, 255, static_cast<std::uint8_t>(Corner ? 0 : 255)});
        }
      return EncodePng(60, 20, Samples);
    }();
    return Png;
  }

 private:
  // Runs for every form constructed. The kit's registration is called each time and so has to
  // tolerate repeats, while this form's own entry is made once, by the initialiser of a local
  // static.
  static void Register() {
    RegisterKitClasses();
    static const bool Registered = [] {
      // The names given here must match the object names and handler names in the definition text,
      // since that text is all the reader has to connect them by.
      PublishedClasses()
          .Register<TKitForm>(u"TKitForm", u"TForm")
          .Field(u"btQuery", &TKitForm::btQuery)
          .Field(u"etKey", &TKitForm::etKey)
          .Field(u"etPass", &TKitForm::etPass)
          .Method(u"btQueryClick", &TKitForm::btQueryClick)
          .Method(u"etKeyEnter", &TKitForm::etKeyEnter);
      return true;
    }();
    (void)Registered;
  }
};

// The values are picked to show which source wins. The button's 100 x 50 differs from its 60 x 20
// picture, the mouse-over colour differs from the clPurple of the other slots, and etPass has both
// a tip and a text. One test also searches for the exact NumberOnly line, indentation included.
const char* const Definition = R"(object FmKit: TKitForm
  ClientHeight = 179
  ClientWidth = 381
  object btQuery: TFsImageButton
    Left = 280
    Top = 80
    Width = 100
    Height = 50
    AutoSize = True
    OnClick = btQueryClick
    AllowDown = True
    DownRadio = True
    Down = True
    Group = 3
    Picture.Picture.Data = resource('button.png')
    Picture.TransparentColor = clPurple
    Picture.Transparent = True
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.Picture.Data = resource('button.png')
    MouseOverPicture.TransparentColor = 255
    MouseOverPicture.Transparent = True
    MouseDownPicture.TransparentColor = clPurple
  end
  object etKey: TFsEdit
    Left = 41
    Top = 79
    Width = 105
    Height = 20
    Hint = '输入关键词'
    TipFont.Charset = GB2312_CHARSET
    TipFont.Color = clGrayText
    TipFont.Height = -12
    TipFont.Name = '宋体'
    TipFont.Style = []
    Font.Charset = GB2312_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = '宋体'
    Font.Style = [fsItalic]
    ShowTip = True
    Tip = '输入关键词'
    BorderColor = 13738062
    BorderColorHover = 16770171
    NumberOnly = False
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    OnEnter = etKeyEnter
  end
  object etPass: TFsEdit
    Left = 152
    Top = 79
    Width = 122
    Height = 20
    ShowTip = True
    Tip = 'password'
    PasswordChar = '*'
    Text = 'secret'
    TabOrder = 1
  end
end
)";

// Forms are created with App as owner, so freeing App in the destructor takes them along and the
// tests delete nothing themselves.
class StreamKitTest : public ::testing::Test {
 protected:
  StreamKitTest() : Backend(headless::Install()), App(new TApplication()) {}
  ~StreamKitTest() override { TComponent::Free(App); }
  // Must stay declared above App: members are initialised in declaration order, and the headless
  // backend has to be installed before the application is constructed.
  headless::THeadlessBackend& Backend;
  TApplication* App;
};

}  // namespace

// With AutoSize on, the stored 100 x 50 gives way to the picture's 60 x 20, while Left and Top
// stay at 280 and 80.
TEST_F(StreamKitTest, ImageButtonTakesPicturesDownStateAndPictureSize) {
  auto* F = new TKitForm(App, Definition);
  TFsImageButton* B = F->btQuery;
  ASSERT_NE(B, nullptr);
  // Sizing was skipped while the pictures loaded; it holds once loaded.
  EXPECT_EQ(B->BoundsRect(), Bounds(280, 80, 60, 20));
  EXPECT_TRUE(B->AllowDown());
  EXPECT_TRUE(B->Down());
  EXPECT_EQ(B->Group(), 3);
  EXPECT_EQ(B->Picture()->Width(), 60);
  EXPECT_TRUE(B->Picture()->Transparent());
  EXPECT_EQ(B->Picture()->TransparentColor(), clPurple);
  // A PNG brings no transparent colour of its own, so the slot keeps the 255 from the definition.
  EXPECT_EQ(B->MouseOverPicture()->TransparentColor(), 255);
  // This slot was given a colour but no picture data, so it has no graphic and reports no width.
  EXPECT_EQ(B->DisablePicture()->Width(), 0);
  EXPECT_FALSE(B->DisablePicture()->Transparent());
  // Event equality covers object and method, so this also proves the handler is bound to this very
  // form.
  EXPECT_TRUE(B->OnClick == TNotifyEvent(F, &TKitForm::btQueryClick));
}

TEST_F(StreamKitTest, TipEditSettlesItsTipOnceLoaded) {
  auto* F = new TKitForm(App, Definition);
  TFsEdit* E = F->etKey;
  ASSERT_NE(E, nullptr);
  EXPECT_TRUE(E->ShowTip());
  EXPECT_TRUE(E->ShowingTip());
  // While the tip shows, the window itself holds the tip, but Text reports empty so that callers
  // don't take the tip for input.
  EXPECT_EQ(E->GetWindowText(), u"输入关键词");
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(E->Hint(), u"输入关键词");
  EXPECT_TRUE(E->ShowHint());
  // The published Font is the text font; the tip font draws while the tip shows.
  EXPECT_EQ(E->Font()->Style(), TFontStyles{fsItalic});
  EXPECT_EQ(E->TipFont()->Color(), clGrayText);
  // The cast reaches the control's own Font, the one in use for drawing, which the edit's
  // published Font hides. Here it equals the tip font, although E->Font() is the italic text font.
  EXPECT_EQ(static_cast<TControl*>(E)->Font()->Data(), E->TipFont()->Data());
  EXPECT_EQ(E->BorderColor(), 13738062);
  EXPECT_EQ(E->BorderColorHover(), 16770171);
  EXPECT_TRUE(E->OnEnter == TNotifyEvent(F, &TKitForm::etKeyEnter));

  // A stored text keeps the tip hidden and its password character.
  EXPECT_FALSE(F->etPass->ShowingTip());
  // ShowTip is on here too, but a non-empty text wins over the tip.
  EXPECT_EQ(F->etPass->Text(), u"secret");
  EXPECT_EQ(F->etPass->PasswordChar(), u'*');
  EXPECT_EQ(F->etPass->TabOrder(), 1);
}

// kit/FSEdit.h names what a form definition can set on a tip edit, in the
// order the writer stores it; the registry must publish exactly that.
TEST(StreamKitRegistry, TipEditPublishesTheNamesItsHeaderGivesInStreamOrder) {
  // This test builds no form, so nothing else has registered the classes for it.
  RegisterKitClasses();
  const TPublishedClass* Edit = PublishedClasses().Find(u"TFsEdit");
  ASSERT_NE(Edit, nullptr);
  std::vector<String> Names;
  for (const TPropInfo* Property : Edit->Properties()) Names.push_back(Property->Name);
  const std::vector<String> Expected = {u"Left",         u"Top",
                                        u"Width",        u"Height",
                                        u"Cursor",       u"Hint",
                                        u"TipFont",      u"Font",
                                        u"ShowTip",      u"Tip",
                                        u"BorderColor",  u"BorderColorHover",
                                        u"NumberOnly",   u"Align",
                                        u"Anchors",      u"AutoSize",
                                        u"Color",        u"Enabled",
                                        u"MaxLength",    u"ParentColor",
                                        u"ParentFont",   u"ParentShowHint",
                                        u"PasswordChar", u"ReadOnly",
                                        u"ShowHint",     u"TabOrder",
                                        u"Text",         u"TabStop",
                                        u"Visible",      u"OnChange",
                                        u"OnClick",      u"OnDblClick",
                                        u"OnEnter",      u"OnExit",
                                        u"OnKeyDown",    u"OnKeyPress",
                                        u"OnKeyUp",      u"OnMouseDown",
                                        u"OnMouseEnter", u"OnMouseLeave",
                                        u"OnMouseMove",  u"OnMouseUp"};
  // Comparing whole vectors catches a moved name as well as a missing or extra one.
  EXPECT_EQ(Names, Expected);
}

TEST_F(StreamKitTest, TipEditRefusesAClassLibraryEditNameThePlatformDoesNotPublish) {
  std::string Text = Definition;
  // Lands inside etKey, the only object with this line. If the line were no longer found, insert
  // would throw instead of letting the test run on unchanged text.
  Text.insert(Text.find("    NumberOnly = False\n"), "    CharCase = ecUpperCase\n");
  try {
    new TKitForm(App, Text);
    FAIL() << "read a property the tip edit does not publish";
  } catch (const EReadError& E) {
    // Checking for the property name keeps a read error from some other cause from passing.
    EXPECT_NE(E.Message().find(u"CharCase"), String::npos) << E.what();
  }
}

TEST_F(StreamKitTest, WriterStoresWhatTheKitAlwaysStores) {
  auto* F = new TKitForm(App);
  F->SetName(u"FmKit");
  auto* B = new TFsImageButton(F);
  B->SetName(u"bt");
  B->SetParent(F);
  auto* E = new TFsEdit(F);
  E->SetName(u"ed");
  E->SetParent(F);
  E->SetShowTip(true);
  E->SetTip(u"tip");
  // The button is matched as one unbroken block, so an extra stored property would fail the test.
  // The edit's lines are looked up singly, without regard to their order.
  const std::string Text = WriteComponentDefinition(F);
  // Every picture slot's colour, the down settings and the group have no
  // default; a slot's Transparent only when true, an empty picture not at all.
  EXPECT_NE(Text.find(R"(  object bt: TFsImageButton
    Left = 0
    Top = 0
    Width = 0
    Height = 0
    AllowDown = False
    DownRadio = True
    Down = False
    Group = 0
    Picture.TransparentColor = clPurple
    DisablePicture.TransparentColor = clPurple
    MouseOverPicture.TransparentColor = clPurple
    MouseDownPicture.TransparentColor = clPurple
  end
)"),
            std::string::npos)
      << Text;
  for (const char* Line : {"    TipFont.Color = clGrayText\n", "    Font.Color = clWindowText\n",
                           "    ShowTip = True\n", "    Tip = 'tip'\n", "    BorderColor = 13738062\n",
                           "    BorderColorHover = 16770171\n", "    NumberOnly = False\n"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << Text;
  // The tip shows, so there is no text to store.
  EXPECT_EQ(Text.find("    Text = "), std::string::npos) << Text;
  // A typed text replaces the tip, so now there is something to store.
  E->SetText(u"typed");
  EXPECT_NE(WriteComponentDefinition(F).find("    Text = 'typed'\n"), std::string::npos);

  // An empty tip is still written out, not left out as a default.
  E->SetTip(u"");
  EXPECT_NE(WriteComponentDefinition(F).find("    Tip = ''\n"), std::string::npos);
}

TEST_F(StreamKitTest, ReadWriteReadGivesTheSameState) {
  auto* A = new TKitForm(App, Definition);
  const std::string First = WriteComponentDefinition(A);
  // The writer embeds the picture bytes, so the second read doesn't depend on the name lookup.
  EXPECT_EQ(First.find("resource("), std::string::npos);
  auto* B = new TKitForm(App, First);
  // The second output is compared with the first, not with Definition, which the writer doesn't
  // reproduce: it still has resource names and the size from before automatic sizing.
  EXPECT_EQ(WriteComponentDefinition(B), First);
  EXPECT_EQ(B->btQuery->BoundsRect(), A->btQuery->BoundsRect());
  EXPECT_TRUE(B->btQuery->Down());
  EXPECT_TRUE(SameImage(B->btQuery->Picture()->Picture()->Graphic()->Image(),
                        A->btQuery->Picture()->Picture()->Graphic()->Image(), "btQuery"));
  EXPECT_EQ(B->btQuery->MouseOverPicture()->TransparentColor(), 255);
  EXPECT_EQ(B->etKey->Font()->Data(), A->etKey->Font()->Data());
  EXPECT_EQ(B->etKey->TipFont()->Data(), A->etKey->TipFont()->Data());
  // Had the tip been written as Text, this form would have read it as input and hidden the tip.
  EXPECT_TRUE(B->etKey->ShowingTip());
  EXPECT_EQ(B->etPass->Text(), u"secret");
  // The handler must belong to B, not to the form the text was written from.
  EXPECT_TRUE(B->etKey->OnEnter == TNotifyEvent(B, &TKitForm::etKeyEnter));
}
