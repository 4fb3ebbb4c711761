// Form definitions with hostile numbers: every integer property is checked
// where it is read, against what a window can show, and the error names the
// line and the property; arithmetic on positions, sizes and font heights that
// got past the reader (set by code) saturates instead of overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kit/FSRegister.h"
#include "platform/definitions/published.h"
#include "platform/definitions/reader.h"
#include "platform/drawing/drawing.h"
#include "platform_fixture.h"

namespace {

// One malformed form. Message is compared with the exception's text as a whole, so the line
// number, the dotted property name, the value and the range must all match.
struct TRangeCase {
  const char* Name;
  std::string Body;  // the lines inside the form's object, from line 2
  std::u16string Message;
};

const TRangeCase RangeCases[] = {
    {"LeftAtIntMax", "  Left = 2147483647\n", u"Line 2: Left: 2147483647 is out of range (-32767 to 32767)"},
    {"TopBelowTheScreen", "  Top = -40000\n", u"Line 2: Top: -40000 is out of range (-32767 to 32767)"},
    {"WidthOneTooMany", "  Width = 32768\n", u"Line 2: Width: 32768 is out of range (0 to 32767)"},
    {"NegativeHeight", "  Height = -1\n", u"Line 2: Height: -1 is out of range (0 to 32767)"},
    {"ClientWidthAtIntMax", "  ClientWidth = 2147483647\n",
     u"Line 2: ClientWidth: 2147483647 is out of range (0 to 32767)"},
    {"ClientHeightHuge", "  ClientHeight = 99999\n", u"Line 2: ClientHeight: 99999 is out of range (0 to 32767)"},
    {"FontHeightAtIntMin", "  Font.Height = -2147483648\n",
     u"Line 2: Font.Height: -2147483648 is out of range (-4096 to 4096)"},
    {"ChildFontHeight", "  object lb: TLabel\n    Font.Height = 5000\n  end\n",
     u"Line 3: Font.Height: 5000 is out of range (-4096 to 4096)"},
    {"ChildLeftAtIntMax", "  object lb: TLabel\n    Top = 1\n    Left = 2147483647\n  end\n",
     u"Line 4: Left: 2147483647 is out of range (-32767 to 32767)"},
    {"Margin", "  object lb: TLabel\n    Margins.Left = 40000\n  end\n",
     u"Line 3: Margins.Left: 40000 is out of range (0 to 32767)"},
    {"PenWidth", "  object sh: TShape\n    Pen.Width = -3\n  end\n",
     u"Line 3: Pen.Width: -3 is out of range (0 to 32767)"},
    {"ImageButtonSpace", "  object bt: TFsImageButton\n    Space = 2147483647\n  end\n",
     u"Line 3: Space: 2147483647 is out of range (0 to 32767)"},
    {"TipFontHeight", "  object et: TFsEdit\n    TipFont.Height = -2147483648\n  end\n",
     u"Line 3: TipFont.Height: -2147483648 is out of range (-4096 to 4096)"},
};

class DefinitionRangeTest : public PlatformTest, public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(DefinitionRangeTest, IsRefusedNamingLineAndProperty) {
  RegisterKitClasses();
  // In the child cases the label, shape, button or edit opens before its bad property is reached.
  // An unchanged count shows that no such component stays owned by the form.
  const int Before = Form->ComponentCount();
  try {
    ReadComponentDefinition(Form, "object F: TForm\n" + GetParam().Body + "end\n");
    // FAIL returns from the test, so the count below is compared only after an EReadError.
    FAIL() << "no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), GetParam().Message);
  }
  EXPECT_EQ(Form->ComponentCount(), Before);
}

INSTANTIATE_TEST_SUITE_P(Definitions, DefinitionRangeTest, ::testing::ValuesIn(RangeCases),
                         [](const ::testing::TestParamInfo<TRangeCase>& Info) { return std::string(Info.param.Name); });

using DefinitionLimitsTest = PlatformTest;

TEST_F(DefinitionLimitsTest, TheLimitsThemselvesAreAccepted) {
  // AutoSize is off so that the label keeps the extreme size given here instead of one worked out
  // from its text.
  ReadComponentDefinition(Form,
                          "object F: TForm\n"
                          "  object lb: TLabel\n"
                          "    AutoSize = False\n"
                          "    Left = -32767\n"
                          "    Top = 32767\n"
                          "    Width = 32767\n"
                          "    Height = 0\n"
                          "    Font.Height = -4096\n"
                          "  end\n"
                          "end\n");
  auto* Label = dynamic_cast<TControl*>(Form->FindComponent(u"lb"));
  ASSERT_NE(Label, nullptr);
  // Rect holds edges, not sizes: right is -32767 + 32767 = 0 and bottom is 32767 + 0 = 32767.
  EXPECT_EQ(Label->BoundsRect(), Rect(-32767, 32767, 0, 32767));
  EXPECT_EQ(Label->Font()->Height(), -4096);
}

TEST(SaturatingGeometry, SumsAndDifferencesStopAtTheEndsOfInt) {
  // Right would be INT_MAX + INT_MAX and stops at INT_MAX; bottom would be INT_MIN - 1 and stops
  // at INT_MIN.
  EXPECT_EQ(Bounds(INT_MAX, INT_MIN, INT_MAX, -1), Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN));
  EXPECT_EQ(Bounds(-5, 7, 10, 3), Rect(-5, 7, 5, 10));
  EXPECT_EQ(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX).Width(), INT_MAX);
  // An inverted rectangle keeps its negative size; the difference stops at INT_MIN and is not
  // raised to zero.
  EXPECT_EQ(Rect(INT_MAX, INT_MAX, INT_MIN, INT_MIN).Height(), INT_MIN);
  EXPECT_EQ(Rect(3, 4, 10, 6).Width(), 7);
  // Each edge saturates by itself, so a rectangle pushed against the limit can lose width: left
  // and right, one apart before, both end at INT_MAX.
  EXPECT_EQ(OffsetRect(Rect(INT_MAX - 1, 0, INT_MAX, 1), 5, -5), Rect(INT_MAX, -5, INT_MAX, -4));
  EXPECT_EQ(OffsetRect(Rect(1, 2, 3, 4), 10, 20), Rect(11, 22, 13, 24));
}

TEST(FontHeightLimits, TextBeyondTheLargestHeightMeasuresAsTheLargest) {
  TFontData Largest;
  Largest.Height = -MaxFontHeight;
  const TSize Expected = draw::TextExtent(Largest, u"Wg");
  // Guards the comparisons below, which would also hold if every large font measured as nothing.
  ASSERT_GT(Expected.cy, MaxFontHeight / 2);
  // INT_MIN has no positive counterpart in int, so the limit has to apply before any negation. The
  // other value is the first one past the limit.
  for (int Height : {INT_MIN, -MaxFontHeight - 1}) {
    TFontData Font;
    Font.Height = Height;
    EXPECT_EQ(draw::TextExtent(Font, u"Wg"), Expected) << Height;
  }
  // Positive heights are limited separately from negative ones, hence a second pair with its own
  // reference.
  TFontData Cell;
  Cell.Height = INT_MAX;
  TFontData LargestCell;
  LargestCell.Height = MaxFontHeight;
  EXPECT_EQ(draw::TextExtent(Cell, u"Wg"), draw::TextExtent(LargestCell, u"Wg"));
}

}  // namespace
