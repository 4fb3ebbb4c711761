// Text helpers. Strings are UTF-16 inside the program; UTF-8 only where they
// cross into a native library.
#pragma once

#include <string>
#include <string_view>

using String = std::u16string;

std::string ToUtf8(std::u16string_view Text);
String FromUtf8(std::string_view Text);

// Removes every code unit of value 32 or less from both ends.
String Trim(std::u16string_view Text);

String IntToStr(long long Value);

// ASCII case-insensitive comparison, as names of classes, components and
// properties are compared.
bool SameName(std::u16string_view A, std::u16string_view B);
