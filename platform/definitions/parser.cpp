/*
 * Turns definition text into a tree by recursive descent, with no separate token stage.
 * ParseObject reads an object's header, then loops over properties, nested objects and 'end',
 * calling itself for children and ParseValue for values, which picks a reader by the first
 * character. The methods share one position and one line counter, so code that steps over a line
 * feed must also count it, or later messages name the wrong line. A syntax error throws through
 * Fail, so there is no recovery and no partial tree. Class, property and element names stay plain
 * text; whether they exist is not checked here.
 */
#include "platform/definitions/parser.h"

#include "platform/definitions/errors.h"

// Being noreturn lets ParseValue end in a call to it without returning a value.
[[noreturn]] void Fail(int Line, const String& What) { throw EReadError(u"Line " + IntToStr(Line) + u": " + What); }

String Quoted(const String& Name) { return u"'" + Name + u"'"; }

namespace {

// Nesting deeper than any form needs is refused rather than recursed into.
constexpr int MaxDepth = 64;

class TParser {
 public:
  explicit TParser(std::string_view Text) : FText(Text) {
    // A UTF-8 byte order mark takes three bytes and is not part of the first word.
    if (FText.starts_with("\xEF\xBB\xBF")) FPos = 3;
  }

  TObjectNode ParseDefinition() {
    TObjectNode Root = ParseObject(0);
    SkipBlank(true);
    if (!AtEnd()) Fail(FLine, u"text after the end of the root object");
    return Root;
  }

 private:
  bool AtEnd() const { return FPos >= FText.size(); }
  // Past the end this yields '\0', which starts no token, so callers can look ahead without a
  // bounds check.
  char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0'; }
  static bool IsIdentStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
  static bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }
  static bool IsDigit(char C) { return C >= '0' && C <= '9'; }
  static int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
  }

  // Skips spaces and comments; across line ends only when asked.
  void SkipBlank(bool AcrossLines) {
    // A comment is skipped up to its line feed, not over it, so ExpectLineEnd still finds the end
    // of the line after a trailing comment.
    while (!AtEnd()) {
      char C = Peek();
      if (C == ' ' || C == '\t' || C == '\r') {
        ++FPos;
      } else if (C == '\n' && AcrossLines) {
        ++FPos;
        ++FLine;
      } else if (C == '/' && Peek(1) == '/') {
        while (!AtEnd() && Peek() != '\n') ++FPos;
      } else {
        return;
      }
    }
  }

  bool AtLineEnd() const { return AtEnd() || Peek() == '\n'; }

  void ExpectLineEnd(const String& What) {
    SkipBlank(false);
    if (!AtLineEnd()) Fail(FLine, What);
  }

  String ReadIdent() {
    size_t Start = FPos;
    while (!AtEnd() && IsIdentChar(Peek())) ++FPos;
    return FromUtf8(FText.substr(Start, FPos - Start));
  }

  // The next word, without consuming it.
  String PeekIdent() const {
    size_t End = FPos;
    while (End < FText.size() && IsIdentChar(FText[End])) ++End;
    return FromUtf8(FText.substr(FPos, End - FPos));
  }

  TObjectNode ParseObject(int Depth) {
    SkipBlank(true);
    TObjectNode Node;
    Node.Line = FLine;
    if (!SameName(PeekIdent(), u"object")) Fail(FLine, u"'object' expected");
    // The root has depth 0, so depth 64 is still accepted and depth 65 is refused.
    if (Depth > MaxDepth) Fail(FLine, u"objects nested too deeply");
    ReadIdent();
    SkipBlank(false);
    if (!IsIdentStart(Peek())) Fail(FLine, u"a name or class expected after 'object'");
    String First = ReadIdent();
    SkipBlank(false);
    // With a colon the first word is the object's name; without one, as in "object TLabel", it is
    // the class and Name stays empty.
    if (Peek() == ':') {
      ++FPos;
      SkipBlank(false);
      if (!IsIdentStart(Peek())) Fail(FLine, u"object " + First + u": class name expected");
      Node.Name = First;
      Node.ClassName = ReadIdent();
    } else {
      Node.ClassName = First;
    }
    ExpectLineEnd(u"object " + Node.Name + u": unexpected text after the class name");

    for (;;) {
      SkipBlank(true);
      // The message gives the object's opening line, since FLine is by now at the end of the text.
      if (AtEnd()) Fail(Node.Line, u"object " + Node.Name + u": " + Node.ClassName + u" has no 'end'");
      const int Line = FLine;
      if (!IsIdentStart(Peek())) Fail(Line, u"a property, 'object' or 'end' expected");
      const size_t Start = FPos;
      String Word = ReadIdent();
      SkipBlank(false);
      // 'end' and 'object' are not reserved: followed by '=' or '.', as in "End = 3", they are
      // ordinary property names.
      const bool Assigns = Peek() == '=' || Peek() == '.';
      if (!Assigns && SameName(Word, u"end")) {
        ExpectLineEnd(u"unexpected text after 'end'");
        return Node;
      }
      if (!Assigns && SameName(Word, u"object")) {
        // ParseObject reads the word 'object' itself, so the position goes back to it. No line end
        // was crossed since Start, so FLine needs no such step back.
        FPos = Start;
        Node.Children.push_back(ParseObject(Depth + 1));
        continue;
      }
      TPropertyNode Prop;
      Prop.Line = Line;
      Prop.Parts.push_back(Word);
      Prop.Path = Word;
      // "Font.Height" gives the parts Font and Height and the path "Font.Height", which is used in
      // messages. A name must follow its dot directly.
      while (Peek() == '.') {
        ++FPos;
        if (!IsIdentStart(Peek())) Fail(Line, Prop.Path + u": a name expected after '.'");
        Prop.Parts.push_back(ReadIdent());
        Prop.Path += u"." + Prop.Parts.back();
      }
      SkipBlank(false);
      if (Peek() != '=') Fail(Line, Prop.Path + u": '=' expected");
      ++FPos;
      SkipBlank(false);
      if (AtLineEnd()) Fail(Line, Prop.Path + u": value missing");
      Prop.Value = ParseValue(Prop.Path);
      ExpectLineEnd(Prop.Path + u": unexpected text after the value");
      if (!Node.Children.empty()) Fail(Line, Prop.Path + u": properties must come before the child objects");
      Node.Properties.push_back(std::move(Prop));
    }
  }

  TValue ParseValue(const String& Path) {
    const char C = Peek();
    if (C == '-' || C == '+' || C == '$' || IsDigit(C)) return ParseNumber(Path);
    if (C == '\'' || C == '#') {
      TValue V;
      V.Type = TValue::TType::String;
      V.Text = ParseString(Path);
      return V;
    }
    if (C == '[') return ParseSet(Path);
    if (C == '{') return ParseBinary(Path);
    if (IsIdentStart(C)) {
      TValue V;
      V.Type = TValue::TType::Identifier;
      V.Text = ReadIdent();
      SkipBlank(false);
      // Without the parenthesis, "resource" is an identifier like any other.
      if (SameName(V.Text, u"resource") && Peek() == '(') {
        ++FPos;
        SkipBlank(false);
        if (Peek() != '\'' && Peek() != '#') Fail(FLine, Path + u": resource name expected");
        V.Type = TValue::TType::Resource;
        V.Text = ParseString(Path);
        SkipBlank(false);
        if (Peek() != ')') Fail(FLine, Path + u": ')' expected after the resource name");
        ++FPos;
      }
      return V;
    }
    Fail(FLine, Path + u": value expected");
  }

  // Decimal or $hex digits; returns false when there are none.
  bool ReadDigits(unsigned long long Limit, unsigned long long& Out) {
    const bool Hex = Peek() == '$';
    if (Hex) ++FPos;
    const unsigned Base = Hex ? 16 : 10;
    bool Any = false;
    Out = 0;
    while (!AtEnd()) {
      int D = Hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
      if (D < 0) break;
      // Tests for overflow before multiplying, so Out never passes Limit. With Limit 65535 and Out
      // 6553, digit 5 passes (65530 / 10 = 6553) but digit 6 fails (65529 / 10 = 6552).
      if (Out > (Limit - static_cast<unsigned>(D)) / Base) return false;
      Out = Out * Base + static_cast<unsigned>(D);
      Any = true;
      ++FPos;
    }
    return Any;
  }

  TValue ParseNumber(const String& Path) {
    bool Negative = false;
    if (Peek() == '-' || Peek() == '+') {
      Negative = Peek() == '-';
      ++FPos;
    }
    unsigned long long Magnitude = 0;
    // The negative range reaches one further than the positive, so -9223372036854775808 is
    // accepted. Its magnitude does not fit a long long, hence the unsigned arithmetic until the
    // final cast.
    const unsigned long long Limit = Negative ? 1ULL << 63 : static_cast<unsigned long long>(LLONG_MAX);
    // A letter, digit or underscore straight after the digits fails too, so "12px" is not read as
    // 12.
    if (!ReadDigits(Limit, Magnitude) || IsIdentChar(Peek())) Fail(FLine, Path + u": not a number, or out of range");
    TValue V;
    V.Type = TValue::TType::Integer;
    V.Number = Negative ? static_cast<long long>(0 - Magnitude) : static_cast<long long>(Magnitude);
    return V;
  }

  // Quoted parts and #code units, joined: 'ab'#13#10'cd'.
  String ParseString(const String& Path) {
    const int StartLine = FLine;
    String Out;
    for (;;) {
      if (Peek() == '\'') {
        ++FPos;
        std::string Piece;
        for (;;) {
          if (AtLineEnd()) Fail(StartLine, Path + u": unterminated string");
          char C = FText[FPos++];
          if (C == '\'') {
            // A doubled quote stands for one quote and the string goes on: 'it''s' gives it's. A
            // single one ends the piece.
            if (Peek() != '\'') break;
            ++FPos;
          }
          Piece += C;
        }
        // Converted once the piece is whole, so a character of several UTF-8 bytes is not split.
        Out += FromUtf8(Piece);
      } else if (Peek() == '#') {
        ++FPos;
        unsigned long long Code = 0;
        if (!ReadDigits(0xFFFF, Code)) Fail(FLine, Path + u": character code expected after '#' (0 to 65535)");
        Out += static_cast<char16_t>(Code);
      } else {
        return Out;
      }
    }
  }

  TValue ParseSet(const String& Path) {
    const int StartLine = FLine;
    ++FPos;
    TValue V;
    V.Type = TValue::TType::Set;
    SkipBlank(true);
    if (Peek() == ']') {
      ++FPos;
      return V;
    }
    for (;;) {
      SkipBlank(true);
      if (AtEnd()) Fail(StartLine, Path + u": unterminated set");
      // Also refuses a comma before the bracket, as in [akLeft,]. The empty set was dealt with
      // above.
      if (!IsIdentStart(Peek())) Fail(FLine, Path + u": element name expected in the set");
      V.Items.push_back(ReadIdent());
      SkipBlank(true);
      if (AtEnd()) Fail(StartLine, Path + u": unterminated set");
      if (Peek() == ']') {
        ++FPos;
        return V;
      }
      if (Peek() != ',') Fail(FLine, Path + u": ',' or ']' expected in the set");
      ++FPos;
    }
  }

  TValue ParseBinary(const String& Path) {
    const int StartLine = FLine;
    ++FPos;
    TValue V;
    V.Type = TValue::TType::Binary;
    // The first digit of a pair, or -1 when none is waiting; 0 is a valid digit. "4D" stores 4 *
    // 16 + 13 = 77. A pair may be split by blanks or a line end.
    int High = -1;
    for (;;) {
      if (AtEnd()) Fail(StartLine, Path + u": unterminated binary data");
      const char C = FText[FPos++];
      if (C == '}') break;
      if (C == '\n') {
        ++FLine;
        continue;
      }
      if (C == ' ' || C == '\t' || C == '\r') continue;
      const int D = HexDigit(C);
      // Comments are not recognised inside the braces, so a '/' ends up here.
      if (D < 0) Fail(FLine, Path + u": binary data holds a character that is not a hex digit");
      if (High < 0) {
        High = D;
      } else {
        V.Bytes.push_back(static_cast<std::uint8_t>(High * 16 + D));
        High = -1;
      }
    }
    if (High >= 0) Fail(StartLine, Path + u": binary data has an odd number of hex digits");
    return V;
  }

  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
};

}  // namespace

TObjectNode ParseDefinition(std::string_view Text) { return TParser(Text).ParseDefinition(); }
