#include "platform/base/strings.h"

std::string ToUtf8(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    char32_t C = Text[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (C < 0x80) {
      Out += static_cast<char>(C);
    } else if (C < 0x800) {
      Out += static_cast<char>(0xC0 | (C >> 6));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      Out += static_cast<char>(0xE0 | (C >> 12));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
      Out += static_cast<char>(0xF0 | (C >> 18));
      Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    }
  }
  return Out;
}

namespace {

// How a well-formed sequence may start: the lead byte's payload bits, how many
// continuation bytes follow, and the range the first of them must fall in.
// The narrowed ranges after E0, ED, F0 and F4 are what rule out overlong
// forms, encoded surrogates and values past U+10FFFF.
struct TUtf8Lead {
  int Extra = -1;  // -1: not a lead byte
  char32_t Bits = 0;
  unsigned char Low = 0x80;
  unsigned char High = 0xBF;
};

TUtf8Lead Utf8Lead(unsigned char B) {
  if (B >= 0xC2 && B <= 0xDF) return {1, B & 0x1Fu};
  if (B == 0xE0) return {2, 0, 0xA0, 0xBF};
  if (B == 0xED) return {2, 0x0D, 0x80, 0x9F};
  if (B >= 0xE1 && B <= 0xEF) return {2, B & 0x0Fu};
  if (B == 0xF0) return {3, 0, 0x90, 0xBF};
  if (B >= 0xF1 && B <= 0xF3) return {3, B & 0x07u};
  if (B == 0xF4) return {3, 4, 0x80, 0x8F};
  return {};
}

}  // namespace

// Each ill-formed part becomes one U+FFFD: a byte that cannot start a
// sequence, or the longest start of a sequence that breaks off (the byte that
// breaks it is read again as the start of what follows), as the Unicode
// standard recommends and browsers do.
String FromUtf8(std::string_view Text) {
  String Out;
  Out.reserve(Text.size());
  size_t I = 0;
  while (I < Text.size()) {
    const auto B = static_cast<unsigned char>(Text[I]);
    if (B < 0x80) {
      Out += static_cast<char16_t>(B);
      ++I;
      continue;
    }
    const TUtf8Lead Lead = Utf8Lead(B);
    if (Lead.Extra < 0) {
      Out += u'\uFFFD';
      ++I;
      continue;
    }
    char32_t C = Lead.Bits;
    int Read = 1;
    for (; Read <= Lead.Extra && I + Read < Text.size(); ++Read) {
      const auto N = static_cast<unsigned char>(Text[I + Read]);
      const unsigned char Low = Read == 1 ? Lead.Low : 0x80;
      const unsigned char High = Read == 1 ? Lead.High : 0xBF;
      if (N < Low || N > High) break;
      C = (C << 6) | (N & 0x3Fu);
    }
    I += Read;
    if (Read <= Lead.Extra) {
      Out += u'\uFFFD';
      continue;
    }
    if (C >= 0x10000) {
      C -= 0x10000;
      Out += static_cast<char16_t>(0xD800 + (C >> 10));
      Out += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
    } else {
      Out += static_cast<char16_t>(C);
    }
  }
  return Out;
}

String Trim(std::u16string_view Text) {
  size_t First = 0;
  size_t Last = Text.size();
  while (First < Last && Text[First] <= 32) ++First;
  while (Last > First && Text[Last - 1] <= 32) --Last;
  return String(Text.substr(First, Last - First));
}

String IntToStr(long long Value) {
  std::string Digits = std::to_string(Value);
  return String(Digits.begin(), Digits.end());
}

bool SameName(std::u16string_view A, std::u16string_view B) {
  if (A.size() != B.size()) return false;
  auto Lower = [](char16_t C) { return C >= u'A' && C <= u'Z' ? static_cast<char16_t>(C + 32) : C; };
  for (size_t I = 0; I < A.size(); ++I)
    if (Lower(A[I]) != Lower(B[I])) return false;
  return true;
}
