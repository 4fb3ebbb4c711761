// What assistive technology is told about the controls a window draws itself
// (roles, names, places, which of them it sees at all), that their click goes
// the way a mouse click goes, and that windowed controls carry their names to
// the native side. Then the main window as a screen reader meets it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/site.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/controls/accessibility.h"
#include "platform/controls/capture.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/forms/application.h"
#include "platform/inbound/accessibility.h"
#include "platform_fixture.h"
#include "recording_probe.h"

namespace {

// A probe presented as a push button.
class TProbeButton : public TRecordingProbe {
 public:
  explicit TProbeButton(TComponent* AOwner) : TRecordingProbe(AOwner) {
    SetAccessibleRole(TAccessibleRole::PushButton);
  }
};

// A control's key is its address, so it names the control only while that control lives.
std::uintptr_t KeyOf(const TControl* Control) { return reinterpret_cast<std::uintptr_t>(Control); }

class AccessibilityTest : public PlatformTest {};

}  // namespace

TEST_F(AccessibilityTest, RolesAndNamesComeFromTheClassUnlessSet) {
  auto* Label = Place<TLabel>(Form, 0, 0, 10, 10);
  auto* Image = Place<TImage>(Form, 0, 0, 10, 10);
  auto* Shape = Place<TShape>(Form, 0, 0, 10, 10);
  auto* Edit = Place<TEdit>(Form, 0, 0, 10, 10);
  Label->SetCaption(u"Title");
  // Hint and text are both set, so the check below shows which of the two the edit's name is taken
  // from.
  Edit->SetHint(u"Keyword");
  Edit->SetText(u"typed");
  EXPECT_EQ(Label->AccessibleRole(), TAccessibleRole::Label);
  EXPECT_EQ(Label->AccessibleName(), u"Title");
  EXPECT_EQ(Image->AccessibleRole(), TAccessibleRole::Image);
  EXPECT_EQ(Image->AccessibleName(), u"");
  EXPECT_EQ(Shape->AccessibleRole(), TAccessibleRole::None);
  EXPECT_EQ(Edit->AccessibleName(), u"Keyword") << "an edit's caption is what the user typed";

  Label->SetAccessibleRole(TAccessibleRole::Link);
  Label->SetAccessibleName(u"Home page");
  EXPECT_EQ(Label->AccessibleRole(), TAccessibleRole::Link);
  EXPECT_EQ(Label->AccessibleName(), u"Home page");
  Label->SetAccessibleName(u"");
  EXPECT_EQ(Label->AccessibleName(), u"Title") << "an empty name gives the default back";
}

// The controls are created out of reading order, and several must not be listed: Hidden is not
// shown, Decoration is an image without a name, Outline has no role, Covered lies under the edit,
// and Empty has no area. The edit itself is left out as well, being a windowed control.
TEST_F(AccessibilityTest, ItemsAreTheSeenControlsWithARoleInReadingOrder) {
  auto* Below = Place<TProbeButton>(Form, 10, 60, 40, 20);
  auto* Right = Place<TProbeButton>(Form, 60, 10, 40, 20);
  auto* Left = Place<TLabel>(Form, 5, 10, 30, 12);
  auto* Hidden = Place<TProbeButton>(Form, 0, 90, 20, 20);
  auto* Decoration = Place<TImage>(Form, 0, 0, 200, 5);
  auto* Logo = Place<TImage>(Form, 120, 90, 30, 10);
  auto* Outline = Place<TShape>(Form, 0, 0, 200, 120);
  auto* Covered = Place<TProbeButton>(Form, 150, 20, 20, 20);
  // Spans 140,10 to 190,60 and so hides the whole of Covered, which spans 150,20 to 170,40.
  auto* Cover = Place<TEdit>(Form, 140, 10, 50, 50);
  auto* Empty = Place<TProbeButton>(Form, 0, 100, 0, 0);
  // Automatic sizing has to be off before the bounds and caption are set, or the label would fit
  // itself to its text and the expected rectangle would not hold.
  Left->SetAutoSize(false);
  Left->SetBounds(5, 10, 30, 12);
  Left->SetCaption(u"Name");
  Below->SetAccessibleName(u"Go");
  Right->SetAccessibleName(u"Close");
  Right->SetHint(u"Closes the window");
  Right->SetEnabled(false);
  Hidden->SetAccessibleName(u"Hidden");
  Hidden->Hide();
  Logo->SetAccessibleName(u"Maker");
  (void)Decoration, (void)Outline, (void)Covered, (void)Cover, (void)Empty;
  ShowForm();

  const std::vector<backend::TAccessibleItem> Items = AccessibleItems(*Form);
  // Left and Right share the top 10, so the smaller left edge comes first; Below at 60 and Logo at
  // 90 follow. A disabled button stays in the list, marked as not enabled but still clickable.
  const std::vector<backend::TAccessibleItem> Expected = {
      // Key, role, name, description, bounds, enabled, clickable.
      {KeyOf(Left), TAccessibleRole::Label, u"Name", u"", Rect(5, 10, 35, 22), true, false},
      {KeyOf(Right), TAccessibleRole::PushButton, u"Close", u"Closes the window", Rect(60, 10, 100, 30), false, true},
      {KeyOf(Below), TAccessibleRole::PushButton, u"Go", u"", Rect(10, 60, 50, 80), true, true},
      {KeyOf(Logo), TAccessibleRole::Image, u"Maker", u"", Rect(120, 90, 150, 100), true, false},
  };
  // Stops the test on a wrong count, as the loop indexes both vectors with the same I.
  ASSERT_EQ(Items.size(), Expected.size());
  for (size_t I = 0; I < Items.size(); ++I) {
    SCOPED_TRACE(ToUtf8(Expected[I].Name));
    EXPECT_EQ(Items[I], Expected[I]);
  }
  EXPECT_EQ(inbound::AccessibleItems(Form->Handle()), Items) << "the backend's entry answers the same";
  EXPECT_TRUE(inbound::AccessibleItems(nullptr).empty());

  // With the edit gone and Hidden shown, two more buttons appear. Covered, at top 20, falls
  // between Right and Below, and is listed although it has no name. Hidden shares the top 90 with
  // Logo and comes first because it lies further left.
  Cover->Hide();
  Hidden->Show();
  std::vector<std::uintptr_t> Keys;
  for (const auto& Item : AccessibleItems(*Form)) Keys.push_back(Item.Key);
  EXPECT_EQ(Keys, (std::vector<std::uintptr_t>{KeyOf(Left), KeyOf(Right), KeyOf(Covered), KeyOf(Below), KeyOf(Hidden),
                                               KeyOf(Logo)}));
}

TEST_F(AccessibilityTest, AClickGoesAsTheMouseGivesOneWithoutTheEnter) {
  auto* Button = Place<TProbeButton>(Form, 20, 30, 40, 20);
  ShowForm();
  // The button starts at 20,30, so this point is 20,10 inside it, the middle of its 40 by 20 area.
  // The accessible click is expected to land on the same spot.
  Window->Click(40, 40);
  const std::vector<std::string> ByMouse = Button->Events;
  // The mouse events were copied first; leaving and clearing then ensure that nothing the pointer
  // caused is counted for the accessible click.
  Window->MouseLeave();
  Button->Events.clear();

  EXPECT_TRUE(inbound::AccessibleClick(Form->Handle(), KeyOf(Button)));
  EXPECT_EQ(ByMouse, (std::vector<std::string>{"enter", "down 20,10 captured", "click", "up 20,10"}));
  EXPECT_EQ(Button->Events, (std::vector<std::string>{"down 20,10 captured", "click", "up 20,10"}));
  // The press took the capture, so the click must also have given it back.
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(AccessibilityTest, NoClickWhereTheMouseCouldNotClickEither) {
  auto* Disabled = Place<TProbeButton>(Form, 0, 0, 20, 20);
  auto* Hidden = Place<TProbeButton>(Form, 30, 0, 20, 20);
  auto* Covered = Place<TProbeButton>(Form, 60, 0, 20, 20);
  // Covers 55,0 to 95,30, and with it the whole third button.
  Place<TEdit>(Form, 55, 0, 40, 30);
  Disabled->SetEnabled(false);
  Hidden->Hide();
  ShowForm();
  for (TProbeButton* Button : {Disabled, Hidden, Covered}) {
    EXPECT_FALSE(inbound::AccessibleClick(Form->Handle(), KeyOf(Button)));
    EXPECT_TRUE(Button->Events.empty());
  }
  // The form's own key is refused too: only the controls drawn on it can be clicked this way.
  EXPECT_FALSE(inbound::AccessibleClick(Form->Handle(), KeyOf(Form)));
  EXPECT_FALSE(inbound::AccessibleClick(nullptr, KeyOf(Disabled)));
}

TEST_F(AccessibilityTest, AnEditCarriesItsNameToItsNativeEdit) {
  auto* Edit = Place<TEdit>(Form, 0, 0, 80, 20);
  Edit->SetHint(u"Keyword");
  ShowForm();
  // The native edit is looked up once and kept, so the checks below show that later changes reach
  // the same object.
  headless::THeadlessEdit* Native = Backend.EditOf(Edit->Handle());
  ASSERT_NE(Native, nullptr);
  EXPECT_EQ(Native->AccessibleName, u"Keyword");
  Edit->SetHint(u"Seller");
  EXPECT_EQ(Native->AccessibleName, u"Seller");
  // A name that was set wins over the hint, which is still Seller at this point.
  Edit->SetAccessibleName(u"Search words");
  EXPECT_EQ(Native->AccessibleName, u"Search words");
}

TEST_F(AccessibilityTest, AnEditsValueIsItsTextUnlessItIsAPasswordField) {
  auto* Edit = Place<TEdit>(Form, 0, 0, 80, 20);
  auto* Label = Place<TLabel>(Form, 0, 30, 80, 20);
  ShowForm();
  // An empty edit answers with an empty string, which is a value; nullopt means that there is no
  // value to tell. The two must stay distinct.
  EXPECT_EQ(inbound::AccessibleValue(Edit->Handle()), String());
  Edit->SetText(u"typed");
  EXPECT_EQ(inbound::AccessibleValue(Edit->Handle()), u"typed");
  Edit->SetPasswordChar(u'*');
  EXPECT_EQ(inbound::AccessibleValue(Edit->Handle()), std::nullopt) << "a password is never read out";
  (void)Label;
  EXPECT_EQ(inbound::AccessibleValue(Form->Handle()), std::nullopt) << "no edit";
  EXPECT_EQ(inbound::AccessibleValue(nullptr), std::nullopt);
}

namespace {

class MainWindowAccessibilityTest : public ::testing::Test {
 protected:
  // The headless backend is installed in the initialiser list, before the application and its form
  // are created in the body. The form is reached through the global that CreateForm fills, and Run
  // comes back here with the window ready for the tests.
  MainWindowAccessibilityTest() : Backend(headless::Install()) {
    App = new TApplication();
    App->CreateForm(FmNoBorderCustom);
    Form = FmNoBorderCustom;
    App->Run();
  }
  ~MainWindowAccessibilityTest() override {
    TComponent::Free(App);
    // Keeps the global from carrying this test's form over into the next one.
    FmNoBorderCustom = nullptr;
  }

  // Only role and name are compared, so the main window's layout can change without touching the
  // expected lists.
  struct TSeen {
    TAccessibleRole Role;
    String Name;
    friend bool operator==(const TSeen&, const TSeen&) = default;
  };
  std::vector<TSeen> Seen() {
    std::vector<TSeen> Out;
    for (const auto& Item : inbound::AccessibleItems(Form->Handle())) Out.push_back({Item.Role, Item.Name});
    return Out;
  }
  bool Click(const TControl* Control) { return inbound::AccessibleClick(Form->Handle(), KeyOf(Control)); }

  headless::THeadlessBackend& Backend;
  TApplication* App = nullptr;
  TFmNoBorderCustom* Form = nullptr;
};

using R = TAccessibleRole;

}  // namespace

// The two edits are missing from the list because they are windowed; their names are checked on
// their native edits instead. The Clickable flags come in the same order as the list, so the one
// false belongs to the title label.
TEST_F(MainWindowAccessibilityTest, BeforeTheQueryItSeesCloseTitleQueryLogoAndLink) {
  EXPECT_EQ(Seen(), (std::vector<TSeen>{{R::PushButton, u"关闭"},
                                        {R::Label, u"Torvane v1.1"},
                                        {R::PushButton, u"查询"},
                                        {R::Image, u"Torvane"},
                                        {R::Link, Form->lbUrl->Caption()}}));
  EXPECT_FALSE(Form->lbUrl->Caption().empty());
  std::vector<bool> Clickable;
  for (const auto& Item : inbound::AccessibleItems(Form->Handle())) Clickable.push_back(Item.Clickable);
  EXPECT_EQ(Clickable, (std::vector<bool>{true, false, true, true, true})) << "all but the title";
  EXPECT_EQ(inbound::AccessibleItems(Form->Handle()).back().Description, u"点击使用 更多工具");
  EXPECT_EQ(Backend.EditOf(Form->etKeyWord->Handle())->AccessibleName, u"输入关键词");
  EXPECT_EQ(Backend.EditOf(Form->etwanwan->Handle())->AccessibleName, u"输入旺旺或商品链接");
}

TEST_F(MainWindowAccessibilityTest, AFieldsValueIsWhatWasTypedNeverItsTip) {
  // The keyword field has the focus, the seller field shows its tip.
  HWND Seller = Form->etwanwan->Handle();
  // The rest proves something only while the tip is showing, hence the stop if it isn't.
  ASSERT_TRUE(Form->etwanwan->ShowingTip());
  EXPECT_EQ(Backend.EditOf(Seller)->GetText(), u"输入旺旺或商品链接") << "the native edit holds the tip";
  EXPECT_EQ(inbound::AccessibleValue(Seller), String());
  // The native edit takes the focus before the typing, as it would with a user, so the tip makes
  // way and only the typed text counts.
  Backend.EditOf(Seller)->UserFocus();
  Backend.EditOf(Seller)->Type(u"shop");
  EXPECT_EQ(inbound::AccessibleValue(Seller), u"shop");
}

TEST_F(MainWindowAccessibilityTest, TheQueryButtonsActionRunsTheQueryAndTheCaptionButtonsFollow) {
  // True means that the click was delivered, not that a query ran: here the form answers with a
  // message box instead.
  ASSERT_TRUE(Click(Form->btQuery));
  ASSERT_EQ(Backend.MessageBoxes.size(), 1u) << "empty fields are refused as for a mouse click";
  EXPECT_EQ(Backend.MessageBoxes[0].Text, u"请先输入要查询的旺旺名");

  Form->etwanwan->SetText(u"shop");
  Form->etKeyWord->SetText(u"tea");
  ASSERT_TRUE(Click(Form->btQuery));
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  // The seller field goes into username and the keyword field into keyword. The single entry also
  // shows that the refused click loaded nothing.
  EXPECT_EQ(Backend.WebViews()[0]->Loads, (std::vector<String>{SiteAddress() + u"/#username=shop&keyword=tea"}));
  // The page covers the query button; the caption buttons the query showed
  // come in, with restore for the maximised window.
  EXPECT_EQ(Seen(), (std::vector<TSeen>{{R::PushButton, u"最小化"},
                                        {R::PushButton, u"还原"},
                                        {R::PushButton, u"关闭"},
                                        {R::Label, u"Torvane v1.1"},
                                        {R::Image, u"Torvane"},
                                        {R::Link, Form->lbUrl->Caption()}}));

  ASSERT_TRUE(Click(Form->btnRestore));
  // The second place in the list now holds the maximise button, which has taken the place of
  // restore.
  EXPECT_EQ(Seen()[1], (TSeen{R::PushButton, u"最大化"}));
  EXPECT_FALSE(Click(Form->btnRestore)) << "gone with its button";
}

TEST_F(MainWindowAccessibilityTest, TheLinkAndTheLogoOpenTheSite) {
  ASSERT_TRUE(Click(Form->lbUrl));
  ASSERT_TRUE(Click(Form->imgBottomLogo));
  // Each of the two clicks opens the address once, so it is listed twice.
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{SiteAddress(), SiteAddress()}));
}
