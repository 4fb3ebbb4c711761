#include "platform/base/strings.h"

std::string ToUtf8(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    char32_t C = Text[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 &&
        Text[I + 1] <= 0xDFFF) {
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

String FromUtf8(std::string_view Text) {
  String Out;
  Out.reserve(Text.size());
  size_t I = 0;
  while (I < Text.size()) {
    unsigned char B = static_cast<unsigned char>(Text[I]);
    char32_t C;
    int Extra;
    if (B < 0x80) {
      C = B;
      Extra = 0;
    } else if ((B & 0xE0) == 0xC0) {
      C = B & 0x1F;
      Extra = 1;
    } else if ((B & 0xF0) == 0xE0) {
      C = B & 0x0F;
      Extra = 2;
    } else if ((B & 0xF8) == 0xF0) {
      C = B & 0x07;
      Extra = 3;
    } else {
      Out += u'\uFFFD';
      ++I;
      continue;
    }
    bool Valid = true;
    for (int K = 1; K <= Extra; ++K) {
      if (I + K >= Text.size()) {
        Valid = false;
        break;
      }
      unsigned char N = static_cast<unsigned char>(Text[I + K]);
      if ((N & 0xC0) != 0x80) {
        Valid = false;
        break;
      }
      C = (C << 6) | (N & 0x3F);
    }
    if (!Valid) {
      Out += u'\uFFFD';
      ++I;
      continue;
    }
    I += Extra + 1;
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
