// The main window's two fields take at most 4,096 characters, far more than
// a seller name or a product link has: a paste of a megabyte keeps that many,
// typing into a full field is refused, the field goes on answering keys, and
// the query carries what the field kept.
#include <gtest/gtest.h>

#include "app/site.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/base/messages.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/edit.h"
#include "platform/headless/webview.h"

namespace {

constexpr int FieldLimit = 4096;

class FieldLimitTest : public ::testing::TestWithParam<const char*> {
 protected:
  FieldLimitTest() : Backend(headless::Install()), App(new TApplication()) {
    App->CreateForm(FmNoBorderCustom);
    Form = FmNoBorderCustom;
    App->Run();
    Backend.AdvanceTime(1);
  }
  ~FieldLimitTest() override {
    TComponent::Free(App);
    FmNoBorderCustom = nullptr;
  }

  TFsEdit* Field() const { return String(u"etwanwan") == FromUtf8(GetParam()) ? Form->etwanwan : Form->etKeyWord; }
  headless::THeadlessEdit& Native() { return *Backend.EditOf(Field()->Handle()); }
  // Ctrl+V in the focused field with Text on the clipboard: the key passes
  // the field's handlers (the key-down handler hides a showing tip), then the
  // edit pastes.
  void PasteKeys(const String& Text) {
    Backend.SetClipboard(Text);
    Native().UserFocus();
    Native().PressKey('V', 0, {ssCtrl});
  }

  headless::THeadlessBackend& Backend;
  TApplication* App;
  TFmNoBorderCustom* Form = nullptr;
};

TEST_P(FieldLimitTest, TheDefinitionGivesTheLimit) { EXPECT_EQ(Field()->MaxLength(), FieldLimit); }

TEST_P(FieldLimitTest, AMegabytePasteKeepsTheLimitAndTheFieldAnswers) {
  const String Megabyte(1 << 20, u'x');
  PasteKeys(u"https://item.example/?id=" + Megabyte);
  EXPECT_FALSE(Field()->ShowingTip());
  EXPECT_EQ(Field()->Text().size(), size_t{FieldLimit});
  EXPECT_EQ(Field()->Text().substr(0, 25), u"https://item.example/?id=");

  // A full field refuses what is typed and pasted, and still moves its caret.
  Native().Type(u"y");
  Native().Paste(u"zz");
  EXPECT_EQ(Field()->Text(), u"https://item.example/?id=" + String(FieldLimit - 25, u'x'));
  Native().PressKey(VK_LEFT);
  EXPECT_EQ(Field()->SelStart(), FieldLimit - 1);
  Native().PressKey(VK_BACK, 8);
  Native().Type(u"yz");
  EXPECT_EQ(Field()->Text().size(), size_t{FieldLimit});
  EXPECT_EQ(Field()->Text().substr(FieldLimit - 3), u"xyx");

  // Over a selection, a paste takes the selection's room too.
  Native().PressKey('A', 0, {ssCtrl});
  Native().Paste(u"shop");
  EXPECT_EQ(Field()->Text(), u"shop");
}

TEST_P(FieldLimitTest, TheQueryCarriesWhatTheFieldKept) {
  PasteKeys(String(FieldLimit + 10, u'q'));
  TFsEdit* Other = Field() == Form->etwanwan ? Form->etKeyWord : Form->etwanwan;
  Other->SetText(u"o");
  Form->btQueryClick(Form->btQuery);
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  const String Kept(FieldLimit, u'q');
  const String Expected =
      Field() == Form->etwanwan ? u"/#username=" + Kept + u"&keyword=o" : u"/#username=o&keyword=" + Kept;
  EXPECT_EQ(Backend.WebViews()[0]->Loads, (std::vector<String>{SiteAddress() + Expected}));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FieldLimitTest, ::testing::Values("etwanwan", "etKeyWord"),
                         [](const ::testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });

}  // namespace
