// Draws the main window's pictures and the program icon and writes them as PNG
// files, so that the images in assets/ can be made again.
//
//   draw_assets <output-folder>
//
// The window pictures are drawn once for each screen density: at their own
// size into the folder itself, and at 1.25, 1.5, 1.75 and 2 times that size
// into 1.25x/, 1.5x/, 1.75x/ and 2x/ below it, from the same shapes, so a
// window at 125 to 200 % shows them sharp in the same layout. A side of L
// units is L times the scale pixels long, a half rounded up, and the edges of
// straight shapes lie on whole pixels at every scale. The icon comes in pixel sizes from 16 to 256 in icons/; a desktop
// or a window at a higher scale picks the larger ones.

#include <cairo.h>
#include <pango/pangocairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TRgb {
  int R, G, B;
};

// The bar picture's colours also tint the icon, so the program looks the same
// on the task bar as in its own title bar.
constexpr TRgb BarFill{0, 166, 218};
constexpr TRgb BarEdge{0, 156, 205};
constexpr TRgb QueryFill{213, 234, 255};
constexpr TRgb QueryFillHover{255, 255, 255};
constexpr TRgb QueryOutline{78, 160, 209};
constexpr TRgb QueryText{0, 0, 153};
constexpr TRgb WashCyan{67, 244, 255};
constexpr TRgb WashCloseTop{251, 128, 129};
constexpr TRgb WashCloseBottom{245, 120, 197};
constexpr TRgb WashDown{0, 118, 213};
constexpr TRgb IconEdge{0, 120, 172};
constexpr TRgb White{255, 255, 255};

// The picture slots make this colour see-through, so no pixel may hold it.
constexpr TRgb Purple{128, 0, 128};

// Alpha of the symbols' and the logo's shadow, kept faint so that the white
// stays the thing one sees.
constexpr double ShadowAlpha = 0.35;

constexpr int CaptionWidth = 28;
constexpr int CaptionHeight = 31;

// A picture in straight (not premultiplied) 8-bit samples, row after row,
// three or four bytes a pixel: the form a PNG file holds.
struct TImage {
  int Width = 0;
  int Height = 0;
  bool HasAlpha = true;
  std::vector<std::uint8_t> Samples;

  int Channels() const { return HasAlpha ? 4 : 3; }
  std::uint8_t* At(int X, int Y) { return &Samples[(static_cast<std::size_t>(Y) * Width + X) * Channels()]; }
  const std::uint8_t* At(int X, int Y) const {
    return &Samples[(static_cast<std::size_t>(Y) * Width + X) * Channels()];
  }
};

using TSurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

TSurfacePtr MakeSurface(cairo_format_t Format, int Width, int Height) {
  TSurfacePtr Surface(cairo_image_surface_create(Format, Width, Height), &cairo_surface_destroy);
  if (cairo_surface_status(Surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a drawing surface");
  return Surface;
}

// Pixels for a length of Units at Scale: the nearest whole number, a half
// going up, as the program maps a layout to a scaled screen.
int Px(double Units, double Scale) { return static_cast<int>(std::floor(Units * Scale + 0.5 + 1e-7)); }

// A context that draws in the units of the picture at scale 1.
TContextPtr MakeContext(cairo_surface_t* Surface, double Scale) {
  TContextPtr Context(cairo_create(Surface), &cairo_destroy);
  cairo_scale(Context.get(), Scale, Scale);
  return Context;
}

void SetSource(cairo_t* Cr, TRgb C, double Alpha = 1.0) {
  cairo_set_source_rgba(Cr, C.R / 255.0, C.G / 255.0, C.B / 255.0, Alpha);
}

// Cairo keeps premultiplied native-endian words; a PNG wants straight bytes.
TImage ReadSurface(cairo_surface_t* Surface, bool HasAlpha) {
  cairo_surface_flush(Surface);
  TImage Image;
  Image.Width = cairo_image_surface_get_width(Surface);
  Image.Height = cairo_image_surface_get_height(Surface);
  Image.HasAlpha = HasAlpha;
  Image.Samples.resize(static_cast<std::size_t>(Image.Width) * Image.Height * Image.Channels());
  const unsigned char* Data = cairo_image_surface_get_data(Surface);
  const int Stride = cairo_image_surface_get_stride(Surface);
  for (int Y = 0; Y < Image.Height; ++Y) {
    const auto* Row = reinterpret_cast<const std::uint32_t*>(Data + static_cast<std::size_t>(Y) * Stride);
    for (int X = 0; X < Image.Width; ++X) {
      const std::uint32_t Word = Row[X];
      const unsigned A = HasAlpha ? Word >> 24 : 255;
      const unsigned Premultiplied[3] = {(Word >> 16) & 0xff, (Word >> 8) & 0xff, Word & 0xff};
      std::uint8_t* Out = Image.At(X, Y);
      for (int I = 0; I < 3; ++I) Out[I] = A == 0 ? 0 : static_cast<std::uint8_t>((Premultiplied[I] * 255 + A / 2) / A);
      if (HasAlpha) Out[3] = static_cast<std::uint8_t>(A);
    }
  }
  return Image;
}

// Puts Top over Bottom (both straight alpha, same size) and returns the result.
TImage Over(const TImage& Top, const TImage& Bottom) {
  TImage Result = Bottom;
  for (int Y = 0; Y < Result.Height; ++Y) {
    for (int X = 0; X < Result.Width; ++X) {
      const std::uint8_t* T = Top.At(X, Y);
      std::uint8_t* B = Result.At(X, Y);
      const double Ta = T[3] / 255.0;
      const double Ba = B[3] / 255.0;
      const double Oa = Ta + Ba * (1 - Ta);
      for (int I = 0; I < 3; ++I) {
        const double C = Oa == 0 ? 0 : (T[I] * Ta + B[I] * Ba * (1 - Ta)) / Oa;
        B[I] = static_cast<std::uint8_t>(std::lround(C));
      }
      B[3] = static_cast<std::uint8_t>(std::lround(Oa * 255));
    }
  }
  return Result;
}

void CheckImage(const TImage& Image, const std::string& Name, int Width, int Height) {
  if (Image.Width != Width || Image.Height != Height) throw std::runtime_error(Name + ": drawn at the wrong size");
  for (int Y = 0; Y < Image.Height; ++Y)
    for (int X = 0; X < Image.Width; ++X) {
      const std::uint8_t* P = Image.At(X, Y);
      if (P[0] == Purple.R && P[1] == Purple.G && P[2] == Purple.B)
        throw std::runtime_error(Name + ": pixel (" + std::to_string(X) + ", " + std::to_string(Y) +
                                 ") holds the see-through colour " + std::to_string(Purple.R) + ", " +
                                 std::to_string(Purple.G) + ", " + std::to_string(Purple.B));
    }
}

// Writes through a temporary name so that a failed write never leaves a
// truncated picture under the real one.
void WritePng(const TImage& Image, const fs::path& Path) {
  png_image Png{};
  Png.version = PNG_IMAGE_VERSION;
  Png.width = static_cast<png_uint_32>(Image.Width);
  Png.height = static_cast<png_uint_32>(Image.Height);
  Png.format = Image.HasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const fs::path Temporary = fs::path(Path).concat(".part");
  if (!png_image_write_to_file(&Png, Temporary.c_str(), 0, Image.Samples.data(), 0, nullptr)) {
    const std::string Message = Png.message;
    png_image_free(&Png);
    std::error_code Ignored;
    fs::remove(Temporary, Ignored);
    throw std::runtime_error(Path.string() + ": " + Message);
  }
  fs::rename(Temporary, Path);
}

// Grey antialiasing only: sub-pixel colour fringes would end up baked into the
// pictures and show wrongly on any other screen.
void SetTextOptions(cairo_t* Cr, PangoLayout* Layout) {
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> Options(cairo_font_options_create(),
                                                                                       &cairo_font_options_destroy);
  cairo_font_options_set_antialias(Options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(Options.get(), CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(Options.get(), CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(pango_layout_get_context(Layout), Options.get());
  pango_cairo_update_layout(Cr, Layout);
}

using TLayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

// A one-line layout in the given face at a pixel height, in picture units.
TLayoutPtr MakeText(cairo_t* Cr, const char* Utf8, const char* Family, PangoWeight Weight, double PixelSize) {
  TLayoutPtr Layout(pango_cairo_create_layout(Cr), &g_object_unref);
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> Font(
      pango_font_description_from_string(Family), &pango_font_description_free);
  pango_font_description_set_weight(Font.get(), Weight);
  pango_font_description_set_absolute_size(Font.get(), PixelSize * PANGO_SCALE);
  pango_layout_set_font_description(Layout.get(), Font.get());
  pango_layout_set_text(Layout.get(), Utf8, -1);
  SetTextOptions(Cr, Layout.get());
  if (pango_layout_get_unknown_glyphs_count(Layout.get()) > 0)
    throw std::runtime_error(std::string("no installed face draws \"") + Utf8 + "\" (" + Family + ")");
  return Layout;
}

// Where to put a layout so that its inked pixels sit centred in a box; rounded
// to whole device pixels so strokes stay sharp.
void MoveToCentre(cairo_t* Cr, PangoLayout* Layout, double BoxWidth, double BoxHeight, double Scale) {
  PangoRectangle Ink;
  pango_layout_get_extents(Layout, &Ink, nullptr);
  const double X = (BoxWidth - Ink.width / double(PANGO_SCALE)) / 2 - Ink.x / double(PANGO_SCALE);
  const double Y = (BoxHeight - Ink.height / double(PANGO_SCALE)) / 2 - Ink.y / double(PANGO_SCALE);
  cairo_move_to(Cr, std::round(X * Scale) / Scale, std::round(Y * Scale) / Scale);
}

// A rectangle in units with each edge moved to the pixel edge it maps to, so
// that it fills whole pixels at a fractional scale too.
void PixelRectangle(cairo_t* Cr, double X, double Y, double W, double H, double Scale) {
  const double Left = Px(X, Scale) / Scale, Top = Px(Y, Scale) / Scale;
  cairo_rectangle(Cr, Left, Top, Px(X + W, Scale) / Scale - Left, Px(Y + H, Scale) / Scale - Top);
}

void RoundedRectangle(cairo_t* Cr, double X, double Y, double W, double H, double Radius) {
  cairo_new_sub_path(Cr);
  cairo_arc(Cr, X + W - Radius, Y + Radius, Radius, -std::numbers::pi / 2, 0);
  cairo_arc(Cr, X + W - Radius, Y + H - Radius, Radius, 0, std::numbers::pi / 2);
  cairo_arc(Cr, X + Radius, Y + H - Radius, Radius, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(Cr, X + Radius, Y + Radius, Radius, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(Cr);
}

// ---- The bar behind the title and the footer --------------------------------

TImage DrawBar(double Scale) {
  const int W = 1000, H = 40;
  TSurfacePtr Surface = MakeSurface(CAIRO_FORMAT_RGB24, Px(W, Scale), Px(H, Scale));
  TContextPtr Cr = MakeContext(Surface.get(), Scale);
  SetSource(Cr.get(), BarEdge);
  cairo_paint(Cr.get());
  SetSource(Cr.get(), BarFill);
  PixelRectangle(Cr.get(), 1, 0, W - 2, H - 1, Scale);
  cairo_fill(Cr.get());
  return ReadSurface(Surface.get(), false);
}

// ---- The query button --------------------------------------------------------

TImage DrawQuery(double Scale, TRgb Fill) {
  const int W = 60, H = 20;
  TSurfacePtr Surface = MakeSurface(CAIRO_FORMAT_ARGB32, Px(W, Scale), Px(H, Scale));
  TContextPtr Owner = MakeContext(Surface.get(), Scale);
  cairo_t* Cr = Owner.get();
  // The outline is whole pixels wide (one unit, rounded), and its centre line
  // runs half its width inside the edge so the stroke covers exactly the
  // outermost pixels.
  const double Line = Px(1, Scale) / Scale;
  const double Inset = Line / 2;
  RoundedRectangle(Cr, Inset, Inset, W - 2 * Inset, H - 2 * Inset, (H - 2 * Inset) / 2.0);
  SetSource(Cr, Fill);
  cairo_fill_preserve(Cr);
  SetSource(Cr, QueryOutline);
  cairo_set_line_width(Cr, Line);
  cairo_stroke(Cr);

  TLayoutPtr Text = MakeText(Cr, "查询", "Noto Sans CJK SC, AR PL UMing CN", PANGO_WEIGHT_NORMAL, 12);
  MoveToCentre(Cr, Text.get(), W, H, Scale);
  SetSource(Cr, QueryText);
  pango_cairo_show_layout(Cr, Text.get());
  return ReadSurface(Surface.get(), true);
}

// ---- The caption buttons -----------------------------------------------------

enum class TSymbol { Minimize, Maximize, Restore, Close };
enum class TGround { Normal, MouseOver, MouseDown };

// A window outline as drawn on a caption button: a one-unit frame with a
// two-unit title edge along its top.
void WindowOutline(cairo_t* Cr, double X, double Y, double W, double H, double Scale) {
  PixelRectangle(Cr, X, Y, W, H, Scale);
  PixelRectangle(Cr, X + 1, Y + 2, W - 2, H - 3, Scale);
}

// The symbol in white on a transparent ground, in a 10 x 10 box centred on
// the title text's middle row (16), not the button's, so both read as one line.
TSurfacePtr DrawSymbolMask(TSymbol Symbol, double Scale) {
  TSurfacePtr Surface = MakeSurface(CAIRO_FORMAT_ARGB32, Px(CaptionWidth, Scale), Px(CaptionHeight, Scale));
  TContextPtr Owner = MakeContext(Surface.get(), Scale);
  cairo_t* Cr = Owner.get();
  cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetSource(Cr, White);
  switch (Symbol) {
    case TSymbol::Minimize:
      PixelRectangle(Cr, 9, 15, 10, 2, Scale);
      cairo_fill(Cr);
      break;
    case TSymbol::Maximize:
      WindowOutline(Cr, 9, 11, 10, 10, Scale);
      cairo_fill(Cr);
      break;
    case TSymbol::Restore:
      WindowOutline(Cr, 11, 11, 8, 8, Scale);
      cairo_fill(Cr);
      // The front window hides the part of the back one it covers.
      cairo_set_operator(Cr, CAIRO_OPERATOR_CLEAR);
      PixelRectangle(Cr, 9, 13, 8, 8, Scale);
      cairo_fill(Cr);
      cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
      WindowOutline(Cr, 9, 13, 8, 8, Scale);
      cairo_fill(Cr);
      break;
    case TSymbol::Close:
      cairo_set_line_width(Cr, 1.6);
      cairo_set_line_cap(Cr, CAIRO_LINE_CAP_SQUARE);
      cairo_move_to(Cr, 9.8, 11.8);
      cairo_line_to(Cr, 18.2, 20.2);
      cairo_move_to(Cr, 18.2, 11.8);
      cairo_line_to(Cr, 9.8, 20.2);
      cairo_stroke(Cr);
      break;
  }
  return Surface;
}

// How strong the wash is in a row, from 1 in the top four rows down to 0 in
// the two lowest.
double WashStrength(int Row) {
  const int FullRows = 4;
  const int ClearFrom = CaptionHeight - 2;
  if (Row < FullRows) return 1;
  if (Row >= ClearFrom) return 0;
  return double(ClearFrom - Row) / (ClearFrom - (FullRows - 1));
}

// The ground is computed in straight samples rather than drawn, so that every
// washed row holds exactly its colour and alpha.
TImage DrawGround(TGround Ground, TSymbol Symbol, double Scale) {
  TImage Image;
  Image.Width = Px(CaptionWidth, Scale);
  Image.Height = Px(CaptionHeight, Scale);
  Image.Samples.assign(static_cast<std::size_t>(Image.Width) * Image.Height * 4, 0);
  if (Ground == TGround::Normal) return Image;

  const bool RedClose = Ground == TGround::MouseOver && Symbol == TSymbol::Close;
  const int StartAlpha = Ground == TGround::MouseDown ? 179 : RedClose ? 255 : 153;
  for (int Y = 0; Y < Image.Height; ++Y) {
    const int Row = std::min(CaptionHeight - 1, static_cast<int>(std::floor((Y + 0.5) / Scale)));
    TRgb C = Ground == TGround::MouseDown ? WashDown : WashCyan;
    if (RedClose) {
      // The colour reaches pink-violet in the last row the wash still shows in.
      const double T = std::min(1.0, double(Row) / (CaptionHeight - 3));
      C = {int(std::lround(WashCloseTop.R + (WashCloseBottom.R - WashCloseTop.R) * T)),
           int(std::lround(WashCloseTop.G + (WashCloseBottom.G - WashCloseTop.G) * T)),
           int(std::lround(WashCloseTop.B + (WashCloseBottom.B - WashCloseTop.B) * T))};
    }
    const auto Alpha = static_cast<std::uint8_t>(std::lround(StartAlpha * WashStrength(Row)));
    if (Alpha == 0) continue;
    for (int X = 0; X < Image.Width; ++X) {
      std::uint8_t* P = Image.At(X, Y);
      P[0] = static_cast<std::uint8_t>(C.R);
      P[1] = static_cast<std::uint8_t>(C.G);
      P[2] = static_cast<std::uint8_t>(C.B);
      P[3] = Alpha;
    }
  }
  return Image;
}

// Paints a white mask with a faint dark shadow one unit (in whole pixels)
// down and right of it. The context must draw in device pixels.
void PaintWithShadow(cairo_t* Cr, cairo_surface_t* Mask, double Scale) {
  cairo_set_source_rgba(Cr, 0, 0, 0, ShadowAlpha);
  cairo_mask_surface(Cr, Mask, Px(1, Scale), Px(1, Scale));
  cairo_set_source_rgb(Cr, 1, 1, 1);
  cairo_mask_surface(Cr, Mask, 0, 0);
}

TImage DrawCaptionButton(TSymbol Symbol, TGround Ground, double Scale) {
  TSurfacePtr Mask = DrawSymbolMask(Symbol, Scale);
  TSurfacePtr Layer = MakeSurface(CAIRO_FORMAT_ARGB32, Px(CaptionWidth, Scale), Px(CaptionHeight, Scale));
  {
    TContextPtr Owner(cairo_create(Layer.get()), &cairo_destroy);
    PaintWithShadow(Owner.get(), Mask.get(), Scale);
  }
  return Over(ReadSurface(Layer.get(), true), DrawGround(Ground, Symbol, Scale));
}

// ---- The maker's logo --------------------------------------------------------

TImage DrawLogo(double Scale) {
  const int W = 62, H = 21;
  const double Margin = 2;
  const char* Family = "DejaVu Sans, sans";
  TSurfacePtr Mask = MakeSurface(CAIRO_FORMAT_ARGB32, Px(W, Scale), Px(H, Scale));
  {
    TContextPtr Owner = MakeContext(Mask.get(), Scale);
    cairo_t* Cr = Owner.get();
    // The largest size whose ink, shadow included, fits inside the margin, so
    // the word fills the logo whatever face fontconfig picks.
    const auto Fits = [&](PangoLayout* Layout) {
      PangoRectangle Ink;
      pango_layout_get_extents(Layout, &Ink, nullptr);
      return Ink.width / double(PANGO_SCALE) + 1 <= W - 2 * Margin &&
             Ink.height / double(PANGO_SCALE) + 1 <= H - 2 * Margin;
    };
    double Size = 20;
    TLayoutPtr Text = MakeText(Cr, "Torvane", Family, PANGO_WEIGHT_BOLD, Size);
    while (!Fits(Text.get())) {
      Size -= 0.25;
      if (Size < 6) throw std::runtime_error("logo.png: the name does not fit at any readable size");
      Text = MakeText(Cr, "Torvane", Family, PANGO_WEIGHT_BOLD, Size);
    }
    // Centred together with its shadow, one unit down and right.
    MoveToCentre(Cr, Text.get(), W - 1, H - 1, Scale);
    SetSource(Cr, White);
    pango_cairo_show_layout(Cr, Text.get());
  }
  TSurfacePtr Surface = MakeSurface(CAIRO_FORMAT_ARGB32, Px(W, Scale), Px(H, Scale));
  {
    TContextPtr Owner(cairo_create(Surface.get()), &cairo_destroy);
    PaintWithShadow(Owner.get(), Mask.get(), Scale);
  }
  return ReadSurface(Surface.get(), true);
}

// ---- The program icon --------------------------------------------------------

// Rounds an edge given in sixteenths of the icon to a whole pixel, so the
// motif stays sharp at every size rather than only at multiples of 16.
double Snap(double Sixteenths, int Pixels) { return std::round(Sixteenths * Pixels / 16.0); }

// A blue rounded square with three rising white bars. From 32 pixels up the
// bars sit inside a magnifier glass; at 16 and 24 pixels that would be a smudge.
TImage DrawIcon(int Pixels) {
  TSurfacePtr Surface = MakeSurface(CAIRO_FORMAT_ARGB32, Pixels, Pixels);
  TContextPtr Owner(cairo_create(Surface.get()), &cairo_destroy);
  cairo_t* Cr = Owner.get();
  const double Unit = Pixels / 16.0;
  const double Edge = std::max(1.0, std::round(Unit * 0.75));

  RoundedRectangle(Cr, 0, 0, Pixels, Pixels, 3 * Unit);
  SetSource(Cr, IconEdge);
  cairo_fill(Cr);
  RoundedRectangle(Cr, Edge, Edge, Pixels - 2 * Edge, Pixels - 2 * Edge, std::max(0.0, 3 * Unit - Edge));
  SetSource(Cr, BarFill);
  cairo_fill(Cr);

  SetSource(Cr, White);
  const auto Bar = [&](double Left, double Right, double Top, double Base) {
    const double L = Snap(Left, Pixels), R = Snap(Right, Pixels);
    const double T = Snap(Top, Pixels), B = Snap(Base, Pixels);
    cairo_rectangle(Cr, L, T, std::max(1.0, R - L), std::max(1.0, B - T));
    cairo_fill(Cr);
  };
  if (Pixels < 32) {
    Bar(3, 5, 9, 13);
    Bar(7, 9, 6, 13);
    Bar(11, 13, 3, 13);
    return ReadSurface(Surface.get(), true);
  }
  const double Cx = 6.75 * Unit, Cy = 6.75 * Unit, Radius = 4.25 * Unit;
  cairo_set_line_width(Cr, 1.25 * Unit);
  cairo_arc(Cr, Cx, Cy, Radius, 0, 2 * std::numbers::pi);
  cairo_stroke(Cr);
  cairo_set_line_width(Cr, 2 * Unit);
  cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
  const double Out = Radius + 0.6 * Unit;
  cairo_move_to(Cr, Cx + Out * (1 / std::numbers::sqrt2), Cy + Out * (1 / std::numbers::sqrt2));
  cairo_line_to(Cr, 13 * Unit, 13 * Unit);
  cairo_stroke(Cr);
  Bar(4.25, 5.5, 7.25, 9.25);
  Bar(6.125, 7.375, 5.75, 9.25);
  Bar(8, 9.25, 4.25, 9.25);
  return ReadSurface(Surface.get(), true);
}

struct TOutput {
  std::string Name;
  int Width, Height;
  std::function<TImage()> Draw;
};

// A set of window pictures for one screen density, and the folder below the
// output folder it goes into.
struct TDensity {
  double Scale;
  const char* Folder;
};

constexpr TDensity Densities[] = {{1, ""}, {1.25, "1.25x"}, {1.5, "1.5x"}, {1.75, "1.75x"}, {2, "2x"}};

// The sizes a desktop asks an icon theme for, up to what a software centre
// shows on a high-density screen.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 72, 96, 128, 256};

void AddWindowPictures(std::vector<TOutput>& Outputs, const TDensity& Density) {
  const double Scale = Density.Scale;
  const auto Add = [&](const std::string& Name, int Width, int Height, std::function<TImage()> Draw) {
    Outputs.push_back(
        {(fs::path(Density.Folder) / Name).string(), Px(Width, Scale), Px(Height, Scale), std::move(Draw)});
  };
  Add("bar.png", 1000, 40, [=] { return DrawBar(Scale); });
  Add("query-normal.png", 60, 20, [=] { return DrawQuery(Scale, QueryFill); });
  Add("query-hover.png", 60, 20, [=] { return DrawQuery(Scale, QueryFillHover); });
  const std::pair<const char*, TSymbol> Symbols[] = {{"minimize", TSymbol::Minimize},
                                                     {"maximize", TSymbol::Maximize},
                                                     {"restore", TSymbol::Restore},
                                                     {"close", TSymbol::Close}};
  const std::pair<const char*, TGround> Grounds[] = {
      {"normal", TGround::Normal}, {"hover", TGround::MouseOver}, {"down", TGround::MouseDown}};
  for (const auto& [SymbolName, Symbol] : Symbols)
    for (const auto& [GroundName, Ground] : Grounds)
      Add(std::string(SymbolName) + "-" + GroundName + ".png", CaptionWidth, CaptionHeight,
          [=, S = Symbol, G = Ground] { return DrawCaptionButton(S, G, Scale); });
  Add("logo.png", 62, 21, [=] { return DrawLogo(Scale); });
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::cerr << "usage: draw_assets <output-folder>\n";
    return 2;
  }

  const fs::path Folder = Argv[1];
  std::vector<TOutput> Outputs;
  for (const TDensity& Density : Densities) AddWindowPictures(Outputs, Density);
  for (int Size : IconSizes)
    Outputs.push_back({"icons/torvane-" + std::to_string(Size) + ".png", Size, Size, [=] { return DrawIcon(Size); }});

  try {
    for (const TOutput& Output : Outputs) {
      const TImage Image = Output.Draw();
      CheckImage(Image, Output.Name, Output.Width, Output.Height);
      const fs::path Path = Folder / Output.Name;
      fs::create_directories(Path.parent_path());
      WritePng(Image, Path);
    }
  } catch (const std::exception& Error) {
    std::cerr << "draw_assets: " << Error.what() << "\n";
    return 1;
  }
  return 0;
}
