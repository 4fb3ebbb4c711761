// Text measured and drawn with GDI fonts at the pixel heights the forms ask
// for: a negative height is the character (em) height, a positive one the
// cell height, as CreateFontW itself reads them. Glyphs are rendered black on
// white into a scratch bitmap, antialiased in grey or (the Song faces at
// their bitmap sizes) not at all; the coverage that leaves is blended into
// the context in the text colour, so text keeps correct alpha over
// transparent pixels too.
//
// A mnemonic ampersand underlines the next character with the font's own
// underline, the character drawn in the underlined face, so "&X" looks
// exactly like an underlined "X".
#include "platform/gdi/context.h"
#include "platform/drawing/scale.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace draw {

namespace {

using TFontKey = std::tuple<String, int, int, std::uint32_t>;

bool IsSongFace(const String& Name) {
  for (const char16_t* Face : {u"宋体", u"新宋体", u"SimSun", u"NSimSun"})
    if (Name == Face) return true;
  return false;
}

// The Song faces carry hand-drawn bitmaps for their small sizes, which
// Windows shows as they are; drawn without antialiasing, the face looks the
// same where it is replaced by another Song face (under Wine). Everything
// else is antialiased in grey.
DWORD QualityFor(const TFontData& Font, int Height) {
  return IsSongFace(Font.Name) && Height < 0 && Height >= -16 ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY;
}

// Fonts live for the run: a paint asks for the same few again and again.
HFONT FontFor(const TFontData& Font) {
  static std::map<TFontKey, HFONT> Fonts;
  // Beyond the largest height a font is as large as the largest.
  const int Height = std::clamp(Font.Height != 0 ? Font.Height : TFontData{}.Height, -MaxFontHeight, MaxFontHeight);
  const TFontKey Key{Font.Name, Height, Font.Charset, Font.Style.Bits()};
  auto It = Fonts.find(Key);
  if (It != Fonts.end()) return It->second;
  const String Face = Font.Name.empty() ? TFontData{}.Name : Font.Name.substr(0, LF_FACESIZE - 1);
  HFONT Handle =
      CreateFontW(Height, 0, 0, 0, Font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL, Font.Style.Contains(fsItalic),
                  Font.Style.Contains(fsUnderline), Font.Style.Contains(fsStrikeOut), Font.Charset, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, QualityFor(Font, Height), DEFAULT_PITCH | FF_DONTCARE,
                  reinterpret_cast<const wchar_t*>(Face.c_str()));
  if (!Handle) Handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Fonts.emplace(Key, Handle);
  return Handle;
}

// The one DC that measures, with the last font selected.
WinHDC MeasureDC() {
  static const WinHDC DC = CreateCompatibleDC(nullptr);
  return DC;
}

const wchar_t* Wide(const String& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }

int LineHeight(const TFontData& Font) {
  SelectObject(MeasureDC(), FontFor(Font));
  TEXTMETRICW Metrics{};
  GetTextMetricsW(MeasureDC(), &Metrics);
  return Metrics.tmHeight;
}

int Width(const TFontData& Font, const String& Text) {
  if (Text.empty()) return 0;
  SelectObject(MeasureDC(), FontFor(Font));
  SIZE S{0, 0};
  GetTextExtentPoint32W(MeasureDC(), Wide(Text), static_cast<int>(Text.size()), &S);
  return S.cx;
}

// One line as pieces of text, each in the font or the underlined font.
struct TRun {
  String Text;
  bool Underlined = false;
};

// "&x" shows x underlined, "&&" one ampersand, a trailing single ampersand
// nothing.
std::vector<TRun> Runs(const String& Text, bool Prefixes) {
  std::vector<TRun> Out(1);
  if (!Prefixes) {
    Out[0].Text = Text;
    return Out;
  }
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != u'&') {
      Out.back().Text += Text[I];
      continue;
    }
    if (++I >= Text.size()) break;
    if (Text[I] == u'&') {
      Out.back().Text += u'&';
      continue;
    }
    TRun Marked{String(1, Text[I]), true};
    if (Text[I] >= 0xD800 && Text[I] <= 0xDBFF && I + 1 < Text.size()) Marked.Text += Text[++I];
    Out.push_back(Marked);
    Out.push_back(TRun{});
  }
  return Out;
}

TFontData RunFont(const TFontData& Font, const TRun& Run) {
  TFontData F = Font;
  if (Run.Underlined) F.Style.Include(fsUnderline);
  return F;
}

int RunsWidth(const TFontData& Font, const std::vector<TRun>& Line) {
  int W = 0;
  for (const TRun& Run : Line) W += Width(RunFont(Font, Run), Run.Text);
  return W;
}

// Room around the laid-out box for what overhangs it: italic slants and
// the ends of some glyphs reach past the advance.
int Overhang(const TFontData& Font) { return std::max(2, LineHeight(Font) / 2); }

// Blends the coverage that Draw leaves in a white scratch bitmap of Box
// (plus room for overhangs) into DC, with the box's top-left corner at
// (X, Y) in the current coordinates; Limit (current coordinates) narrows
// where ink may land.
// On a context of other than one device pixel to a unit, Draw gets the font
// at its height in device pixels and lays the text out at it, so that the
// text is as sharp as the surface.
template <typename DrawFn>
void BlendText(HDC DC, int X, int Y, const TFontData& Font, TSize Box, const TRect* Limit, DrawFn Draw) {
  const double Scale = DC->Scale;
  const TFontData Drawn = ScaledFont(Font, Scale);
  const int Pad = Overhang(Drawn);
  const int W = ToDevice(Box.cx, Scale) + 2 * Pad;
  const int H = ToDevice(Box.cy, Scale) + 2 * Pad;
  const TContextHolder Scratch(CreateSurfaceContext(W, H));
  std::fill(Scratch->Bits, Scratch->Bits + static_cast<size_t>(W) * H, 0xFFFFFFFFu);
  SetTextColor(Scratch->Dc, RGB(0, 0, 0));
  SetBkMode(Scratch->Dc, TRANSPARENT);
  Draw(Scratch->Dc, Pad, Drawn, Scale);
  GdiFlush();

  const TColor C = ColorToRGB(Font.Color);
  const std::uint32_t Red = static_cast<std::uint32_t>(GetRValue(C));
  const std::uint32_t Green = static_cast<std::uint32_t>(GetGValue(C));
  const std::uint32_t Blue = static_cast<std::uint32_t>(GetBValue(C));
  TRect Area = DC->State.Clip;
  if (Limit) Area = IntersectRect(Area, DeviceRect(DC, *Limit));
  const TRect Corner = DeviceRect(DC, Bounds(X, Y, 0, 0));
  const int Left = Corner.Left - Pad;
  const int Top = Corner.Top - Pad;
  Area = IntersectRect(Area, Bounds(Left, Top, W, H));
  for (int DY = Area.Top; DY < Area.Bottom; ++DY) {
    const std::uint32_t* Source = Scratch->Bits + static_cast<size_t>(DY - Top) * W;
    std::uint32_t* Row = DC->Bits + static_cast<size_t>(DY) * DC->Width;
    for (int DX = Area.Left; DX < Area.Right; ++DX) {
      // Greyscale antialiasing leaves the three channels equal; black ink on
      // white makes the coverage the darkness.
      const std::uint32_t Coverage = 255 - (Source[DX - Left] & 0xFF);
      if (Coverage == 0) continue;
      const std::uint32_t D = Row[DX];
      const std::uint32_t Keep = 255 - Coverage;
      auto Mix = [&](std::uint32_t Ink, int Shift) {
        return (Ink * Coverage + ((D >> Shift) & 0xFF) * Keep + 127) / 255;
      };
      Row[DX] = (Mix(255, 24) << 24) | (Mix(Red, 16) << 16) | (Mix(Green, 8) << 8) | Mix(Blue, 0);
    }
  }
}

// The advance in device pixels of each UTF-16 unit of Text in Font, set
// from Start units on: each character ends where its end in units maps to.
std::vector<INT> ScaledAdvances(const TFontData& Font, const String& Text, int Start, double Scale) {
  SelectObject(MeasureDC(), FontFor(Font));
  std::vector<INT> Ends(Text.size(), 0);
  SIZE Size{0, 0};
  GetTextExtentExPointW(MeasureDC(), Wide(Text), static_cast<int>(Text.size()), 0, nullptr, Ends.data(), &Size);
  std::vector<INT> Advances(Text.size(), 0);
  int Previous = ToDevice(Start, Scale);
  for (size_t I = 0; I < Text.size(); ++I) {
    const int End = ToDevice(Start + Ends[I], Scale);
    Advances[I] = End - Previous;
    Previous = End;
  }
  return Advances;
}

// One line of runs, left to right from (Left, Top) of the scratch bitmap,
// in Drawn, which is Font at Scale. GDI hints a font's advances to its pixel
// size, so a font half as large again is not half as wide again: the
// characters stand where Font places them, mapped to device pixels, and the
// line keeps its layout in units.
void DrawRuns(WinHDC Dc, int Left, int Top, const TFontData& Font, const TFontData& Drawn, double Scale,
              const std::vector<TRun>& Line) {
  int Units = 0;
  for (const TRun& Run : Line) {
    if (Run.Text.empty()) continue;
    const TFontData F = RunFont(Font, Run);
    SelectObject(Dc, FontFor(RunFont(Drawn, Run)));
    const std::vector<INT> Advances = Scale != 1 ? ScaledAdvances(F, Run.Text, Units, Scale) : std::vector<INT>();
    ExtTextOutW(Dc, Left + ToDevice(Units, Scale), Top, 0, nullptr, Wide(Run.Text), static_cast<UINT>(Run.Text.size()),
                Advances.empty() ? nullptr : Advances.data());
    Units += Width(F, Run.Text);
  }
}

}  // namespace

HFONT GdiFont(const TFontData& Font, double Scale) { return FontFor(ScaledFont(Font, Scale)); }

TSize TextExtent(const TFontData& Font, const String& Text) { return TSize{Width(Font, Text), LineHeight(Font)}; }

void TextOut(HDC DC, int X, int Y, const TFontData& Font, const String& Text, TColor Background) {
  if (!DC || Text.empty()) return;
  const TSize Box = TextExtent(Font, Text);
  if (Background != clNone) FillRect(DC, Bounds(X, Y, Box.cx, Box.cy), Background);
  const std::vector<TRun> Line = Runs(Text, false);
  BlendText(DC, X, Y, Font, Box, nullptr, [&](WinHDC Dc, int Pad, const TFontData& Drawn, double Scale) {
    DrawRuns(Dc, Pad, Pad, Font, Drawn, Scale, Line);
  });
}

void DrawTextRect(HDC DC, const TRect& R, const TFontData& Font, const String& Text, unsigned Flags,
                  TColor Background) {
  if (!DC || Text.empty()) return;
  if ((Flags & DT_NOCLIP) == 0 && R.IsEmpty()) return;
  const bool SingleLine = (Flags & DT_SINGLELINE) != 0;
  const bool Prefixes = (Flags & DT_NOPREFIX) == 0;
  const std::vector<TRun> Line = Runs(Text, Prefixes);
  // Several lines are laid out by DrawTextW itself, which knows the breaks.
  const UINT Format = (Prefixes ? 0 : DT_NOPREFIX) | ((Flags & DT_CENTER) ? DT_CENTER : DT_LEFT) | DT_NOCLIP;
  TSize Box{RunsWidth(Font, Line), LineHeight(Font)};
  if (!SingleLine) {
    SelectObject(MeasureDC(), FontFor(Font));
    RECT Calc{0, 0, 0, 0};
    DrawTextW(MeasureDC(), Wide(Text), static_cast<int>(Text.size()), &Calc, Format | DT_CALCRECT);
    Box = TSize{Calc.right - Calc.left, Calc.bottom - Calc.top};
  }
  // Centring divides by two truncating toward zero, so an odd remainder
  // leaves the extra pixel on the right or at the bottom.
  const int X = (Flags & DT_CENTER) ? R.Left + (R.Width() - Box.cx) / 2 : R.Left;
  const int Y = (Flags & DT_VCENTER) && SingleLine ? R.Top + (R.Height() - Box.cy) / 2 : R.Top;
  if (Background != clNone) {
    const TRect Cell = Bounds(X, Y, Box.cx, Box.cy);
    FillRect(DC, (Flags & DT_NOCLIP) ? Cell : IntersectRect(Cell, R), Background);
  }
  BlendText(DC, X, Y, Font, Box, (Flags & DT_NOCLIP) ? nullptr : &R,
            [&](WinHDC Dc, int Pad, const TFontData& Drawn, double Scale) {
              if (SingleLine) {
                DrawRuns(Dc, Pad, Pad, Font, Drawn, Scale, Line);
                return;
              }
              SelectObject(Dc, FontFor(Drawn));
              RECT Place{Pad, Pad, Pad + ToDevice(Box.cx, Scale), Pad + ToDevice(Box.cy, Scale)};
              DrawTextW(Dc, Wide(Text), static_cast<int>(Text.size()), &Place, Format);
            });
}

}  // namespace draw
