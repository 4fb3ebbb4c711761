// The parser of form definitions: the text a form (or any registered
// component) is built from, as a tree. The whole text is parsed before
// anything is created, so a syntax error leaves nothing to undo.
//
//   object FmMain: TFmMain
//     Caption = 'Main'
//     Font.Height = -12
//     object imgTop: TImage
//       Align = alTop
//       Picture.Data = resource('bar.png')
//       OnClick = imgTopClick
//     end
//   end
//
// Values: integers ($ for hex), 'strings' ('' is a quote; #13 a code unit,
// joined to quoted parts), identifiers (True, alTop, clPurple), sets
// ([akLeft, akTop]), binary data ({hex}, over several lines if need be) and
// resource('name'). // starts a comment. One property per line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/strings.h"

struct TValue {
  enum class TType { Integer, Identifier, String, Set, Binary, Resource };
  TType Type = TType::Integer;
  long long Number = 0;
  String Text;  // identifier, string, resource name
  std::vector<String> Items;
  std::vector<std::uint8_t> Bytes;
};

struct TPropertyNode {
  int Line = 0;
  String Path;
  std::vector<String> Parts;
  TValue Value;
};

struct TObjectNode {
  int Line = 0;
  String Name;
  String ClassName;
  std::vector<TPropertyNode> Properties;
  std::vector<TObjectNode> Children;
};

// Raises EReadError naming the line.
[[noreturn]] void Fail(int Line, const String& What);
// A name in quotes, for messages.
String Quoted(const String& Name);

// The tree of Text; a syntax error raises EReadError naming the line.
TObjectNode ParseDefinition(std::string_view Text);
