// The kit's drawable and picture: listener order and re-entrancy, update
// nesting, refusing a drawable on its way out, centred drawing, and how a
// picture keeps its transparency settings in step with its graphic.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "png_samples.h"
#include "kit/FSGraphics.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pictures.h"
#include "platform/png/pngimage.h"

namespace {

// A drawable with a settable size and flags that records what it is asked to draw.
class TProbeDrawable : public TFsDrawable {
 public:
  using TFsDrawable::TFsDrawable;
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool Empty() const override { return false; }
  bool HorzSafeStretch() const override { return FHorz; }
  bool VertSafeStretch() const override { return FVert; }
  void Draw(TCanvas*, const TRect& Rect) override { Drawn.push_back(Rect); }

  void Changed() { NotifyChangeListeners(); }
  void MarkDestroying() { Destroying(); }

  int FWidth = 0;
  int FHeight = 0;
  bool FHorz = false;
  bool FVert = false;
  std::vector<TRect> Drawn;
};

// A drawable that supplies its size but no look.
class TShapelessDrawable : public TFsDrawable {
 public:
  using TFsDrawable::TFsDrawable;
  int Width() const override { return 4; }
  int Height() const override { return 4; }
};

// Named listeners writing into one call log; each may act once, on its first call.
struct TListeners {
  struct TListener {
    TListeners* Owner = nullptr;
    std::string Name;
    std::function<void()> FirstCall;
    bool Called = false;
    void Changed(TObject* Sender) {
      Owner->Senders.push_back(Sender);
      Owner->Calls.push_back(Name);
      if (!Called && FirstCall) {
        Called = true;
        FirstCall();
      }
    }
    TNotifyEvent Event() { return TNotifyEvent(this, &TListener::Changed); }
  };

  explicit TListeners(std::initializer_list<const char*> Names) {
    for (const char* N : Names) Items.push_back(TListener{this, N, {}, false});
  }
  TListener& operator[](const std::string& Name) {
    for (TListener& L : Items)
      if (L.Name == Name) return L;
    throw std::out_of_range(Name);
  }
  std::vector<TListener> Items;  // never resized after construction
  std::vector<std::string> Calls;
  std::vector<TObject*> Senders;
};

using Names = std::vector<std::string>;

TEST(FsDrawable, NotifiesTheLastAddedFirstWithItselfAsSender) {
  TProbeDrawable D(nullptr);
  TListeners L{"A", "B", "C", "A2"};
  D.AddOnChangeListener(L["A"].Event());
  D.AddOnChangeListener(L["B"].Event());
  D.AddOnChangeListener(L["C"].Event());
  D.AddOnChangeListener(L["A"].Event());  // the same object and method: no second entry
  // The same method on another object is another listener.
  D.AddOnChangeListener(L["A2"].Event());
  D.Changed();
  EXPECT_EQ(L.Calls, (Names{"A2", "C", "B", "A"}));
  for (TObject* Sender : L.Senders) EXPECT_EQ(Sender, &D);
}

TEST(FsDrawable, RemovingKeepsTheOrderOfTheRest) {
  TProbeDrawable D(nullptr);
  TListeners L{"A", "B", "C", "D", "X"};
  for (const char* N : {"A", "B", "C", "D"}) D.AddOnChangeListener(L[N].Event());
  D.RemoveOnChangeListener(L["A"].Event());
  D.RemoveOnChangeListener(L["X"].Event());  // not registered: nothing happens
  D.Changed();
  EXPECT_EQ(L.Calls, (Names{"D", "C", "B"}));
}

// What a listener does to the list while it is being notified, and who gets
// called in that pass and the next.
struct ReentrancyCase {
  const char* Name;
  const char* Actor;
  std::function<void(TProbeDrawable&, TListeners&)> Act;
  Names FirstPass;
  Names SecondPass;
};
void PrintTo(const ReentrancyCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FsDrawableReentrancy : public ::testing::TestWithParam<ReentrancyCase> {};

TEST_P(FsDrawableReentrancy, ReadsTheBoundAgainAfterEveryCall) {
  const ReentrancyCase& Case = GetParam();
  TProbeDrawable D(nullptr);
  TListeners L{"A", "B", "C", "D"};
  for (const char* N : {"A", "B", "C"}) D.AddOnChangeListener(L[N].Event());
  L[Case.Actor].FirstCall = [&] { Case.Act(D, L); };
  D.Changed();
  EXPECT_EQ(L.Calls, Case.FirstPass);
  L.Calls.clear();
  D.Changed();
  EXPECT_EQ(L.Calls, Case.SecondPass);
}

INSTANTIATE_TEST_SUITE_P(
    Fs, FsDrawableReentrancy,
    ::testing::Values(ReentrancyCase{"RemovesItself",
                                     "B",
                                     [](TProbeDrawable& D, TListeners& L) { D.RemoveOnChangeListener(L["B"].Event()); },
                                     {"C", "B", "A"},
                                     {"C", "A"}},
                      ReentrancyCase{"AddsAnother",
                                     "C",
                                     [](TProbeDrawable& D, TListeners& L) { D.AddOnChangeListener(L["D"].Event()); },
                                     {"C", "B", "A"},
                                     {"D", "C", "B", "A"}},
                      // The entries behind the removed one move down a place, so the
                      // remover comes round again at once and the removed one is skipped.
                      ReentrancyCase{"RemovesOneAddedBeforeIt",
                                     "C",
                                     [](TProbeDrawable& D, TListeners& L) { D.RemoveOnChangeListener(L["A"].Event()); },
                                     {"C", "C", "B"},
                                     {"C", "B"}},
                      ReentrancyCase{"RemovesOneAlreadyCalled",
                                     "B",
                                     [](TProbeDrawable& D, TListeners& L) { D.RemoveOnChangeListener(L["C"].Event()); },
                                     {"C", "B", "A"},
                                     {"B", "A"}},
                      ReentrancyCase{"RemovesEveryone",
                                     "C",
                                     [](TProbeDrawable& D, TListeners& L) {
                                       for (const char* N : {"A", "B", "C"}) D.RemoveOnChangeListener(L[N].Event());
                                     },
                                     {"C"},
                                     {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FsDrawable, NestedUpdatesNotifyOnceAtTheOutermostEnd) {
  TProbeDrawable D(nullptr);
  TListeners L{"A"};
  D.AddOnChangeListener(L["A"].Event());

  D.BeginUpdate();
  D.BeginUpdate();
  D.Changed();
  D.EndUpdate();
  EXPECT_TRUE(L.Calls.empty());
  D.EndUpdate();
  EXPECT_EQ(L.Calls.size(), 1u);

  // A pair with nothing in between still notifies.
  D.BeginUpdate();
  D.EndUpdate();
  EXPECT_EQ(L.Calls.size(), 2u);
}

TEST(FsDrawable, AnUnbalancedEndUpdateSilencesUntilTheCountIsBack) {
  TProbeDrawable D(nullptr);
  TListeners L{"A"};
  D.AddOnChangeListener(L["A"].Event());
  D.EndUpdate();  // count -1
  D.Changed();
  EXPECT_TRUE(L.Calls.empty());
  D.BeginUpdate();  // back at 0; BeginUpdate itself notifies nobody
  EXPECT_TRUE(L.Calls.empty());
  D.Changed();
  EXPECT_EQ(L.Calls.size(), 1u);
}

TEST(FsDrawable, RefusesListenersWhileBeingDestroyed) {
  TProbeDrawable D(nullptr);
  TListeners L{"A", "B"};
  D.AddOnChangeListener(L["A"].Event());
  D.MarkDestroying();
  for (const char* N : {"B", "A"}) {  // a new one, and one already there
    try {
      D.AddOnChangeListener(L[N].Event());
      ADD_FAILURE() << "adding " << N << " did not raise";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), u"Referring destroying component.");
    }
  }
  D.Changed();
  EXPECT_EQ(L.Calls, (Names{"A"}));
  // Removing has no such test.
  D.RemoveOnChangeListener(L["A"].Event());
  D.Changed();
  EXPECT_EQ(L.Calls, (Names{"A"}));
}

struct CenterCase {
  const char* Name;
  TRect Area;
  int Width, Height;
  bool Horz, Vert;
  TRect Expected;
};
void PrintTo(const CenterCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FsDrawableCenter : public ::testing::TestWithParam<CenterCase> {};

TEST_P(FsDrawableCenter, CentresAtNaturalSizeWhereNotSafeToStretch) {
  const CenterCase& Case = GetParam();
  TProbeDrawable D(nullptr);
  D.FWidth = Case.Width;
  D.FHeight = Case.Height;
  D.FHorz = Case.Horz;
  D.FVert = Case.Vert;
  TCanvas Canvas;
  D.DrawCenter(&Canvas, Case.Area);
  ASSERT_EQ(D.Drawn.size(), 1u);
  EXPECT_EQ(D.Drawn[0], Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fs, FsDrawableCenter,
    ::testing::Values(CenterCase{"Smaller", Rect(0, 0, 100, 50), 30, 11, false, false, Rect(35, 19, 65, 30)},
                      CenterCase{"Offset", Rect(10, 20, 110, 70), 30, 11, false, false, Rect(45, 39, 75, 50)},
                      // Truncation toward zero: -3 div 2 = -1, -5 div 2 = -2.
                      CenterCase{"WiderByThree", Rect(0, 0, 10, 10), 13, 4, false, false, Rect(-1, 3, 12, 7)},
                      CenterCase{"WiderByFive", Rect(0, 0, 10, 10), 15, 15, false, false, Rect(-2, -2, 13, 13)},
                      CenterCase{"HorzStretch", Rect(0, 0, 100, 50), 30, 11, true, false, Rect(0, 19, 100, 30)},
                      CenterCase{"VertStretch", Rect(0, 0, 100, 50), 30, 11, false, true, Rect(35, 0, 65, 50)},
                      CenterCase{"BothStretch", Rect(5, 6, 100, 50), 30, 11, true, true, Rect(5, 6, 100, 50)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FsDrawable, TheBaseHasNoSizeNoLookAndCannotDraw) {
  TFsDrawable Base(nullptr);
  EXPECT_EQ(Base.Width(), -1);
  EXPECT_EQ(Base.Height(), -1);
  EXPECT_TRUE(Base.Empty());
  EXPECT_FALSE(Base.HorzSafeStretch());
  EXPECT_FALSE(Base.VertSafeStretch());
  TShapelessDrawable Shapeless(nullptr);
  TCanvas Canvas;
  EXPECT_THROW(Shapeless.DrawCenter(&Canvas, Rect(0, 0, 10, 10)), EAbstractError);
}

// Pictures

Bytes OpaquePng() { return EncodePng(2, 1, {10, 20, 30, 40, 50, 60}, false); }
Bytes AlphaPng() { return EncodePng(1, 1, {255, 0, 0, 128}, true); }

// A 2 x 1 bitmap: red on the left, blue on the right. Its automatic
// transparent colour is the bottom-left pixel's, red.
std::unique_ptr<TBitmap> RedBlueBitmap() {
  auto B = std::make_unique<TBitmap>();
  B->SetSize(2, 1);
  B->SetPixel(0, 0, clRed);
  B->SetPixel(1, 0, clBlue);
  return B;
}

// What OnChange saw: the picture's settings at each call.
struct TChangeRecord {
  std::vector<bool> Transparent;
  std::vector<TColor> Colors;
  void Changed(TObject* Sender) {
    auto* P = static_cast<TFsPicture*>(Sender);
    Transparent.push_back(P->Transparent());
    Colors.push_back(P->TransparentColor());
  }
  size_t Count() const { return Transparent.size(); }
  void Watch(TFsPicture& P) { P.OnChange = TNotifyEvent(this, &TChangeRecord::Changed); }
};

TEST(FsPicture, StartsEmptyAndOpaqueWithPurpleAsItsColour) {
  TFsPicture P;
  EXPECT_FALSE(P.Transparent());
  EXPECT_EQ(P.TransparentColor(), clPurple);
  EXPECT_EQ(P.TransparentColor(), 8388736);
  EXPECT_EQ(P.Width(), 0);
  EXPECT_EQ(P.Height(), 0);
  ASSERT_NE(P.Picture(), nullptr);
  EXPECT_EQ(P.Picture()->Graphic(), nullptr);
}

TEST(FsPicture, WithoutAGraphicSettingsAreOnlyStored) {
  TFsPicture P;
  TChangeRecord R;
  R.Watch(P);
  P.SetTransparent(true);
  P.SetTransparentColor(clRed);
  EXPECT_TRUE(P.Transparent());
  EXPECT_EQ(P.TransparentColor(), clRed);
  EXPECT_EQ(R.Count(), 0u);
}

TEST(FsPicture, APngKeepsTheColourABitmapBringsItsOwn) {
  TFsPicture P;
  TChangeRecord R;
  R.Watch(P);
  P.SetTransparentColor(clGreen);
  const Bytes Png = AlphaPng();
  P.Picture()->LoadFromMemory(Png);
  EXPECT_EQ(P.TransparentColor(), clGreen);
  EXPECT_TRUE(P.Transparent());  // the image has an alpha channel
  EXPECT_EQ(P.Width(), 1);
  EXPECT_EQ(R.Count(), 1u);

  const Bytes Opaque = OpaquePng();
  P.Picture()->LoadFromMemory(Opaque);
  EXPECT_FALSE(P.Transparent());
  EXPECT_EQ(P.TransparentColor(), clGreen);

  const auto B = RedBlueBitmap();
  P.Picture()->SetGraphic(B.get());
  EXPECT_EQ(P.TransparentColor(), clRed);
  EXPECT_FALSE(P.Transparent());
  EXPECT_EQ(R.Count(), 3u);
}

TEST(FsPicture, AColourWrittenReachesOnlyABitmap) {
  TFsPicture P;
  TChangeRecord R;
  R.Watch(P);
  const Bytes Png = OpaquePng();
  P.Picture()->LoadFromMemory(Png);
  R = {};
  R.Watch(P);
  P.SetTransparentColor(clNavy);
  EXPECT_EQ(P.TransparentColor(), clNavy);
  EXPECT_EQ(R.Count(), 0u);

  const auto B = RedBlueBitmap();
  P.Picture()->SetGraphic(B.get());
  R = {};
  R.Watch(P);
  P.SetTransparentColor(clNavy);
  EXPECT_EQ(static_cast<TBitmap*>(P.Picture()->Graphic())->TransparentColor(), clNavy);
  // The bitmap reports its change first (the picture reads the colour back),
  // then the setter reports its own.
  EXPECT_EQ(R.Colors, (std::vector<TColor>{clNavy, clNavy}));
}

TEST(FsPicture, TransparentGoesIntoTheGraphicWhichHasTheLastWord) {
  // A bitmap takes the setting: the graphic's change comes first and already
  // reads the new value, then the setter's own.
  TFsPicture Bmp;
  const auto B = RedBlueBitmap();
  Bmp.Picture()->SetGraphic(B.get());
  TChangeRecord R;
  R.Watch(Bmp);
  Bmp.SetTransparent(true);
  EXPECT_TRUE(Bmp.Picture()->Graphic()->Transparent());
  EXPECT_EQ(R.Transparent, (std::vector<bool>{true, true}));

  // A PNG with alpha reads Transparent from its content, and that value
  // comes back into the picture before the setter reports.
  TFsPicture Png;
  const Bytes Alpha = AlphaPng();
  Png.Picture()->LoadFromMemory(Alpha);
  TChangeRecord Q;
  Q.Watch(Png);
  Png.SetTransparent(false);
  EXPECT_TRUE(Png.Transparent());
  EXPECT_EQ(Q.Transparent, (std::vector<bool>{true, true}));
}

TEST(FsPicture, AssignTakesNilAndGraphicsAndRefusesTheRest) {
  TFsPicture P;
  TChangeRecord R;
  R.Watch(P);
  const auto B = RedBlueBitmap();
  P.Assign(B.get());
  ASSERT_NE(P.Picture()->Graphic(), nullptr);
  EXPECT_NE(P.Picture()->Graphic(), B.get());  // a copy
  EXPECT_EQ(P.Width(), 2);
  EXPECT_EQ(R.Count(), 1u);

  P.SetTransparent(true);
  const size_t Before = R.Count();
  TFont NotAPicture;
  EXPECT_THROW(P.Assign(&NotAPicture), EConvertError);
  EXPECT_EQ(P.Width(), 2);
  EXPECT_TRUE(P.Transparent());
  EXPECT_EQ(R.Count(), Before);

  P.Assign(nullptr);
  EXPECT_EQ(P.Picture()->Graphic(), nullptr);
  EXPECT_EQ(R.Count(), Before + 1);
}

TEST(FsPicture, AssignFromAnotherCopiesGraphicAndSettings) {
  // The source's colour comes along even where its graphic has none (PNG).
  TFsPicture Source;
  const Bytes Png = OpaquePng();
  Source.Picture()->LoadFromMemory(Png);
  Source.SetTransparentColor(clRed);
  TFsPicture Dest;
  TChangeRecord R;
  R.Watch(Dest);
  Dest.Assign(&Source);
  ASSERT_NE(Dest.Picture()->Graphic(), nullptr);
  EXPECT_NE(Dest.Picture()->Graphic(), Source.Picture()->Graphic());
  EXPECT_EQ(Dest.Width(), 2);
  EXPECT_EQ(Dest.TransparentColor(), clRed);
  EXPECT_FALSE(Dest.Transparent());
  EXPECT_EQ(R.Count(), 1u);  // once, when its picture takes the copy

  // From a source without a graphic: cleared, settings taken as they are.
  TFsPicture Empty;
  Empty.SetTransparent(true);
  Empty.SetTransparentColor(clNavy);
  Dest.Assign(&Empty);
  EXPECT_EQ(Dest.Picture()->Graphic(), nullptr);
  EXPECT_TRUE(Dest.Transparent());
  EXPECT_EQ(Dest.TransparentColor(), clNavy);
  EXPECT_EQ(R.Count(), 2u);
}

// A graphic changed behind the picture's back (its change event cut off)
// is put right before a stretched draw and before a copy; the plain draw at
// natural size draws it as it stands.
TEST(FsPicture, PushesItsSettingsBeforeAStretchedDrawAndACopy) {
  TFsPicture P;
  const auto B = RedBlueBitmap();
  P.Picture()->SetGraphic(B.get());
  ASSERT_FALSE(P.Transparent());
  TGraphic* Held = P.Picture()->Graphic();
  auto Detune = [&] {
    Held->SetOnChange({});
    Held->SetTransparent(true);  // red keyed out, unknown to the picture
  };

  TPixelBuffer Target;
  Target.Width = 2;
  Target.Height = 2;
  Target.Pixels.assign(4, 0);
  draw::TContextHolder DC(draw::CreateBufferContext(Target));
  TCanvas Canvas;
  Canvas.SetHandle(DC.get());
  Detune();
  P.Draw(&Canvas, 0, 0);              // row 0, as the graphic stands: red left out
  P.Draw(&Canvas, Rect(0, 1, 2, 2));  // row 1, after the push: red drawn
  Canvas.SetHandle(nullptr);
  DC.reset();
  EXPECT_EQ(Target.At(0, 0), 0u);
  EXPECT_EQ(Target.At(1, 0), 0xFF0000FFu);
  EXPECT_EQ(Target.At(0, 1), 0xFFFF0000u);
  EXPECT_FALSE(Held->Transparent());

  Detune();
  TPicture Copy;
  Copy.Assign(&P);
  ASSERT_NE(Copy.Graphic(), nullptr);
  EXPECT_FALSE(Copy.Graphic()->Transparent());

  Detune();
  TFsPicture Other;
  Other.Assign(&P);
  EXPECT_FALSE(Other.Picture()->Graphic()->Transparent());
  EXPECT_FALSE(Other.Transparent());
}

TEST(FsPicture, SettingThePictureCopiesIntoTheHeldOne) {
  TFsPicture P;
  TPicture* Held = P.Picture();
  TChangeRecord R;
  R.Watch(P);
  TPicture Other;
  const auto B = RedBlueBitmap();
  Other.SetGraphic(B.get());
  P.SetPicture(&Other);
  EXPECT_EQ(P.Picture(), Held);
  EXPECT_EQ(P.Width(), 2);
  EXPECT_EQ(R.Count(), 1u);
  P.SetPicture(Held);  // itself: nothing happens
  EXPECT_EQ(R.Count(), 1u);
}

}  // namespace
