// The main window on a screen scaled by two (the headless window's surface at
// two device pixels to a unit): every button shows its picture drawn at
// twice the resolution, pixel for pixel, over what lies beneath it, and the
// layout in units is the one of a plain screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/icons.h"
#include "app/resources.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/window.h"
#include "platform/png/pngimage.h"

namespace {

TPixelBuffer Decode(std::string_view Name) {
  TPngImage Png;
  Png.LoadFromMemory(FindResource(Name));
  return Png.Image();
}

// Source over Beneath, both premultiplied, per channel.
std::uint32_t Over(std::uint32_t Source, std::uint32_t Beneath) {
  const std::uint32_t Alpha = Source >> 24;
  std::uint32_t Out = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const std::uint32_t S = (Source >> Shift) & 0xFF;
    const std::uint32_t B = (Beneath >> Shift) & 0xFF;
    Out |= std::min<std::uint32_t>(255, S + (B * (255 - Alpha) + 127) / 255) << Shift;
  }
  return Out;
}

int LargestChannelGap(std::uint32_t A, std::uint32_t B) {
  int Gap = 0;
  for (int Shift = 0; Shift < 32; Shift += 8)
    Gap = std::max(Gap, std::abs(static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((B >> Shift) & 0xFF)));
  return Gap;
}

class AppScaleTest : public ::testing::Test {
 protected:
  AppScaleTest() : Backend(headless::Install()) {
    App = new TApplication();
    App->CreateForm(FmNoBorderCustom);
    Form = FmNoBorderCustom;
    App->Run();
    Window = Backend.WindowOf(Form->Handle());
    Window->Scale = 2;
  }
  ~AppScaleTest() override {
    TComponent::Free(App);
    FmNoBorderCustom = nullptr;
  }

  headless::THeadlessBackend& Backend;
  TApplication* App = nullptr;
  TFmNoBorderCustom* Form = nullptr;
  headless::THeadlessWindow* Window = nullptr;
};

}  // namespace

TEST_F(AppScaleTest, ButtonsShowTheirDoubleResolutionPicturesPixelForPixel) {
  struct Case {
    const char* Name;
    TFsImageButton* TFmNoBorderCustom::*Button;
    bool Hovered;
    std::string Picture;
  };
  const Case Cases[] = {
      {"query", &TFmNoBorderCustom::btQuery, false, "query-normal.png"},
      {"query under the pointer", &TFmNoBorderCustom::btQuery, true, "query-hover.png"},
      {"close", &TFmNoBorderCustom::btnClose, false, "close-normal.png"},
      {"close under the pointer", &TFmNoBorderCustom::btnClose, true, "close-hover.png"},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Name);
    TFsImageButton* Button = Form->*Each.Button;
    const TRect Bounds = Button->BoundsRect();
    const TPixelBuffer Dense = Decode("2x/" + Each.Picture);
    const TPixelBuffer Plain = Decode(Each.Picture);
    ASSERT_EQ(Dense.Width, 2 * Bounds.Width());
    ASSERT_EQ(Dense.Height, 2 * Bounds.Height());
    // The test can tell the two apart: the 1x picture doubled pixel by pixel
    // is not the 2x one.
    int Doubled = 0;
    for (int Y = 0; Y < Dense.Height; ++Y)
      for (int X = 0; X < Dense.Width; ++X) Doubled += LargestChannelGap(Dense.At(X, Y), Plain.At(X / 2, Y / 2)) > 8;
    ASSERT_GT(Doubled, 20);

    Window->MouseMove(200, 140);
    Button->SetVisible(false);
    const TPixelBuffer Beneath = Window->Render();
    Button->SetVisible(true);
    if (Each.Hovered) Window->MouseMove(Bounds.Left + 10, Bounds.Top + 10);
    const TPixelBuffer Shown = Window->Render();
    ASSERT_EQ(Shown.Width, 2 * Form->ClientWidth());
    ASSERT_EQ(Shown.Height, 2 * Form->ClientHeight());

    int Wrong = 0;
    for (int Y = 0; Y < Dense.Height; ++Y)
      for (int X = 0; X < Dense.Width; ++X) {
        const int DX = 2 * Bounds.Left + X, DY = 2 * Bounds.Top + Y;
        if (LargestChannelGap(Shown.At(DX, DY), Over(Dense.At(X, Y), Beneath.At(DX, DY))) > 1 && ++Wrong <= 3)
          ADD_FAILURE() << "device pixel " << DX << "," << DY << std::hex << ": 0x" << Shown.At(DX, DY)
                        << ", the picture over what lies beneath gives 0x" << Over(Dense.At(X, Y), Beneath.At(DX, DY));
      }
    EXPECT_EQ(Wrong, 0);
  }
}

TEST_F(AppScaleTest, TheLayoutInUnitsIsThatOfAPlainScreen) {
  // The title's text lands where it does at scale 1, to the unit.
  const auto TitleBox = [&](int Scale) {
    Window->Scale = Scale;
    const TPixelBuffer Out = Window->Render();
    TRect Box{Out.Width, Out.Height, 0, 0};
    for (int Y = 0; Y < 31 * Scale; ++Y)
      for (int X = 0; X < Out.Width / 2; ++X)
        // The title's light green at half cover or more: green well above the
        // bar's 166, blue below the bar's 218 and the outline's 255.
        if (((Out.At(X, Y) >> 8) & 0xFF) > 205 && (Out.At(X, Y) & 0xFF) < 205) {
          Box.Left = std::min(Box.Left, X / Scale);
          Box.Top = std::min(Box.Top, Y / Scale);
          Box.Right = std::max(Box.Right, X / Scale + 1);
          Box.Bottom = std::max(Box.Bottom, Y / Scale + 1);
        }
    return Box;
  };
  const TRect One = TitleBox(1);
  const TRect Two = TitleBox(2);
  ASSERT_FALSE(One.IsEmpty());
  EXPECT_LE(std::abs(One.Left - Two.Left), 1);
  EXPECT_LE(std::abs(One.Top - Two.Top), 1);
  EXPECT_LE(std::abs(One.Right - Two.Right), 1);
  EXPECT_LE(std::abs(One.Bottom - Two.Bottom), 1);
  EXPECT_GE(One.Left, Form->lbTitle->Left());
  EXPECT_EQ(Form->btQuery->BoundsRect(), Rect(280, 80, 340, 100));
  EXPECT_EQ(Form->btnClose->BoundsRect(), Rect(353, 0, 381, 31));
}

TEST_F(AppScaleTest, EveryPictureOfTheWindowHasItsDoubleResolutionDrawing) {
  const TFsImageButton* Buttons[] = {Form->btQuery, Form->btnMinimize, Form->btnMaximize, Form->btnRestore,
                                     Form->btnClose};
  for (const TFsImageButton* Button : Buttons) {
    SCOPED_TRACE(ToUtf8(Button->Name()));
    for (TFsPicture* Picture : {Button->Picture(), Button->MouseOverPicture(), Button->MouseDownPicture()}) {
      if (!Picture->Picture()->Graphic()) continue;
      EXPECT_TRUE(Picture->Picture()->Graphic()->HasDenseDrawing());
    }
  }
  for (const TImage* Image : {Form->imgTop, Form->imgBottom, Form->imgBottomLogo}) {
    SCOPED_TRACE(ToUtf8(Image->Name()));
    EXPECT_TRUE(Image->Picture()->Graphic()->HasDenseDrawing());
  }
}

TEST(ProgramIcons, ComeInEverySizeUpToTheHundredTwentyEightOfScaledScreens) {
  std::vector<int> Sides;
  for (const TPixelBuffer& Icon : ProgramIcons()) {
    EXPECT_EQ(Icon.Width, Icon.Height);
    EXPECT_EQ(Icon.Pixels.size(), static_cast<size_t>(Icon.Width) * Icon.Height);
    Sides.push_back(Icon.Width);
  }
  EXPECT_EQ(Sides, (std::vector<int>{128, 96, 72, 64, 48, 32, 24, 16}));
}
