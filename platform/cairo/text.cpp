// Text measuring and drawing through pango at 96 pixels per inch. One pango
// context serves every call, measuring and drawing alike, so a text is drawn
// exactly as wide as it was measured and fonts are loaded once per run.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cairo/context.h"

namespace draw {

namespace {

PangoContext* SharedContext() {
  static PangoContext* Context = [] {
    PangoContext* C = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(C, 96.0);
    // Whole-pixel metrics keep extents integral and equal to the drawn text;
    // greyscale antialiasing because the targets may be transparent surfaces.
    cairo_font_options_t* Options = cairo_font_options_create();
    cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(C, Options);
    cairo_font_options_destroy(Options);
    return C;
  }();
  return Context;
}

bool SameName(const String& Name, std::u16string_view Other) {
  if (Name.size() != Other.size()) return false;
  for (size_t I = 0; I < Name.size(); ++I) {
    char16_t A = Name[I], B = Other[I];
    if (A >= u'A' && A <= u'Z') A = static_cast<char16_t>(A - u'A' + u'a');
    if (B >= u'A' && B <= u'Z') B = static_cast<char16_t>(B - u'A' + u'a');
    if (A != B) return false;
  }
  return true;
}

// The Windows faces the forms name, mapped to families that a Linux desktop
// has, so that a face missing here falls back to one of the same look and
// character height rather than to whatever fontconfig picks first.
std::string FamilyFor(const String& Name) {
  static const std::pair<std::u16string_view, const char*> Map[] = {
      {u"宋体", "AR PL UMing CN,Noto Serif CJK SC,Noto Sans CJK SC"},
      {u"新宋体", "AR PL UMing CN,Noto Serif CJK SC,Noto Sans CJK SC"},
      {u"SimSun", "AR PL UMing CN,Noto Serif CJK SC,Noto Sans CJK SC"},
      {u"NSimSun", "AR PL UMing CN,Noto Serif CJK SC,Noto Sans CJK SC"},
      {u"Tahoma", "DejaVu Sans"},
      {u"MS Sans Serif", "DejaVu Sans"},
      {u"Segoe UI", "DejaVu Sans"},
  };
  for (const auto& [Face, Family] : Map)
    if (SameName(Name, Face)) return Family;
  return Name.empty() ? std::string("DejaVu Sans") : ToUtf8(Name);
}

PangoFontDescription* Describe(const std::string& Family, const TFontData& Font, int EmPixels) {
  PangoFontDescription* Desc = pango_font_description_new();
  pango_font_description_set_family(Desc, Family.c_str());
  pango_font_description_set_weight(Desc, Font.Style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(Desc, Font.Style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(Desc, static_cast<double>(EmPixels) * PANGO_SCALE);
  return Desc;
}

// A positive height asks for a cell height (ascent plus descent); the face's
// own proportions turn it into the em height pango wants.
int EmFromCellHeight(const std::string& Family, const TFontData& Font, int CellHeight) {
  static std::map<std::string, double> Ratios;
  const std::string Key =
      Family + (Font.Style.Contains(fsBold) ? "/b" : "/n") + (Font.Style.Contains(fsItalic) ? "i" : "n");
  auto It = Ratios.find(Key);
  if (It == Ratios.end()) {
    constexpr int Reference = 1000;
    PangoFontDescription* Desc = Describe(Family, Font, Reference);
    PangoFontMetrics* Metrics = pango_context_get_metrics(SharedContext(), Desc, nullptr);
    const double Cell =
        static_cast<double>(pango_font_metrics_get_ascent(Metrics) + pango_font_metrics_get_descent(Metrics)) /
        PANGO_SCALE;
    pango_font_metrics_unref(Metrics);
    pango_font_description_free(Desc);
    It = Ratios.emplace(Key, Cell > 0 ? Reference / Cell : 1.0).first;
  }
  return std::max(1, static_cast<int>(std::lround(CellHeight * It->second)));
}

int EmPixels(const std::string& Family, const TFontData& Font) {
  const int Height = std::clamp(Font.Height, -MaxFontHeight, MaxFontHeight);
  if (Height < 0) return -Height;
  if (Height > 0) return EmFromCellHeight(Family, Font, Height);
  return -TFontData{}.Height;
}

// The last font asked for, kept because a paint asks for the same few fonts
// over and over.
PangoFontDescription* FontDescription(const TFontData& Font) {
  static TFontData Last;
  static PangoFontDescription* Cached = nullptr;
  if (Cached && Last.Name == Font.Name && Last.Height == Font.Height && Last.Style == Font.Style) return Cached;
  if (Cached) pango_font_description_free(Cached);
  const std::string Family = FamilyFor(Font.Name);
  Cached = Describe(Family, Font, EmPixels(Family, Font));
  Last = Font;
  return Cached;
}

size_t Utf8Length(std::u16string_view Text) { return ToUtf8(Text).size(); }

// Whether Text holds a Han character or CJK punctuation, whose forms differ
// between the Chinese and Japanese conventions.
bool HasHan(std::u16string_view Text) {
  return std::any_of(Text.begin(), Text.end(), [](char16_t C) {
    return (C >= 0x2E80 && C <= 0x9FFF) || (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFE30 && C <= 0xFE4F) ||
           (C >= 0xFF00 && C <= 0xFFEF) || (C >= 0xD840 && C <= 0xD87F);
  });
}

// Text with its mnemonic ampersands taken out: "&x" shows x underlined, "&&"
// shows one ampersand, a trailing single ampersand shows nothing.
struct TPrefixedText {
  String Shown;
  std::vector<std::pair<size_t, size_t>> Underlined;  // UTF-16 [start, end)
};

TPrefixedText StripPrefixes(const String& Text) {
  TPrefixedText Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != u'&') {
      Out.Shown += Text[I];
      continue;
    }
    if (++I >= Text.size()) break;
    if (Text[I] == u'&') {
      Out.Shown += u'&';
      continue;
    }
    const size_t Start = Out.Shown.size();
    Out.Shown += Text[I];
    if (Text[I] >= 0xD800 && Text[I] <= 0xDBFF && I + 1 < Text.size()) Out.Shown += Text[++I];
    Out.Underlined.emplace_back(Start, Out.Shown.size());
  }
  return Out;
}

// A one-line layout of Text in Font; the caller unrefs it.
PangoLayout* MakeLayout(const TFontData& Font, const String& Text, bool Prefixes) {
  PangoLayout* Layout = pango_layout_new(SharedContext());
  pango_layout_set_single_paragraph_mode(Layout, TRUE);
  pango_layout_set_font_description(Layout, FontDescription(Font));

  TPrefixedText Prefixed;
  if (Prefixes)
    Prefixed = StripPrefixes(Text);
  else
    Prefixed.Shown = Text;
  const std::string Utf8 = ToUtf8(Prefixed.Shown);
  pango_layout_set_text(Layout, Utf8.c_str(), static_cast<int>(Utf8.size()));

  PangoAttrList* Attrs = pango_attr_list_new();
  // The charset says which script the text is in; the language makes
  // fontconfig prefer the simplified-Chinese forms of shared Han characters.
  // Text without them does not carry it: the language also has pango read
  // the face's metrics for it, which means shaping a Chinese sample sentence
  // and reading a dozen glyphs from the font file that nothing shows.
  if (Font.Charset == GB2312_CHARSET && HasHan(Prefixed.Shown))
    pango_attr_list_insert(Attrs, pango_attr_language_new(pango_language_from_string("zh-cn")));
  if (Font.Style.Contains(fsUnderline)) pango_attr_list_insert(Attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (Font.Style.Contains(fsStrikeOut)) pango_attr_list_insert(Attrs, pango_attr_strikethrough_new(TRUE));
  if (!Font.Style.Contains(fsUnderline)) {
    const std::u16string_view Shown = Prefixed.Shown;
    for (const auto& [Start, End] : Prefixed.Underlined) {
      PangoAttribute* Attr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      Attr->start_index = static_cast<guint>(Utf8Length(Shown.substr(0, Start)));
      Attr->end_index = static_cast<guint>(Utf8Length(Shown.substr(0, End)));
      pango_attr_list_insert(Attrs, Attr);
    }
  }
  pango_layout_set_attributes(Layout, Attrs);
  pango_attr_list_unref(Attrs);
  return Layout;
}

void SetSourceColor(cairo_t* Cr, TColor Color) {
  const TColor C = ColorToRGB(Color);
  cairo_set_source_rgb(Cr, GetRValue(C) / 255.0, GetGValue(C) / 255.0, GetBValue(C) / 255.0);
}

// Draws Layout with the top-left corner of its logical box at (X, Y).
void ShowLayout(cairo_t* Cr, PangoLayout* Layout, const PangoRectangle& Logical, int X, int Y, const TFontData& Font,
                TColor Background) {
  if (Background != clNone) {
    SetSourceColor(Cr, Background);
    AddRect(Cr, Bounds(X, Y, Logical.width, Logical.height));
    cairo_fill(Cr);
  }
  SetSourceColor(Cr, Font.Color);
  // From the pixel corner the box's corner maps to, so that a scale of one
  // and a half does not set the text on half pixels.
  const TRect Corner = DevicePixels(Cr, Bounds(X, Y, 0, 0));
  double Left, Top;
  PixelCorner(Cr, Point(Corner.Left, Corner.Top), Left, Top);
  cairo_move_to(Cr, Left - Logical.x, Top - Logical.y);
  pango_cairo_show_layout(Cr, Layout);
}

}  // namespace

TSize TextExtent(const TFontData& Font, const String& Text) {
  PangoLayout* Layout = MakeLayout(Font, Text, false);
  PangoRectangle Logical;
  pango_layout_get_pixel_extents(Layout, nullptr, &Logical);
  g_object_unref(Layout);
  return TSize{Text.empty() ? 0 : Logical.width, Logical.height};
}

void TextOut(HDC DC, int X, int Y, const TFontData& Font, const String& Text, TColor Background) {
  if (!DC || Text.empty()) return;
  PangoLayout* Layout = MakeLayout(Font, Text, false);
  PangoRectangle Logical;
  pango_layout_get_pixel_extents(Layout, nullptr, &Logical);
  cairo_save(DC->Cr);
  ShowLayout(DC->Cr, Layout, Logical, X, Y, Font, Background);
  cairo_restore(DC->Cr);
  g_object_unref(Layout);
}

void DrawTextRect(HDC DC, const TRect& R, const TFontData& Font, const String& Text, unsigned Flags,
                  TColor Background) {
  if (!DC || Text.empty()) return;
  if ((Flags & DT_NOCLIP) == 0 && R.IsEmpty()) return;
  PangoLayout* Layout = MakeLayout(Font, Text, (Flags & DT_NOPREFIX) == 0);
  if ((Flags & DT_SINGLELINE) == 0) {
    pango_layout_set_single_paragraph_mode(Layout, FALSE);
    if (Flags & DT_CENTER) pango_layout_set_alignment(Layout, PANGO_ALIGN_CENTER);
  }
  PangoRectangle Logical;
  pango_layout_get_pixel_extents(Layout, nullptr, &Logical);
  // Centring divides by two truncating toward zero, so an odd remainder
  // leaves the extra pixel on the right or at the bottom.
  const int X = (Flags & DT_CENTER) ? R.Left + (R.Width() - Logical.width) / 2 : R.Left;
  const int Y = (Flags & DT_VCENTER) && (Flags & DT_SINGLELINE) ? R.Top + (R.Height() - Logical.height) / 2 : R.Top;
  cairo_t* Cr = DC->Cr;
  cairo_save(Cr);
  if ((Flags & DT_NOCLIP) == 0) {
    AddRect(Cr, R);
    cairo_clip(Cr);
  }
  ShowLayout(Cr, Layout, Logical, X, Y, Font, Background);
  cairo_restore(Cr);
  g_object_unref(Layout);
}

}  // namespace draw
