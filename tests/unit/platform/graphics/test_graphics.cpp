// Fonts, brushes and pens: a change event for every real change, one for an
// Assign, none for writing what is already there.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/pictures.h"

namespace {

// Checks that fonts, brushes and pens report real changes and stay silent when a write alters
// nothing. A ChangeLog collects the sender of each event, so a test can look at both the number of
// reports and the object they name. Font attributes run through one parameterized test that makes
// the same write twice; the remaining tests cover defaults, the conversion between size and
// height, and Assign, including sources it must refuse.
struct ChangeLog {
  std::vector<TObject*> Senders;
  void Changed(TObject* Sender) { Senders.push_back(Sender); }
  // The event holds a pointer to this log, so the log must stay in place as long as an object
  // connected to it can still change.
  TNotifyEvent Event() { return TNotifyEvent(this, &ChangeLog::Changed); }
};

// One attribute under test. Took reads the value back separately, so a setter that reports a
// change without storing it still fails.
struct FontWrite {
  const char* Name;
  std::function<void(TFont&)> Write;
  std::function<bool(const TFont&)> Took;
};

class FontChangeTest : public testing::TestWithParam<FontWrite> {};

TEST_P(FontChangeTest, FiresOnceForAChangeAndNotForTheSameValue) {
  TFont Font;
  ChangeLog Log;
  Font.SetOnChange(Log.Event());
  GetParam().Write(Font);
  EXPECT_TRUE(GetParam().Took(Font));
  // An assertion rather than an expectation, because the next line reads the first element.
  ASSERT_EQ(Log.Senders.size(), 1u);
  EXPECT_EQ(Log.Senders[0], &Font);
  // The second write finds its own value already there, so the count must stay at one.
  GetParam().Write(Font);
  EXPECT_EQ(Log.Senders.size(), 1u);
}

// Each write must differ from what a new font holds, or the first one would report nothing. The
// Size case reads back Height: 9 points are 9 * 96 / 72 = 12 pixels, stored as -12. Name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachAttribute, FontChangeTest,
                         testing::Values(FontWrite{"Name", [](TFont& F) { F.SetName(u"宋体"); },
                                                   [](const TFont& F) { return F.Name() == u"宋体"; }},
                                         FontWrite{"Height", [](TFont& F) { F.SetHeight(-14); },
                                                   [](const TFont& F) { return F.Height() == -14; }},
                                         FontWrite{"Size", [](TFont& F) { F.SetSize(9); },
                                                   [](const TFont& F) { return F.Height() == -12; }},
                                         FontWrite{"Charset", [](TFont& F) { F.SetCharset(GB2312_CHARSET); },
                                                   [](const TFont& F) { return F.Charset() == GB2312_CHARSET; }},
                                         FontWrite{"Color", [](TFont& F) { F.SetColor(clGrayText); },
                                                   [](const TFont& F) { return F.Color() == clGrayText; }},
                                         FontWrite{"Style",
                                                   [](TFont& F) {
                                                     F.SetStyle({fsBold, fsUnderline});
                                                   },
                                                   [](const TFont& F) {
                                                     return F.Style() == TFontStyles{fsBold, fsUnderline};
                                                   }}),
                         [](const testing::TestParamInfo<FontWrite>& Info) { return Info.param.Name; });

TEST(FontTest, DefaultsAreThePlatformFontData) {
  TFont Font;
  EXPECT_EQ(Font.Data(), TFontData{});
  // A negative height asks for the character height, a positive one for the whole cell.
  EXPECT_LT(Font.Height(), 0);
  EXPECT_EQ(Font.Color(), clWindowText);
}

TEST(FontTest, SizeIsPointsAtNinetySixPixelsPerInch) {
  struct Case {
    int Height, Size;
  };
  // Size is -Height * 72 / 96, rounded: 14 pixels give 10.5 and so 11 points, 11 pixels give 8.25
  // and so 8. The sign flips, so a cell height of 16 reads as size -12.
  for (const Case C : {Case{-12, 9}, Case{-14, 11}, Case{-16, 12}, Case{-11, 8}, Case{16, -12}}) {
    TFont Font;
    Font.SetHeight(C.Height);
    EXPECT_EQ(Font.Size(), C.Size) << C.Height;
  }
  // The other direction is -Size * 96 / 72, rounded: 10 points give 13.33 and so -13, 11 points
  // give 14.67 and so -15. The two do not always undo each other: a height of -14 reads as 11
  // points, but setting 11 points gives -15.
  for (const Case C : {Case{-12, 9}, Case{-13, 10}, Case{-15, 11}, Case{-8, 6}}) {
    TFont Font;
    Font.SetSize(C.Size);
    EXPECT_EQ(Font.Height(), C.Height) << C.Size;
  }
}

TEST(FontTest, AssignCopiesEveryAttributeWithOneChange) {
  TFont Source;
  Source.SetName(u"宋体");
  Source.SetHeight(-14);
  Source.SetCharset(GB2312_CHARSET);
  Source.SetColor(RGB(206, 222, 240));
  Source.SetStyle({fsBold});

  TFont Font;
  ChangeLog Log;
  Font.SetOnChange(Log.Event());
  // Five attributes were set on the source, yet the listener hears of them once, after which it
  // can redraw a single time.
  Font.Assign(&Source);
  EXPECT_EQ(Font.Data(), Source.Data());
  ASSERT_EQ(Log.Senders.size(), 1u);
  EXPECT_EQ(Log.Senders[0], &Font);

  // Everything already matches, so a repeated Assign counts as no change.
  Font.Assign(&Source);
  EXPECT_EQ(Log.Senders.size(), 1u);

  // Only the colour differs: still a change, still one.
  Source.SetColor(clGrayText);
  Font.Assign(&Source);
  EXPECT_EQ(Log.Senders.size(), 2u);
  EXPECT_EQ(Font.Color(), clGrayText);
}

TEST(FontTest, AssignFromAnotherKindRaisesAndChangesNothing) {
  TFont Font;
  Font.SetHeight(-14);
  ChangeLog Log;
  Font.SetOnChange(Log.Event());
  TBrush Brush;
  TPen Pen;
  TBitmap Bitmap;
  EXPECT_THROW(Font.Assign(&Brush), EConvertError);
  EXPECT_THROW(Font.Assign(&Pen), EConvertError);
  EXPECT_THROW(Font.Assign(&Bitmap), EConvertError);
  // A null source raises as well; it does not reset the font to its defaults.
  EXPECT_THROW(Font.Assign(nullptr), EConvertError);
  EXPECT_THROW(Brush.Assign(&Font), EConvertError);
  EXPECT_THROW(Pen.Assign(&Brush), EConvertError);
  EXPECT_EQ(Font.Height(), -14);
  // A refused Assign must not report a change either, since listeners would react to nothing.
  EXPECT_TRUE(Log.Senders.empty());
}

TEST(BrushPenTest, DefaultsAndChangeEvents) {
  TBrush Brush;
  EXPECT_EQ(Brush.Color(), clWhite);
  EXPECT_EQ(Brush.Style(), bsSolid);
  ChangeLog BrushLog;
  Brush.SetOnChange(BrushLog.Event());
  // These are the values a new brush already has, so neither write may report.
  Brush.SetColor(clWhite);
  Brush.SetStyle(bsSolid);
  EXPECT_TRUE(BrushLog.Senders.empty());
  Brush.SetStyle(bsClear);
  Brush.SetColor(clRed);
  // Separate setters report separately: one event for the style and one for the colour.
  EXPECT_EQ(BrushLog.Senders.size(), 2u);

  TBrush Other;
  // Both brushes write to the same log, so the single event of the Assign takes the count from 2
  // to 3 even though style and colour both change.
  Other.SetOnChange(BrushLog.Event());
  Other.Assign(&Brush);
  EXPECT_EQ(BrushLog.Senders.size(), 3u);
  EXPECT_EQ(Other.Style(), bsClear);
  EXPECT_EQ(Other.Color(), clRed);

  TPen Pen;
  EXPECT_EQ(Pen.Color(), clBlack);
  EXPECT_EQ(Pen.Width(), 1);
  EXPECT_EQ(Pen.Style(), psSolid);
  ChangeLog PenLog;
  Pen.SetOnChange(PenLog.Event());
  Pen.SetWidth(1);
  Pen.SetColor(clBlack);
  EXPECT_TRUE(PenLog.Senders.empty());
  Pen.SetWidth(2);
  Pen.SetColor(RGB(128, 223, 255));
  Pen.SetStyle(psClear);
  // Width, colour and style, one event apiece; the two writes of default values above added none.
  EXPECT_EQ(PenLog.Senders.size(), 3u);
  TPen Copy;
  Copy.Assign(&Pen);
  EXPECT_EQ(Copy.Width(), 2);
  EXPECT_EQ(Copy.Color(), RGB(128, 223, 255));
  EXPECT_EQ(Copy.Style(), psClear);
}

}  // namespace
