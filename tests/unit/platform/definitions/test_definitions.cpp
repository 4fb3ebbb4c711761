// Form definitions read while a form is constructed: components created in
// text order with owner, parent and field; properties set in text order while
// loading; events bound to the form's published methods; Loaded once each;
// malformed texts refused with the line and the property, leaving nothing
// behind; the writer's defaults, and read -> write -> read.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "image_compare.h"
#include "png_samples.h"
#include "platform/controls/extctrls.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/edit.h"
#include "platform/headless/window.h"
#include "platform/png/pngimage.h"
#include "platform/definitions/published.h"
#include "platform/controls/stdctrls.h"
#include "platform/definitions/reader.h"
#include "platform/definitions/writer.h"
#include "platform/definitions/registry.h"

namespace {

// What happened, in order, across the components of a test.
std::vector<String> Trace;

// A snapshot taken at one setter call. The defaulted comparison lets a test compare whole vectors,
// which checks the order and the number of calls along with the two states.
struct TSetRecord {
  String Property;
  bool Loading;
  bool Parented;
  friend bool operator==(const TSetRecord&, const TSetRecord&) = default;
};

// A windowless control whose setters record when they ran.
class TProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int First() const { return FFirst; }
  void SetFirst(int Value) { Record(u"First", FFirst, Value); }
  int Second() const { return FSecond; }
  void SetSecond(int Value) { Record(u"Second", FSecond, Value); }
  const String& Note() const { return FNote; }
  // Does by hand what Record does for the integers, since Record stores into an int field. The
  // entry is added before the value is stored.
  void SetNote(const String& Value) {
    Sets.push_back({u"Note", ComponentState().Contains(csLoading), Parent() != nullptr});
    FNote = Value;
  }
  TProbe* Partner() const { return FPartner; }
  void SetPartner(TProbe* Value) {
    Sets.push_back({u"Partner", ComponentState().Contains(csLoading), Parent() != nullptr});
    FPartner = Value;
  }
  // Leaves its mark twice: the counter shows a repeated call on one probe, the shared Trace shows
  // the order among different components.
  void Loaded() override {
    TGraphicControl::Loaded();
    ++LoadedCount;
    Trace.push_back(u"Loaded " + Name());
  }
  // Grows by one entry at each setter call, even when the value stays the same, so a property set
  // twice shows up as two entries.
  std::vector<TSetRecord> Sets;
  int LoadedCount = 0;

 private:
  // Reads csLoading and the parent at the moment of the call; looking at them after the read would
  // show only the final state.
  void Record(const char16_t* Property, int& Field, int Value) {
    Sets.push_back({Property, ComponentState().Contains(csLoading), Parent() != nullptr});
    Field = Value;
  }
  int FFirst = 0;
  int FSecond = 0;
  String FNote;
  // Refers to another probe without owning it; both belong to the form in these tests.
  TProbe* FPartner = nullptr;
};

// A control that sizes itself from its constructor on and owns a part made
// there; it notes whether each was loading when made, and counts measurings
// before and after its Loaded.
class TSizedProbe : public TGraphicControl {
 public:
  // LoadingWhenMade is taken in the initializer list, before the body runs. The counters have
  // their zero by the time SetAutoSize is called, so a measuring made from inside this constructor
  // is counted correctly.
  explicit TSizedProbe(TComponent* AOwner)
      : TGraphicControl(AOwner), LoadingWhenMade(ComponentState().Contains(csLoading)) {
    // Owned by this control and freed with it. It is made while the control itself may be loading,
    // which is what tells a state meant for the control alone from one that spreads to everything
    // constructed in the meantime.
    auto* Part = new TComponent(this);
    PartLoadingWhenMade = Part->ComponentState().Contains(csLoading);
    SetAutoSize(true);
  }
  // WasLoaded is set only after the inherited Loaded has returned. A measuring made inside the
  // inherited call would therefore still count as one before loading ended, and the test expects
  // none of those.
  void Loaded() override {
    TGraphicControl::Loaded();
    WasLoaded = true;
  }
  bool CanAutoSize(int& NewWidth, int& NewHeight) override {
    // The conditional picks one of the two counters itself, not a copy of its value, so the
    // increment lands in the chosen member.
    ++(WasLoaded ? Measurings : MeasuringsBeforeLoaded);
    NewWidth = 30;
    NewHeight = 12;
    return true;
  }
  const bool LoadingWhenMade;
  // Starts as the opposite of what the test expects, so only the constructor's own assignment can
  // make the check pass.
  bool PartLoadingWhenMade = true;
  bool WasLoaded = false;
  int MeasuringsBeforeLoaded = 0;
  int Measurings = 0;
};

// A windowed container without a native widget of its own.
class TBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Writes to the same Trace as the probes and the form, so that a container's place relative to
  // its children can be checked.
  void Loaded() override {
    TWinControl::Loaded();
    ++LoadedCount;
    Trace.push_back(u"Loaded " + Name());
  }
  int LoadedCount = 0;
};

// Declared ahead because the form's constructors call it, while its body needs the complete form
// class for the member pointers it registers.
void RegisterStreamTestClasses();

// The root of the definitions read here. Its members are reached by the names registered for them:
// the reader stores components into the fields and binds events to the handlers, and the handlers
// note each call for the tests to compare.
class TStreamForm : public TForm {
 public:
  // Makes an empty form whose class is already registered, for tests that read into an existing
  // form or build one in code and write it.
  explicit TStreamForm(TComponent* AOwner) : TForm(AOwner) { RegisterStreamTestClasses(); }
  // Reads inside the constructor's body, when the fields already hold their initial nulls, so what
  // the reader stores is not overwritten. The virtual Loaded already reaches this class's override
  // at that point. If the read throws, construction fails and the caller gets no form.
  TStreamForm(TComponent* AOwner, std::string_view Text, const TResourceResolver& Resolver = {}) : TForm(AOwner) {
    RegisterStreamTestClasses();
    ReadComponentDefinition(this, Text, Resolver);
  }

  // Null until a component of the same name is read, and null again after a failed read. The
  // components belong to the form as their owner; these pointers only refer to them.
  TShape* spbg = nullptr;
  TImage* imgTop = nullptr;
  TLabel* lbTitle = nullptr;
  TImage* btnClose = nullptr;
  TBox* box = nullptr;
  TProbe* probe1 = nullptr;
  TEdit* etName = nullptr;
  TProbe* probe2 = nullptr;
  TTimer* tm1 = nullptr;

  // Filled in step with Senders: entry N of one belongs to entry N of the other.
  std::vector<String> Calls;
  std::vector<TObject*> Senders;
  int LoadedCount = 0;
  // Only ever switched on: one child still loading when the form's Loaded runs is enough.
  bool ChildrenLoadingAtLoaded = false;

  void imgTopClick(TObject* Sender) { Called(u"imgTopClick", Sender); }
  void probeClick(TObject* Sender) { Called(u"probeClick", Sender); }
  void lbTitleMouseEnter(TObject* Sender) { Called(u"lbTitleMouseEnter", Sender); }
  void tm1Timer(TObject* Sender) { Called(u"tm1Timer", Sender); }
  // Takes more parameters than the notify handlers, so it can also serve as the method of the
  // wrong type for an OnClick. Key arrives by reference, and Return is set to zero for the caller
  // to see.
  void etNameKeyDown(TObject* Sender, Word& Key, TShiftState) {
    Called(u"etNameKeyDown", Sender);
    if (Key == VK_RETURN) Key = 0;
  }

  // Looks at the children only after the inherited Loaded, so the flag also shows that the
  // inherited call did not end their loading state.
  void Loaded() override {
    TForm::Loaded();
    ++LoadedCount;
    Trace.push_back(u"Loaded root");
    for (int I = 0; I < ComponentCount(); ++I)
      if (Components(I)->ComponentState().Contains(csLoading)) ChildrenLoadingAtLoaded = true;
  }

 private:
  void Called(const char16_t* Name, TObject* Sender) {
    Calls.push_back(Name);
    Senders.push_back(Sender);
  }
};

// Called by every form constructor, but the registration runs once for the whole program: it is
// the initializer of a local static. Later tests find the classes registered already.
void RegisterStreamTestClasses() {
  static const bool Registered = [] {
    TClassRegistry& R = PublishedClasses();
    // The publishing order First, Second, Note, Partner differs on purpose-relevant ground from
    // both probes in the definition, so a reader following this list instead of the text would be
    // noticed. The defaults of 0 match the fields' initial values; a value left out by the writer
    // must come back the same from a fresh probe.
    R.Register<TProbe>(u"TProbe", u"TGraphicControl")
        .Publish({IntegerProperty<TProbe>(
                      u"First", [](TProbe* P) { return P->First(); },
                      [](TProbe* P, long long V) { P->SetFirst(static_cast<int>(V)); })
                      .WithDefault(0),
                  IntegerProperty<TProbe>(
                      u"Second", [](TProbe* P) { return P->Second(); },
                      [](TProbe* P, long long V) { P->SetSecond(static_cast<int>(V)); })
                      .WithDefault(0),
                  StringProperty<TProbe>(
                      u"Note", [](TProbe* P) { return P->Note(); }, [](TProbe* P, const String& V) { P->SetNote(V); }),
                  ComponentProperty<TProbe, TProbe>(
                      u"Partner", u"TProbe", [](TProbe* P) { return P->Partner(); },
                      [](TProbe* P, TProbe* V) { P->SetPartner(V); })})
        .Publish(StandardProperties({u"OnClick"}));
    R.Register<TBox>(u"TBox", u"TWinControl").Publish(StandardProperties({u"TabOrder"}));
    R.Register<TSizedProbe>(u"TSizedProbe", u"TGraphicControl").Publish(StandardProperties({u"Left"}));
    // A registered field fixes the class as well as the name: an object called imgTop must fit a
    // TImage pointer, and one declared as TLabel is refused. Method names are what the event
    // values in the text are looked up by, and their signatures must fit the event.
    R.Register<TStreamForm>(u"TStreamForm", u"TForm")
        .Field(u"spbg", &TStreamForm::spbg)
        .Field(u"imgTop", &TStreamForm::imgTop)
        .Field(u"lbTitle", &TStreamForm::lbTitle)
        .Field(u"btnClose", &TStreamForm::btnClose)
        .Field(u"box", &TStreamForm::box)
        .Field(u"probe1", &TStreamForm::probe1)
        .Field(u"etName", &TStreamForm::etName)
        .Field(u"probe2", &TStreamForm::probe2)
        .Field(u"tm1", &TStreamForm::tm1)
        .Method(u"imgTopClick", &TStreamForm::imgTopClick)
        .Method(u"probeClick", &TStreamForm::probeClick)
        .Method(u"lbTitleMouseEnter", &TStreamForm::lbTitleMouseEnter)
        .Method(u"tm1Timer", &TStreamForm::tm1Timer)
        .Method(u"etNameKeyDown", &TStreamForm::etNameKeyDown);
    return true;
  }();
  (void)Registered;
}

// A flat bar, 10 x 4, no alpha.
const Bytes& BarPng() {
  // Encoded once and kept for the program's lifetime, so the view that Resolve hands out stays
  // valid. The 40 rounds are the 10 x 4 pixels, three bytes each.
  static const Bytes Png = [] {
    Bytes Samples;
    for (int I = 0; I < 40; ++I) Samples.insert(Samples.end(), {0, 166, 218});
    return EncodePng(10, 4, Samples, false);
  }();
  return Png;
}

// 28 x 31 with every alpha value somewhere, so premultiplication is exercised.
const Bytes& ButtonPng() {
  static const Bytes Png = [] {
    Bytes Samples;
    for (int Y = 0; Y < 31; ++Y)
      for (int X = 0; X < 28; ++X) {
        // Counts the pixels from 0 to 867, so the alpha value N % 256 runs through its whole range
        // three times and part of a fourth. The casts keep the low byte: pixel 300 becomes 52, 65,
        // 211 with alpha 44.
        const int N = Y * 28 + X;
        Samples.insert(Samples.end(), {static_cast<std::uint8_t>(N * 7), static_cast<std::uint8_t>(N * 13 + 5),
                                       static_cast<std::uint8_t>(255 - N), static_cast<std::uint8_t>(N % 256)});
      }
    return EncodePng(28, 31, Samples, true);
  }();
  return Png;
}

// Writes two digits a byte and starts a new line before every fortieth byte, the first included,
// so a line holds at most 80 digits and no byte is split across lines. Empty data gives an empty
// string.
std::string HexOf(const Bytes& Data) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string Out;
  for (size_t I = 0; I < Data.size(); ++I) {
    if (I % 40 == 0) Out += "\n      ";
    Out += Digits[Data[I] >> 4];
    Out += Digits[Data[I] & 15];
  }
  return Out;
}

// An unknown name gives an empty view, which the reader reports as an error on the property that
// asked for it. The view for a known name points into BarPng's static bytes.
std::span<const std::uint8_t> Resolve(std::string_view Name) {
  if (Name == "bar.png") return BarPng();
  return {};
}

// A form, a shape and an image stretched over the client area by alignment
// and anchors, a label, an image with inline data, a container with a probe,
// an edit, a second probe and a timer.
std::string Definition() {
  // Several values are there to be told apart later. probe1 refers to probe2 before that one
  // exists, and probe2 sets Second before First. The box comes before the edit but has the later
  // tab order. The widths 200 of imgTop and 230 of lbTitle are both replaced once layout runs.
  return R"(object FmStream: TStreamForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Stream test'
  ClientHeight = 179
  ClientWidth = 381
  Color = 16776686
  TransparentColorValue = clScrollBar
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  Position = poMainFormCenter
  ShowHint = True
  PixelsPerInch = 96
  TextHeight = 12
  object spbg: TShape
    Left = 0
    Top = 0
    Width = 381
    Height = 179
    Anchors = [akLeft, akTop, akRight, akBottom]
    Brush.Style = bsClear
    Pen.Color = 16768896
  end
  object imgTop: TImage
    Left = 0
    Top = 0
    Width = 200  // alignment gives it the client width
    Height = 31
    Align = alTop
    Picture.Data = resource('bar.png')
    Stretch = True
    OnClick = imgTopClick
  end
  object lbTitle: TLabel
    Left = 17
    Top = 10
    Width = 230
    Height = 12
    Caption = 'Torvane v1.1'
    Font.Charset = GB2312_CHARSET
    Font.Color = 11857869
    Font.Height = -12
    Font.Name = '宋体'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    OnMouseEnter = lbTitleMouseEnter
  end
  object btnClose: TImage
    Left = 353
    Top = 0
    Width = 28
    Height = 31
    Anchors = [akTop, akRight]
    Cursor = crHandPoint
    Picture.Data = {)" +
         HexOf(ButtonPng()) + R"(
    }
  end
  object box: TBox
    Left = 10
    Top = 40
    Width = 200
    Height = 100
    TabOrder = 1
    object probe1: TProbe
      Left = 5
      Top = 6
      Width = 20
      Height = 10
      First = 1
      Note = 'it''s'#13#10'two lines ✓'#55296
      Second = 2
      Partner = probe2
      OnClick = probeClick
    end
  end
  object etName: TEdit
    Left = 41
    Top = 150
    Width = 105
    Height = 20
    PasswordChar = '*'
    TabOrder = 0
    Text = 'seller'
    OnKeyDown = etNameKeyDown
  end
  object probe2: TProbe
    Left = 300
    Top = 100
    Width = 20
    Height = 10
    Second = 7
    First = 8
  end
  object tm1: TTimer
    Interval = 1
    OnTimer = tm1Timer
  end
end
)";
}

// Gives each test its own application over the headless backend, with an empty Trace.
class StreamTest : public ::testing::Test {
 protected:
  // Backend is declared before App, so the headless backend is installed by the time the
  // application is constructed. Trace outlives the single test and must be emptied here, or
  // entries of an earlier test would be compared as well.
  StreamTest() : Backend(headless::Install()), App(new TApplication()) { Trace.clear(); }
  // Frees the application and with it the forms it owns, which is why most tests never free the
  // form they read.
  ~StreamTest() override { TComponent::Free(App); }

  // The form belongs to App, not to the caller. For a malformed text the constructor's EReadError
  // passes through and there is no form to return.
  TStreamForm* ReadForm(const std::string& Text) { return new TStreamForm(App, Text, Resolve); }

  headless::THeadlessBackend& Backend;
  TApplication* App;
};

// Lists the names in the order of the owner's component list, which in these tests is the order of
// creation.
std::vector<String> NamesOf(const TComponent* Owner) {
  std::vector<String> Names;
  for (int I = 0; I < Owner->ComponentCount(); ++I) Names.push_back(Owner->Components(I)->Name());
  return Names;
}

}  // namespace

TEST_F(StreamTest, CreatesComponentsInTextOrderWithOwnerParentAndField) {
  TStreamForm* F = ReadForm(Definition());
  EXPECT_EQ(F->Name(), u"FmStream");
  // The list of owned components is flat: probe1 stands right after box, although its parent is
  // the box, because the form owns both.
  EXPECT_EQ(NamesOf(F), (std::vector<String>{u"spbg", u"imgTop", u"lbTitle", u"btnClose", u"box", u"probe1", u"etName",
                                             u"probe2", u"tm1"}));
  TComponent* const Expected[] = {F->spbg,   F->imgTop, F->lbTitle, F->btnClose, F->box,
                                  F->probe1, F->etName, F->probe2,  F->tm1};
  for (int I = 0; I < F->ComponentCount(); ++I) {
    SCOPED_TRACE(ToUtf8(F->Components(I)->Name()));
    EXPECT_EQ(F->Components(I), Expected[I]);
    EXPECT_EQ(F->Components(I)->Owner(), F);
  }
  // Controls sit in the object that encloses them; the probe in the box.
  EXPECT_EQ(F->probe1->Parent(), F->box);
  // The casts give the list a single element type. probe1 is left out as the box's child, and tm1
  // because a timer has no parent.
  for (TControl* C :
       {static_cast<TControl*>(F->spbg), static_cast<TControl*>(F->imgTop), static_cast<TControl*>(F->lbTitle),
        static_cast<TControl*>(F->btnClose), static_cast<TControl*>(F->box), static_cast<TControl*>(F->etName),
        static_cast<TControl*>(F->probe2)})
    EXPECT_EQ(C->Parent(), F) << ToUtf8(C->Name());
  // Nine components less probe1, which sits in the box, and tm1, which is no control.
  ASSERT_EQ(F->ControlCount(), 7);
  EXPECT_EQ(F->Controls(0), F->spbg);
  EXPECT_EQ(F->Controls(6), F->probe2);
  // The second probe's reference reaches forward to a component read later.
  EXPECT_EQ(F->probe1->Partner(), F->probe2);
}

TEST_F(StreamTest, SetsPropertiesInTextOrderWhileLoadingAndParented) {
  TStreamForm* F = ReadForm(Definition());
  // Text order, not the order the class publishes them in; the reference is
  // settled once every component exists, still while loading.
  EXPECT_EQ(F->probe1->Sets,
            (std::vector<TSetRecord>{
                {u"First", true, true}, {u"Note", true, true}, {u"Second", true, true}, {u"Partner", true, true}}));
  // The text gives Second before First here, the reverse of the publishing order, so this probe
  // tells the two orders apart most plainly.
  EXPECT_EQ(F->probe2->Sets, (std::vector<TSetRecord>{{u"Second", true, true}, {u"First", true, true}}));
  EXPECT_EQ(F->probe1->First(), 1);
  EXPECT_EQ(F->probe1->Second(), 2);
  EXPECT_EQ(F->probe2->First(), 8);
  // Covers the string syntax: a doubled quote stands for one, #13#10 are the line break, and
  // #55296 is 0xD800, half of a surrogate pair. A u"" literal cannot spell that half, so it is
  // appended as a single char16_t.
  EXPECT_EQ(F->probe1->Note(), u"it's\r\ntwo lines \u2713" + String(1, char16_t(0xD800)));
}

TEST_F(StreamTest, CallsLoadedOnceEachRootFirstThenInTextOrder) {
  TStreamForm* F = ReadForm(Definition());
  // Only the form, the box and the probes write to Trace, so the shape, images, label, edit and
  // timer do not appear. The box comes before the probe inside it.
  EXPECT_EQ(Trace, (std::vector<String>{u"Loaded root", u"Loaded box", u"Loaded probe1", u"Loaded probe2"}));
  EXPECT_EQ(F->LoadedCount, 1);
  EXPECT_EQ(F->box->LoadedCount, 1);
  EXPECT_EQ(F->probe1->LoadedCount, 1);
  EXPECT_EQ(F->probe2->LoadedCount, 1);
  // The root's Loaded sees children still loading; afterwards none is.
  EXPECT_TRUE(F->ChildrenLoadingAtLoaded);
  EXPECT_FALSE(F->ComponentState().Contains(csLoading));
  for (int I = 0; I < F->ComponentCount(); ++I)
    EXPECT_FALSE(F->Components(I)->ComponentState().Contains(csLoading)) << ToUtf8(F->Components(I)->Name());
}

// As a reader's components are, a child is loading from its constructor on:
// what the constructor would size waits for the values read, and is worked
// out once. What that constructor makes in turn, and the same control made
// in code, are not loading.
TEST_F(StreamTest, ChildrenAreLoadingFromTheirConstructorOn) {
  TStreamForm* F = ReadForm(R"(object FmStream: TStreamForm
  object sized: TSizedProbe
    Left = 7
  end
end
)");
  // Looked up by name because the form has no field for it; a component without a matching field
  // is still read and owned.
  auto* Read = dynamic_cast<TSizedProbe*>(F->FindComponent(u"sized"));
  ASSERT_NE(Read, nullptr);
  EXPECT_TRUE(Read->LoadingWhenMade);
  EXPECT_FALSE(Read->PartLoadingWhenMade);
  // The constructor switched automatic sizing on, yet nothing was measured until Loaded had
  // returned.
  EXPECT_EQ(Read->MeasuringsBeforeLoaded, 0);
  EXPECT_GE(Read->Measurings, 1);
  // Left 7 comes from the text, Top was never set, and 30 x 12 is what CanAutoSize answers.
  EXPECT_EQ(Read->BoundsRect(), Bounds(7, 0, 30, 12));

  // Made without an owner and on the stack, so it ends with the test. Not being loading, it is
  // measured at once, inside its own constructor.
  TSizedProbe InCode(nullptr);
  EXPECT_FALSE(InCode.LoadingWhenMade);
  EXPECT_FALSE(InCode.PartLoadingWhenMade);
  EXPECT_EQ(InCode.MeasuringsBeforeLoaded, 1);
  EXPECT_EQ(InCode.BoundsRect().Width(), 30);
}

TEST_F(StreamTest, AppliesFormAndControlValues) {
  TStreamForm* F = ReadForm(Definition());
  EXPECT_EQ(F->BorderStyle(), bsNone);
  EXPECT_EQ(F->Caption(), u"Stream test");
  EXPECT_EQ(F->ClientWidth(), 381);
  EXPECT_EQ(F->ClientHeight(), 179);
  // Colours are stored as blue, green, red from the high byte down: 16776686 is 0xFFFDEE, so red
  // is 0xEE = 238, green 253 and blue 255.
  EXPECT_EQ(F->Color(), RGB(238, 253, 255));
  EXPECT_EQ(F->TransparentColorValue(), clScrollBar);
  // 134 is the number behind the text's GB2312_CHARSET.
  EXPECT_EQ(F->Font()->Charset(), 134);
  EXPECT_EQ(F->Font()->Height(), -12);
  EXPECT_EQ(F->Font()->Name(), u"宋体");
  EXPECT_EQ(F->Position(), poMainFormCenter);
  EXPECT_TRUE(F->ShowHint());

  EXPECT_EQ(F->spbg->Brush()->Style(), bsClear);
  // 16768896 is 0xFFDF80, which gives red 128, green 223 and blue 255.
  EXPECT_EQ(F->spbg->Pen()->Color(), RGB(128, 223, 255));
  // The picture keeps its own 10 pixels whatever the size of the control. This one came through
  // the resolver, while btnClose's 28 came from the hex data in the text.
  EXPECT_EQ(F->imgTop->Picture()->Width(), 10);
  EXPECT_FALSE(F->imgTop->Picture()->Graphic()->Transparent());
  EXPECT_TRUE(F->imgTop->Stretch());
  EXPECT_EQ(F->btnClose->Picture()->Width(), 28);
  EXPECT_EQ(F->btnClose->Cursor(), crHandPoint);

  EXPECT_EQ(F->lbTitle->Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(F->lbTitle->Font()->Color(), 11857869);
  EXPECT_FALSE(F->lbTitle->ParentFont());
  EXPECT_TRUE(F->lbTitle->Transparent());
  // Inherited from the form before the label's own font was read.
  EXPECT_TRUE(F->probe2->ParentFont());
  EXPECT_EQ(F->probe2->Font()->Name(), u"宋体");

  EXPECT_EQ(F->etName->PasswordChar(), u'*');
  EXPECT_EQ(F->etName->Text(), u"seller");
  // The box was created first and given tab order 1, the edit later with 0. Both must end up with
  // the values stated, not with their order of creation.
  EXPECT_EQ(F->etName->TabOrder(), 0);
  EXPECT_EQ(F->box->TabOrder(), 1);
  EXPECT_EQ(F->tm1->Interval(), 1u);
}

// Alignment and automatic sizing were skipped while loading; they hold once
// the read is over, and anchors follow later size changes.
TEST_F(StreamTest, LayoutTakesEffectAfterLoading) {
  TStreamForm* F = ReadForm(Definition());
  // The text says Width = 200; alignment to the top replaces it with the client width of 381 and
  // leaves the height alone.
  EXPECT_EQ(F->imgTop->BoundsRect(), Rect(0, 0, 381, 31));
  const TSize Text = draw::TextExtent(F->lbTitle->Font()->Data(), u"Torvane v1.1");
  EXPECT_EQ(F->lbTitle->Width(), Text.cx);
  EXPECT_EQ(F->lbTitle->Height(), Text.cy);
  // Makes sure the measured width is not by chance the 230 given in the text, which would let the
  // check above pass without any automatic sizing.
  EXPECT_NE(F->lbTitle->Width(), 230);

  // The client area grows by 200 x 100. The shape, anchored on four sides, grows by both; the
  // button, anchored top and right, keeps its width of 28 and moves from 353 to 553; the label
  // stays at 17.
  F->SetClientSize(581, 279);
  EXPECT_EQ(F->spbg->BoundsRect(), Rect(0, 0, 581, 279));
  EXPECT_EQ(F->imgTop->BoundsRect(), Rect(0, 0, 581, 31));
  EXPECT_EQ(F->btnClose->BoundsRect(), Rect(553, 0, 581, 31));
  EXPECT_EQ(F->lbTitle->Left(), 17);
}

TEST_F(StreamTest, ImageWithAutoSizeTakesItsPictureSizeOnceLoaded) {
  TStreamForm* F = ReadForm(R"(object FmStream: TStreamForm
  object imgTop: TImage
    Left = 4
    Top = 5
    Width = 100
    Height = 100
    AutoSize = True
    Picture.Data = resource('bar.png')
  end
end
)");
  // The position is kept from the text, while its 100 x 100 gives way to the picture's 10 x 4.
  EXPECT_EQ(F->imgTop->BoundsRect(), Bounds(4, 5, 10, 4));
}

TEST_F(StreamTest, EventsAreBoundToTheFormsPublishedMethods) {
  TStreamForm* F = ReadForm(Definition());
  // The form is shown first so that there is a headless window to send the mouse input to.
  F->Show();
  headless::THeadlessWindow* W = Backend.WindowOf(F->Handle());
  ASSERT_NE(W, nullptr);

  // The point lies within both the shape and the image over it; the click is expected at the
  // image, which comes later in the text.
  W->Click(100, 20);
  // Enters the label, whose corner is at (17, 10).
  W->MouseMove(20, 12);
  // Sent to the probe directly, so the coordinates count from its own corner and no search from
  // the window is involved. A click takes both the press and the release.
  F->probe1->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(2, 2));
  F->probe1->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
  headless::THeadlessEdit* E = Backend.EditOf(F->etName->Handle());
  ASSERT_NE(E, nullptr);
  E->PressKey(VK_RETURN);
  // The timer's interval is 1, so this step is just enough for a single firing.
  Backend.AdvanceTime(1);

  EXPECT_EQ(F->Calls,
            (std::vector<String>{u"imgTopClick", u"lbTitleMouseEnter", u"probeClick", u"etNameKeyDown", u"tm1Timer"}));
  EXPECT_EQ(F->Senders, (std::vector<TObject*>{F->imgTop, F->lbTitle, F->probe1, F->etName, F->tm1}));
  // Equality covers the object as well as the method: the event must point at this very form.
  EXPECT_TRUE(F->probe1->OnClick == TNotifyEvent(F, &TStreamForm::probeClick));
  // probe2 has no OnClick in the text, so binding one probe must not have touched the other.
  EXPECT_FALSE(F->probe2->OnClick);
}

// ---------------------------------------------------------------------------
// Malformed definitions.

namespace {

// Line is where the message must place the fault, and each string in Mentions must occur somewhere
// in it; the rest of the wording is left free.
struct BadCase {
  const char* Name;
  std::string Text;
  int Line;
  std::vector<String> Mentions;
};

std::string Wrap(const std::string& Body) { return "object FmStream: TStreamForm\n" + Body + "end\n"; }

std::vector<BadCase> BadCases() {
  const std::string Probe = "  object probe1: TProbe\n";
  return {
      {"unknown class", Wrap("  object x: TNoSuch\n  end\n"), 2, {u"TNoSuch"}},
      {"unknown property", Wrap("  Colour = 5\n"), 2, {u"Colour"}},
      {"unknown sub-property", Wrap("  Font.Heigth = 3\n"), 2, {u"Font.Heigth"}},
      {"sub-property of a plain property", Wrap("  Caption.Length = 3\n"), 2, {u"Caption.Length"}},
      {"object set directly", Wrap("  Font = 5\n"), 2, {u"Font"}},
      {"string expected", Wrap("  Caption = 5\n"), 2, {u"Caption"}},
      {"number expected", Wrap("  Left = 'x'\n"), 2, {u"Left"}},
      {"bad enum name", Wrap("  BorderStyle = bsRound\n"), 2, {u"BorderStyle", u"bsRound"}},
      {"bad colour name", Wrap("  Color = clMauve\n"), 2, {u"Color", u"clMauve"}},
      {"bad boolean", Wrap("  ShowHint = Yes\n"), 2, {u"ShowHint"}},
      {"bad set element",
       Wrap(Probe + "    Left = 1\n  end\n  object spbg: TShape\n    Anchors = [akLeft, akMiddle]\n  end\n"),
       6,
       {u"Anchors", u"akMiddle"}},
      {"set expected", Wrap("  Font.Style = fsBold\n"), 2, {u"Font.Style"}},
      {"out of range", Wrap("  Font.Charset = 300\n"), 2, {u"Font.Charset"}},
      {"negative interval", Wrap("  object tm1: TTimer\n    Interval = -1\n  end\n"), 3, {u"Interval"}},
      {"number too large", Wrap("  Left = 99999999999999999999\n"), 2, {u"Left"}},
      {"unterminated string", Wrap("  Caption = 'abc\n"), 2, {u"Caption", u"unterminated"}},
      {"bad character code", Wrap("  Caption = 'a'#70000\n"), 2, {u"Caption"}},
      {"unterminated object",
       "object FmStream: TStreamForm\n  Caption = 'x'\n  object lb: TLabel\n    Left = 1\nend\n",
       1,
       {u"FmStream", u"TStreamForm"}},
      {"unterminated inner object",
       "object FmStream: TStreamForm\n  object lb: TLabel\n    Left = 1\n",
       2,
       {u"lb", u"TLabel"}},
      {"unterminated binary",
       "object FmStream: TStreamForm\n  object imgTop: TImage\n    Picture.Data = {8950\n    4E47\n",
       3,
       {u"Picture.Data", u"unterminated"}},
      {"odd hex digits", Wrap("  object imgTop: TImage\n    Picture.Data = {895}\n  end\n"), 3, {u"Picture.Data"}},
      {"not hex", Wrap("  object imgTop: TImage\n    Picture.Data = {89XY}\n  end\n"), 3, {u"Picture.Data"}},
      {"undecodable picture",
       Wrap("  object imgTop: TImage\n    Picture.Data = {00112233}\n  end\n"),
       3,
       {u"Picture.Data"}},
      {"unresolved resource",
       Wrap("  object imgTop: TImage\n    Picture.Data = resource('nope.png')\n  end\n"),
       3,
       {u"Picture.Data", u"nope.png"}},
      {"unknown method", Wrap(Probe + "    OnClick = noSuchClick\n  end\n"), 3, {u"OnClick", u"noSuchClick"}},
      {"method of the wrong type",
       Wrap(Probe + "    OnClick = etNameKeyDown\n  end\n"),
       3,
       {u"OnClick", u"etNameKeyDown", u"TNotifyEvent"}},
      {"field of another class", Wrap("  object imgTop: TLabel\n  end\n"), 2, {u"imgTop", u"TLabel"}},
      {"unknown component", Wrap(Probe + "    Partner = nobody\n  end\n"), 3, {u"Partner", u"nobody"}},
      {"component of another class",
       Wrap(Probe + "    Partner = tm1\n  end\n  object tm1: TTimer\n  end\n"),
       3,
       {u"Partner", u"tm1", u"TProbe"}},
      {"duplicate name", Wrap("  object lb: TLabel\n  end\n  object lb: TLabel\n  end\n"), 4, {u"lb"}},
      {"control in a windowless one",
       Wrap("  object imgTop: TImage\n    object lb: TLabel\n    end\n  end\n"),
       3,
       {u"lb", u"TLabel"}},
      {"form as a child", Wrap("  object f: TForm\n  end\n"), 2, {u"TForm"}},
      {"root of another class", "object FmStream: TForm\nend\n", 1, {u"TForm", u"TStreamForm"}},
      {"no object", "Caption = 'x'\n", 1, {u"object"}},
      {"missing =", Wrap("  Caption 'x'\n"), 2, {u"Caption"}},
      {"missing value", Wrap("  Caption =\n  Left = 1\n"), 2, {u"Caption"}},
      {"text after the value", Wrap("  Left = 5 6\n"), 2, {u"Left"}},
      {"property after child", Wrap("  object tm1: TTimer\n  end\n  Left = 1\n"), 4, {u"Left"}},
      {"text after the root", Wrap("") + "object x: TLabel\n", 3, {u"after the end"}},
  };
}

}  // namespace

// Each malformed text fails the form's construction with the line and what
// is at fault; the half-read form is gone and nothing leaks.
TEST_F(StreamTest, MalformedDefinitionsNameLineAndProperty) {
  // The form enters the application's list as it is constructed, so after each failure the count
  // must be back at this value.
  const int Before = App->ComponentCount();
  for (const BadCase& Case : BadCases()) {
    SCOPED_TRACE(Case.Name);
    try {
      ReadForm(Case.Text);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EReadError& E) {
      const String& M = E.Message();
      EXPECT_EQ(M.rfind(u"Line " + IntToStr(Case.Line) + u": ", 0), 0u) << E.what();
      for (const String& Needle : Case.Mentions) EXPECT_NE(M.find(Needle), String::npos) << E.what();
    }
    EXPECT_EQ(App->ComponentCount(), Before);
  }
}

// Read into a form that already exists: a failure late in the text (the
// last object and a reference) frees what was read and clears the fields,
// and the form leaves the loading state and lives on.
TEST_F(StreamTest, FailedReadLeavesTheFormAsItWas) {
  // The first text fails at the last object, with nine components begun. The second fails at a
  // reference, which is settled only when every component exists. The 16 skips the length of
  // "Partner = probe2".
  const std::string Late[] = {
      Definition().substr(0, Definition().rfind("  object tm1")) +
          "  object tm1: TTimer\n    Interval = x\n  end\nend\n",
      Definition().substr(0, Definition().rfind("Partner = probe2")) + "Partner = nobody" +
          Definition().substr(Definition().rfind("Partner = probe2") + 16),
  };
  for (const std::string& Text : Late) {
    // Constructed without a text, so a failing read does not end the form's life as it does in
    // ReadForm, and its state can be looked at afterwards.
    auto* F = new TStreamForm(App);
    EXPECT_THROW(ReadComponentDefinition(F, Text, Resolve), EReadError);
    EXPECT_EQ(F->ComponentCount(), 0);
    EXPECT_EQ(F->ControlCount(), 0);
    // The fields would otherwise still point at components that have been freed.
    EXPECT_EQ(F->imgTop, nullptr);
    EXPECT_EQ(F->probe1, nullptr);
    EXPECT_EQ(F->tm1, nullptr);
    EXPECT_FALSE(F->ComponentState().Contains(csLoading));
    // Loaded belongs to a successful read only; a failed one ends the loading state without
    // calling it.
    EXPECT_EQ(F->LoadedCount, 0);
    // The second text reads tm1 completely before it fails, so freeing the components must leave
    // no timer with the backend.
    EXPECT_EQ(Backend.LiveTimers(), 0);
    F->Show();
    TComponent::Free(F);
  }
}

// ---------------------------------------------------------------------------
// Writing.

TEST_F(StreamTest, WriterStoresOnlyWhatDiffersFromDefaultsAndAlwaysStoredValues) {
  auto* F = new TStreamForm(App);
  F->SetName(u"FmPlain");
  auto* Shape = new TShape(F);
  Shape->SetName(u"sp");
  Shape->SetParent(F);
  Shape->Brush()->SetStyle(bsClear);
  // The timer is owned by the form but has no parent, and is still written inside the form's
  // object. None of its values differs from a default, so its block stays empty.
  auto* Timer = new TTimer(F);
  Timer->SetName(u"tm");
  auto* Edit = new TEdit(F);
  Edit->SetName(u"ed");
  Edit->SetParent(F);
  Edit->SetReadOnly(true);
  Edit->SetTabStop(false);

  // Compared as a whole, so the order of the lines counts too: objects follow the order of
  // creation, and zeros such as Left, Top and TabOrder appear because they are stored regardless
  // of their value.
  EXPECT_EQ(WriteComponentDefinition(F), R"(object FmPlain: TStreamForm
  Left = 0
  Top = 0
  ClientHeight = 240
  ClientWidth = 320
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  PixelsPerInch = 96
  object sp: TShape
    Left = 0
    Top = 0
    Width = 65
    Height = 65
    Brush.Style = bsClear
  end
  object tm: TTimer
  end
  object ed: TEdit
    Left = 0
    Top = 0
    Width = 121
    Height = 21
    ReadOnly = True
    TabOrder = 0
    TabStop = False
  end
end
)");

  // A value without a default is stored even when it is empty or zero.
  F->Font()->SetName(u"");
  // False differs from the default here, so a line appears in a block that was empty before.
  Timer->SetEnabled(false);
  Shape->SetAnchors({akRight});
  const std::string Text = WriteComponentDefinition(F);
  EXPECT_NE(Text.find("  Font.Name = ''\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("    Enabled = False\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("    Anchors = [akRight]\n"), std::string::npos) << Text;
}

TEST_F(StreamTest, WriterRefusesWhatTheTextCannotExpress) {
  auto* F = new TStreamForm(App);
  auto* Edit = new TEdit(F);
  Edit->SetName(u"ed");
  Edit->SetParent(F);
  // A second form of the same class, without an owner, so it is held by a TComponentPtr that frees
  // it at the end of the test.
  TComponentPtr<TStreamForm> Other(new TStreamForm(nullptr));
  // The text holds only a method's name, which is looked up on the form being read. A handler on
  // another object would come back bound to the wrong form, so writing throws instead.
  Edit->OnKeyDown = TKeyEvent(Other.get(), &TStreamForm::etNameKeyDown);
  EXPECT_THROW(WriteComponentDefinition(F), EWriteError);
  Edit->OnKeyDown = TKeyEvent(F, &TStreamForm::etNameKeyDown);
  EXPECT_NE(WriteComponentDefinition(F).find("OnKeyDown = etNameKeyDown"), std::string::npos);
}

TEST_F(StreamTest, ReadWriteReadGivesTheSameState) {
  TStreamForm* A = ReadForm(Definition());
  const std::string First = WriteComponentDefinition(A);
  // The name bar.png is not kept after reading. The writer puts the picture's bytes into the text,
  // so what it produces can be read without that resource.
  EXPECT_EQ(First.find("resource("), std::string::npos);
  EXPECT_NE(First.find("Picture.Data = {"), std::string::npos);
  EXPECT_NE(First.find("Note = 'it''s'#13#10'two lines ✓'#55296\n"), std::string::npos) << First;

  TStreamForm* B = ReadForm(First);
  // Compared with the first output and not with Definition(), whose sizes were changed by layout:
  // imgTop is written with the width 381, not 200. Writing again must change nothing more.
  EXPECT_EQ(WriteComponentDefinition(B), First);

  // Stops the test on a difference, because the loop below uses A's count to index B as well.
  ASSERT_EQ(NamesOf(B), NamesOf(A));
  for (int I = 0; I < A->ComponentCount(); ++I) {
    TComponent* CA = A->Components(I);
    TComponent* CB = B->Components(I);
    SCOPED_TRACE(ToUtf8(CA->Name()));
    EXPECT_EQ(CB->ClassName(), CA->ClassName());
    if (auto* Control = dynamic_cast<TControl*>(CA)) {
      // The component at the same index in B is of the same class, which the static_cast relies
      // on.
      auto* Other = static_cast<TControl*>(CB);
      EXPECT_EQ(Other->BoundsRect(), Control->BoundsRect());
      EXPECT_EQ(Other->Anchors(), Control->Anchors());
      EXPECT_EQ(Other->Align(), Control->Align());
      EXPECT_EQ(Other->Font()->Data(), Control->Font()->Data());
      // The two forms have separate objects, so parents can be compared only by name.
      EXPECT_EQ(Other->Parent()->Name(), Control->Parent()->Name());
    }
  }
  EXPECT_EQ(B->Font()->Data(), A->Font()->Data());
  EXPECT_EQ(B->Color(), A->Color());
  EXPECT_EQ(B->BorderStyle(), A->BorderStyle());
  EXPECT_EQ(B->TransparentColorValue(), A->TransparentColorValue());
  // Compares the decoded pixels, which holds even if the encoded bytes came out differently from
  // those first read.
  EXPECT_TRUE(SameImage(B->imgTop->Picture()->Graphic()->Image(), A->imgTop->Picture()->Graphic()->Image(), "imgTop"));
  EXPECT_TRUE(
      SameImage(B->btnClose->Picture()->Graphic()->Image(), A->btnClose->Picture()->Graphic()->Image(), "btnClose"));
  EXPECT_EQ(B->probe1->Note(), A->probe1->Note());
  // The reference must lead to the probe in the same form, not to the one in A.
  EXPECT_EQ(B->probe1->Partner(), B->probe2);
  // The handlers must belong to B: the method's name in the text was looked up on the form being
  // read.
  EXPECT_TRUE(B->probe1->OnClick == TNotifyEvent(B, &TStreamForm::probeClick));
  EXPECT_TRUE(B->tm1->OnTimer() == TNotifyEvent(B, &TStreamForm::tm1Timer));
  EXPECT_TRUE(B->etName->OnKeyDown == TKeyEvent(B, &TStreamForm::etNameKeyDown));
  EXPECT_EQ(B->etName->PasswordChar(), u'*');
  EXPECT_EQ(B->etName->TabOrder(), 0);
}

// Picture data is written as a file of the graphic's format; loading it back
// gives the same pixels and the same transparency.
TEST(StreamPictures, EncodedPicturesLoadBackUnchanged) {
  struct Case {
    const char* Name;
    Bytes Data;
  };
  // A bitmap of 2 x 1 pixels: 14 bytes of file header, 40 of info header, and one row of 2 x 3 = 6
  // bytes padded to 8, because rows end on a multiple of four.
  Bytes Bmp(54 + 8, 0);
  // The fields are little-endian and their values are below 256, so setting the low byte is
  // enough. They are the file size 62, the offset 54 of the pixels, the info header size 40, width
  // 2, height 1, one plane and 24 bits a pixel.
  Bmp[0] = 'B', Bmp[1] = 'M', Bmp[2] = 62, Bmp[10] = 54, Bmp[14] = 40, Bmp[18] = 2, Bmp[22] = 1, Bmp[26] = 1,
  Bmp[28] = 24;
  // Pixels are stored as blue, green, red, so the first is RGB(30, 20, 10) and the second RGB(0,
  // 100, 200).
  Bmp[54] = 10, Bmp[55] = 20, Bmp[56] = 30, Bmp[57] = 200, Bmp[58] = 100, Bmp[59] = 0;
  const Case Cases[] = {{"png with alpha", ButtonPng()}, {"png without alpha", BarPng()}, {"bitmap", Bmp}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPicture Original;
    Original.LoadFromMemory(C.Data);
    const Bytes Encoded = EncodePictureData(Original);
    TPicture Copy;
    Copy.LoadFromMemory(Encoded);
    // A fatal check, since the lines below go through the pointer.
    ASSERT_NE(Copy.Graphic(), nullptr);
    // The same class on both sides shows that the format was kept: a bitmap must not come back as
    // a PNG.
    EXPECT_EQ(Copy.Graphic()->ClassName(), Original.Graphic()->ClassName());
    EXPECT_TRUE(SameImage(Copy.Graphic()->Image(), Original.Graphic()->Image(), C.Name));
    EXPECT_EQ(Copy.Graphic()->Transparent(), Original.Graphic()->Transparent());
  }
  // A picture without a graphic has nothing to encode and gives empty data, not an error.
  EXPECT_TRUE(EncodePictureData(TPicture()).empty());
}
