// The main window on scaled screens (the headless window's surface at 1.25,
// 1.5, 1.75 and 2 device pixels to a unit, as Windows at 120 to 192 DPI):
// every button shows its picture drawn at that scale, pixel for pixel, over
// what lies beneath it, and the layout in units is the one of a plain screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/icons.h"
#include "app/resources.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/drawing/scale.h"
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

// The folder of each scale's pictures.
const struct {
  double Scale;
  const char* Folder;
} Scales[] = {{1.25, "1.25x/"}, {1.5, "1.5x/"}, {1.75, "1.75x/"}, {2.0, "2x/"}};

}  // namespace

TEST_F(AppScaleTest, ButtonsShowThePicturesDrawnAtTheirScalePixelForPixel) {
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
  for (const auto& [Scale, Folder] : Scales)
    for (const Case& Each : Cases) {
      SCOPED_TRACE(std::string(Folder) + Each.Picture);
      Window->Scale = Scale;
      TFsImageButton* Button = Form->*Each.Button;
      const TRect Device = draw::ToDevice(Button->BoundsRect(), Scale);
      const TPixelBuffer Dense = Decode(Folder + Each.Picture);
      ASSERT_EQ(Dense.Width, Device.Width());
      ASSERT_EQ(Dense.Height, Device.Height());
      // The test can tell the two apart: the plain picture enlarged is not
      // the one drawn for the scale.
      const TPixelBuffer Enlarged = draw::ScaleImage(Decode(Each.Picture), Dense.Width, Dense.Height);
      int Different = 0;
      for (size_t I = 0; I < Dense.Pixels.size(); ++I)
        Different += LargestChannelGap(Dense.Pixels[I], Enlarged.Pixels[I]) > 8;
      ASSERT_GT(Different, 20);

      Window->MouseMove(200, 140);
      Button->SetVisible(false);
      const TPixelBuffer Beneath = Window->Render();
      Button->SetVisible(true);
      if (Each.Hovered) Window->MouseMove(Button->Left() + 10, Button->Top() + 10);
      const TPixelBuffer Shown = Window->Render();
      ASSERT_EQ(Shown.Width, draw::ToDevice(Form->ClientWidth(), Scale));
      ASSERT_EQ(Shown.Height, draw::ToDevice(Form->ClientHeight(), Scale));

      int Wrong = 0;
      for (int Y = 0; Y < Dense.Height; ++Y)
        for (int X = 0; X < Dense.Width; ++X) {
          const int DX = Device.Left + X, DY = Device.Top + Y;
          if (LargestChannelGap(Shown.At(DX, DY), Over(Dense.At(X, Y), Beneath.At(DX, DY))) > 1 && ++Wrong <= 3)
            ADD_FAILURE() << "device pixel " << DX << "," << DY << std::hex << ": 0x" << Shown.At(DX, DY)
                          << ", the picture over what lies beneath gives 0x"
                          << Over(Dense.At(X, Y), Beneath.At(DX, DY));
        }
      EXPECT_EQ(Wrong, 0);
    }
}

TEST_F(AppScaleTest, TheLayoutInUnitsIsThatOfAPlainScreen) {
  // The title's text lands where it does at scale 1, to the unit.
  const auto TitleBox = [&](double Scale) {
    Window->Scale = Scale;
    const TPixelBuffer Out = Window->Render();
    TRect Box{Out.Width, Out.Height, 0, 0};
    for (int Y = 0; Y < draw::ToDevice(31, Scale); ++Y)
      for (int X = 0; X < Out.Width / 2; ++X)
        // The title's light green at half cover or more: green well above the
        // bar's 166, blue below the bar's 218 and the outline's 255.
        if (((Out.At(X, Y) >> 8) & 0xFF) > 205 && (Out.At(X, Y) & 0xFF) < 205) {
          const TPoint Unit = draw::ToUnits(Point(X, Y), Scale);
          Box.Left = std::min(Box.Left, Unit.X);
          Box.Top = std::min(Box.Top, Unit.Y);
          Box.Right = std::max(Box.Right, Unit.X + 1);
          Box.Bottom = std::max(Box.Bottom, Unit.Y + 1);
        }
    return Box;
  };
  const TRect One = TitleBox(1);
  ASSERT_FALSE(One.IsEmpty());
  for (const auto& [Scale, Folder] : Scales) {
    SCOPED_TRACE(Folder);
    const TRect Scaled = TitleBox(Scale);
    // The Song face draws its 12-pixel characters from hand-made bitmaps,
    // whose ink sits up to a unit higher than that of its outlines at the
    // 15 to 21 pixels of the fractional scales.
    const int Reach = Scale == 2 ? 1 : 2;
    EXPECT_LE(std::abs(One.Left - Scaled.Left), 1);
    EXPECT_LE(std::abs(One.Top - Scaled.Top), Reach);
    EXPECT_LE(std::abs(One.Right - Scaled.Right), 1);
    EXPECT_LE(std::abs(One.Bottom - Scaled.Bottom), Reach);
  }
  EXPECT_GE(One.Left, Form->lbTitle->Left());
  EXPECT_EQ(Form->btQuery->BoundsRect(), Rect(280, 80, 340, 100));
  EXPECT_EQ(Form->btnClose->BoundsRect(), Rect(353, 0, 381, 31));
}

TEST_F(AppScaleTest, EveryPictureOfTheWindowHasItsDrawingForEveryScale) {
  const TFsImageButton* Buttons[] = {Form->btQuery, Form->btnMinimize, Form->btnMaximize, Form->btnRestore,
                                     Form->btnClose};
  for (const TFsImageButton* Button : Buttons) {
    SCOPED_TRACE(ToUtf8(Button->Name()));
    for (TFsPicture* Picture : {Button->Picture(), Button->MouseOverPicture(), Button->MouseDownPicture()}) {
      if (!Picture->Picture()->Graphic()) continue;
      for (const auto& Each : Scales) EXPECT_TRUE(Picture->Picture()->Graphic()->HasDenseDrawing(Each.Scale));
    }
  }
  for (const TImage* Image : {Form->imgTop, Form->imgBottom, Form->imgBottomLogo}) {
    SCOPED_TRACE(ToUtf8(Image->Name()));
    for (const auto& Each : Scales) EXPECT_TRUE(Image->Picture()->Graphic()->HasDenseDrawing(Each.Scale));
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
