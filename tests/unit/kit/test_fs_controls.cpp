// The kit's graphic control base: the two-step paint and its clean-up, the
// shared background and what happens when either side goes away first, and
// sizing to the content by alignment, at run time and at design time.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/FSControls.h"
#include "platform/controls/capture.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/window.h"

namespace {

using Log = std::vector<std::string>;

// The four edges are joined in left, top, right, bottom order, so the last two numbers are edges
// and not a width and height. A 40 x 30 area at the origin reads "0,0,40,30".
std::string Describe(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

// Fills what it is given in one colour and notes it in the log.
class TFillDrawable : public TFsDrawable {
 public:
  using TFsDrawable::TFsDrawable;
  int Width() const override { return 10; }
  int Height() const override { return 10; }
  bool Empty() const override { return FEmpty; }
  // Logs before it paints, and the logged rectangle is the one the control passed in, which lets a
  // test check both the order of the two paint steps and the area. The brush is set to solid first
  // so that the fill does not depend on the style left on the canvas.
  void Draw(TCanvas* ACanvas, const TRect& Rect) override {
    if (FLog) FLog->push_back("background " + Describe(Rect));
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Brush()->SetColor(FColor);
    ACanvas->FillRect(Rect);
  }
  // Sends the change notification without altering the drawable, so a test can tell a reaction to
  // the notification from a reaction to new content.
  void Changed() { NotifyChangeListeners(); }
  // Puts the drawable into the destroying state while the object itself stays valid, so a test can
  // still hand it to a control and free it afterwards.
  void MarkDestroying() { Destroying(); }

  TColor FColor = clRed;
  bool FEmpty = false;
  Log* FLog = nullptr;
};

class TProbeControl : public TFsGraphicControl {
 public:
  using TFsGraphicControl::Background;
  using TFsGraphicControl::Canvas;
  using TFsGraphicControl::SetBackground;
  using TFsGraphicControl::TFsGraphicControl;
  void MarkDestroying() { Destroying(); }

  // Left unset, the control measures itself through the base class. Once set, these numbers are
  // reported as they are, including zero and negative ones. Assigning it notifies nobody, so a new
  // size shows only when something asks for it.
  std::optional<TSize> Content;
  // Runs inside PaintContent, the one place where a test can look at the canvas while the paint is
  // still going on.
  std::function<void(TProbeControl&)> OnPaint;
  Log* FLog = nullptr;

 protected:
  void GetContentSize(int& AWidth, int& AHeight) override {
    if (!Content) {
      TFsGraphicControl::GetContentSize(AWidth, AHeight);
      return;
    }
    AWidth = Content->cx;
    AHeight = Content->cy;
  }
  // The log entry comes before the hook, so a paint whose hook throws still leaves "content" in
  // the log.
  void PaintContent() override {
    if (FLog) FLog->push_back("content");
    if (OnPaint) OnPaint(*this);
  }
};

// Pixels hold alpha in the top byte, then red, green and blue, so opaque red is FF FF 00 00.
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Red = 0xFFFF0000u;
constexpr std::uint32_t Blue = 0xFF0000FFu;

// Members are built in the order they are declared and destroyed in reverse. The backend is
// therefore installed before the application exists, and the log, declared first, outlives the
// application that owns the form.
class FsGraphicControl : public ::testing::Test {
 protected:
  void SetUp() override {
    F = new TForm(&App);
    F->SetBounds(0, 0, 200, 100);
    F->SetColor(clWhite);
    C = new TProbeControl(F);
    C->SetBounds(20, 10, 40, 30);
    C->SetParent(F);
    C->FLog = &Calls;
    F->Show();
    W = Backend.WindowOf(F->Handle());
    ASSERT_NE(W, nullptr);
    // Draws the newly shown form once so that no damage from showing it is left over. Invalidated
    // compares for equality, and larger leftover damage would make its first use fail.
    W->Render();
  }

  // The form owns the drawable, so a test frees it by hand only when its destruction is the point.
  // The colour is written straight to the field, which sends no change notification.
  TFillDrawable* NewBackground(TColor Color = clRed) {
    auto* D = new TFillDrawable(F);
    D->FColor = Color;
    D->FLog = &Calls;
    return D;
  }
  // Whether the control was asked to repaint since the last look.
  bool Invalidated() {
    // The damage must match the control's bounds exactly, 20,10,60,40 after SetUp. Damage to a
    // part of the control or to a larger area counts as no. The reset makes the next look cover
    // only what happens after this one.
    const bool Result = W->Damage == C->BoundsRect();
    W->Damage = TRect{};
    return Result;
  }
  // Stricter than a negated Invalidated, because damage anywhere in the window makes it false.
  bool Untouched() {
    const bool Result = W->Damage.IsEmpty();
    W->Damage = TRect{};
    return Result;
  }

  Log Calls;
  headless::THeadlessBackend& Backend = headless::Install();
  TApplication App;
  TForm* F = nullptr;
  TProbeControl* C = nullptr;
  headless::THeadlessWindow* W = nullptr;
};

TEST_F(FsGraphicControl, PaintsTheBackgroundOverItsBoundsThenTheContent) {
  C->SetBackground(NewBackground(clRed));
  C->OnPaint = [](TProbeControl& Self) {
    Self.Canvas()->Brush()->SetColor(clBlue);
    Self.Canvas()->FillRect(Rect(0, 0, 4, 4));
  };
  // The render in SetUp has already logged a "content" entry, so the log is emptied before the
  // paint under test.
  Calls.clear();
  TPixelBuffer Pixels = W->Render();
  EXPECT_EQ(Calls, (Log{"background 0,0,40,30", "content"}));
  EXPECT_EQ(Pixels.At(20, 10), Blue);  // content over background, at the control's origin
  // The content fills x 20 to 23, which makes 24 the first column where the background shows.
  EXPECT_EQ(Pixels.At(24, 10), Red);
  // The last pixel inside the control: 20 + 40 - 1 = 59 and 10 + 30 - 1 = 39.
  EXPECT_EQ(Pixels.At(59, 39), Red);
  EXPECT_EQ(Pixels.At(60, 39), White);  // clipped to its bounds
  EXPECT_EQ(Pixels.At(19, 10), White);
}

TEST_F(FsGraphicControl, PaintsOnlyTheContentWithoutABackgroundToShow) {
  TFillDrawable* Empty = NewBackground();
  Empty->FEmpty = true;
  // The casts give both list entries one type, without which the loop's list could not be deduced.
  // No background and a background that reports itself empty must look the same: the form's white
  // shows through.
  for (TFsDrawable* Background : {static_cast<TFsDrawable*>(nullptr), static_cast<TFsDrawable*>(Empty)}) {
    C->SetBackground(Background);
    Calls.clear();
    TPixelBuffer Pixels = W->Render();
    EXPECT_EQ(Calls, (Log{"content"}));
    EXPECT_EQ(Pixels.At(30, 20), White);
  }
}

TEST_F(FsGraphicControl, PaintsNothingWithoutAContextOrWhileBeingDestroyed) {
  C->SetBackground(NewBackground());
  Calls.clear();
  // The first parameter of WM_PAINT carries the drawing context here, and zero means there is none
  // to draw on.
  C->Perform(WM_PAINT, 0, 0);
  EXPECT_TRUE(Calls.empty());

  TPixelBuffer Target;
  Target.Width = Target.Height = 4;
  Target.Pixels.assign(16, 0);
  // This time the context is a real one over a 4 x 4 buffer, so the destroying state is the only
  // reason left for painting nothing.
  const draw::TContextHolder DC(draw::CreateBufferContext(Target));
  C->MarkDestroying();
  C->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(DC.get()), 0);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(FsGraphicControl, LendsTheCanvasTheContextForOnePaintOnly) {
  bool HeldDuringPaint = false;
  int LocksDuringPaint = 0;
  // The canvas has its context and lock only during the paint, so the hook records both and the
  // checks follow once the paint is over.
  C->OnPaint = [&](TProbeControl& Self) {
    HeldDuringPaint = Self.Canvas()->HandleAllocated();
    LocksDuringPaint = Self.Canvas()->LockCount();
  };
  W->Render();
  EXPECT_TRUE(HeldDuringPaint);
  EXPECT_EQ(LocksDuringPaint, 1);
  EXPECT_FALSE(C->Canvas()->HandleAllocated());
  EXPECT_EQ(C->Canvas()->LockCount(), 0);
}

TEST_F(FsGraphicControl, GivesTheContextBackWhenPaintingRaises) {
  C->OnPaint = [](TProbeControl&) { throw Exception(u"paint failed"); };
  TPixelBuffer Target;
  Target.Width = Target.Height = 4;
  Target.Pixels.assign(16, 0);
  const draw::TContextHolder DC(draw::CreateBufferContext(Target));
  // Performing the message directly lets the exception reach the caller, and the context and the
  // lock must have been given back by then.
  EXPECT_THROW(C->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(DC.get()), 0), Exception);
  EXPECT_FALSE(C->Canvas()->HandleAllocated());
  EXPECT_EQ(C->Canvas()->LockCount(), 0);

  // Through the window, the exception ends in the error box and the canvas
  // is free again for the next paint.
  W->Render();
  ASSERT_EQ(Backend.MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend.MessageBoxes[0].Text, u"paint failed");
  EXPECT_EQ(C->Canvas()->LockCount(), 0);
  // The failed paints each logged "content" before throwing, so the log is cleared along with the
  // hook before the paint that should succeed.
  C->OnPaint = nullptr;
  Calls.clear();
  W->Render();
  EXPECT_EQ(Calls, (Log{"content"}));
}

TEST_F(FsGraphicControl, RepaintsWhenItsCurrentBackgroundChanges) {
  TFillDrawable* A = NewBackground();
  TFillDrawable* B = NewBackground();
  C->SetBackground(A);
  EXPECT_TRUE(Invalidated());
  A->Changed();
  EXPECT_TRUE(Invalidated());

  C->SetBackground(A);  // already held: nothing
  EXPECT_TRUE(Untouched());

  C->SetBackground(B);
  EXPECT_EQ(C->Background(), B);
  EXPECT_TRUE(Invalidated());
  // Switching to B must also end the listening to A, otherwise a drawable that is no longer shown
  // would keep causing repaints.
  A->Changed();
  EXPECT_TRUE(Untouched());
  B->Changed();
  EXPECT_TRUE(Invalidated());

  C->SetBackground(nullptr);
  EXPECT_TRUE(Invalidated());
  B->Changed();
  EXPECT_TRUE(Untouched());
}

TEST_F(FsGraphicControl, ABackgroundChangeNeverResizes) {
  C->Content = TSize{50, 30};
  C->SetAutoSize(true);
  ASSERT_EQ(C->Width(), 50);
  TFillDrawable* A = NewBackground();
  C->SetBackground(A);
  // The content now asks for 70 x 35 but nothing has measured it yet. If the background's
  // notification led to sizing, the control would leave 50 x 30.
  C->Content = TSize{70, 35};
  A->Changed();
  EXPECT_EQ(C->Width(), 50);
  EXPECT_EQ(C->Height(), 30);
}

TEST_F(FsGraphicControl, ForgetsABackgroundThatIsDestroyed) {
  TFillDrawable* A = NewBackground();
  C->SetBackground(A);
  // Clears the damage caused by setting the background, so that what is seen next comes from the
  // destruction alone.
  W->Damage = TRect{};
  TComponent::Free(A);
  EXPECT_EQ(C->Background(), nullptr);
  EXPECT_TRUE(Invalidated());
  Calls.clear();
  W->Render();
  EXPECT_EQ(Calls, (Log{"content"}));
}

// The background outlives the control: it must not call into the freed control.
TEST_F(FsGraphicControl, AFreedControlIsNoLongerABackgroundListener) {
  TFillDrawable* A = NewBackground();
  C->SetBackground(A);
  int Others = 0;
  // A second listener proves that the notification really went out, so the lack of damage cannot
  // be explained by A staying silent. It lives on the stack until after A is freed, which keeps
  // its address valid for every call A makes.
  struct TCounter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } Counter{&Others};
  A->AddOnChangeListener(TNotifyEvent(&Counter, &TCounter::Changed));
  TComponent::Free(C);
  C = nullptr;
  W->Damage = TRect{};
  A->Changed();
  EXPECT_EQ(Others, 1);
  EXPECT_TRUE(W->Damage.IsEmpty());
  TComponent::Free(A);  // and its free notification finds nobody to tell
}

TEST_F(FsGraphicControl, DoesNotKeepABackgroundThatFailedToAttach) {
  TFillDrawable* A = NewBackground();
  TFillDrawable* Dying = NewBackground();
  C->SetBackground(A);
  Dying->MarkDestroying();
  try {
    C->SetBackground(Dying);
    // Does not end the test, so the state checks below run either way.
    ADD_FAILURE() << "a drawable being destroyed was taken";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"Referring destroying component.");
  }
  // The old background is released before the new one is attached. A failure in between leaves the
  // control with none rather than with A.
  EXPECT_EQ(C->Background(), nullptr);
  W->Damage = TRect{};
  A->Changed();  // the old background was let go on the way
  EXPECT_TRUE(Untouched());
  TComponent::Free(Dying);
  Calls.clear();
  W->Render();
  EXPECT_EQ(Calls, (Log{"content"}));
}

TEST_F(FsGraphicControl, ReleasesTheMouseCaptureWhenFreed) {
  // The point lies inside the control, which covers x 20 to 59 and y 10 to 39 of the window.
  W->MouseDown(30, 20);
  ASSERT_EQ(GetCaptureControl(), C);
  TComponent::Free(C);
  C = nullptr;
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

struct AutoSizeCase {
  // Also becomes the last part of the test's name, so it must be unique and hold only characters
  // that googletest accepts there.
  const char* Name;
  TAlign Align;
  TSize Content;
  bool Designing;
  TSize Expected;  // from a proposed 50 x 20
};
// googletest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const AutoSizeCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Needs no form, window or backend, because CanAutoSize is asked directly on a control without an
// owner or parent.
class FsGraphicControlAutoSize : public ::testing::TestWithParam<AutoSizeCase> {};

TEST_P(FsGraphicControlAutoSize, ProposesTheContentSizeAsAlignAllows) {
  const AutoSizeCase& Case = GetParam();
  TProbeControl C(nullptr);
  C.SetAlign(Case.Align);
  C.Content = Case.Content;
  if (Case.Designing) C.SetDesigning(true);
  // Both are passed in as the proposal and overwritten with the answer. The call returns true even
  // when the proposal comes back unchanged.
  int W = 50;
  int H = 20;
  EXPECT_TRUE(C.CanAutoSize(W, H));
  EXPECT_EQ(W, Case.Expected.cx);
  EXPECT_EQ(H, Case.Expected.cy);
}

// Without alignment both sides follow the content, top and bottom take only its height, left and
// right only its width, and client and custom neither. At run time one side of zero or less
// rejects the whole content size: with alTop and {-3, 40} the height stays 20 although 40 is
// usable. At design time such sizes go through the same alignment rule, so alLeft with {-3, 40}
// gives -3 x 20.
INSTANTIATE_TEST_SUITE_P(Fs, FsGraphicControlAutoSize,
                         ::testing::Values(AutoSizeCase{"None", alNone, {100, 40}, false, {100, 40}},
                                           AutoSizeCase{"Top", alTop, {100, 40}, false, {50, 40}},
                                           AutoSizeCase{"Bottom", alBottom, {100, 40}, false, {50, 40}},
                                           AutoSizeCase{"Left", alLeft, {100, 40}, false, {100, 20}},
                                           AutoSizeCase{"Right", alRight, {100, 40}, false, {100, 20}},
                                           AutoSizeCase{"Client", alClient, {100, 40}, false, {50, 20}},
                                           AutoSizeCase{"Custom", alCustom, {100, 40}, false, {50, 20}},
                                           AutoSizeCase{"ZeroWidthAtRunTime", alNone, {0, 40}, false, {50, 20}},
                                           AutoSizeCase{"ZeroHeightAtRunTime", alNone, {100, 0}, false, {50, 20}},
                                           AutoSizeCase{"NegativeAtRunTime", alTop, {-3, 40}, false, {50, 20}},
                                           AutoSizeCase{"ZeroWidthAtDesignTime", alNone, {0, 40}, true, {0, 40}},
                                           AutoSizeCase{"ZeroHeightAtDesignTime", alTop, {100, 0}, true, {50, 0}},
                                           AutoSizeCase{"NegativeAtDesignTime", alLeft, {-3, 40}, true, {-3, 20}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FsGraphicControl, CheckAutoSizeReportsWhetherTheBoundsMoved) {
  // Off: no sizing, always a repaint.
  C->Content = TSize{80, 25};
  EXPECT_FALSE(C->CheckAutoSize());
  EXPECT_EQ(C->BoundsRect(), Rect(20, 10, 60, 40));
  W->Damage = TRect{};
  C->AutoSizeAndInvalidate();
  EXPECT_TRUE(Invalidated());

  // On, and the content has changed: the bounds follow.
  C->SetAutoSize(true);
  // The origin stays and the far edges follow the content: 20 + 80 = 100 and 10 + 25 = 35.
  EXPECT_EQ(C->BoundsRect(), Rect(20, 10, 100, 35));
  C->Content = TSize{30, 25};
  EXPECT_TRUE(C->CheckAutoSize());
  EXPECT_EQ(C->BoundsRect(), Rect(20, 10, 50, 35));

  // On, and nothing changed: false, and AutoSizeAndInvalidate still repaints.
  EXPECT_FALSE(C->CheckAutoSize());
  W->Damage = TRect{};
  C->AutoSizeAndInvalidate();
  EXPECT_TRUE(Invalidated());
}

// Content is left unset here, so the probe falls through to the base class, which reports the
// present 40 x 30. Turning on sizing therefore moves nothing.
TEST_F(FsGraphicControl, TheBaseContentIsTheCurrentSize) {
  C->SetAutoSize(true);
  EXPECT_EQ(C->BoundsRect(), Rect(20, 10, 60, 40));
  EXPECT_FALSE(C->CheckAutoSize());
  W->Damage = TRect{};
  C->AutoSizeAndInvalidate();
  EXPECT_TRUE(Invalidated());
}

TEST_F(FsGraphicControl, ZeroContentIsAppliedOnlyAtDesignTime) {
  C->SetAutoSize(true);
  C->Content = TSize{0, 25};
  // The zero width also keeps the usable height of 25 from being applied, so the bounds do not
  // move and the result is false.
  EXPECT_FALSE(C->CheckAutoSize());
  EXPECT_EQ(C->Width(), 40);
  C->SetDesigning(true);
  EXPECT_TRUE(C->CheckAutoSize());
  EXPECT_EQ(C->Width(), 0);
  EXPECT_EQ(C->Height(), 25);
}

}  // namespace
