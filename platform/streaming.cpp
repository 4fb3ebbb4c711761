/*
 * Reads a component and what it owns from a text of nested object blocks, and writes them back in
 * the same form. TParser turns the whole text into a tree of nodes, then TReader walks that tree
 * depth first, creating children and setting properties through the registry that
 * PublishedClasses() returns. References from one component to another wait in a list until every
 * component exists; the list points into the tree, so the tree must outlive the reader. TWriter
 * goes the other way and leaves out values equal to their defaults, so reading its text back
 * relies on new objects starting with those defaults.
 */
#include "platform/streaming.h"

#include <climits>
#include <exception>
#include <vector>

#include "platform/controls.h"
#include "platform/streamregistry.h"

namespace {

// ---------------------------------------------------------------------------
// The text as a tree. The whole text is parsed before anything is created, so
// a syntax error leaves nothing to undo.

struct TValue {
  // Type decides which of the fields below hold the value; the others keep their defaults. The
  // parser knows nothing of the property's kind, so names stay plain text here and are looked up
  // in TReader::Apply.
  enum class TType { Integer, Identifier, String, Set, Binary, Resource };
  TType Type = TType::Integer;
  long long Number = 0;
  String Text;  // identifier, string, resource name
  std::vector<String> Items;
  std::vector<std::uint8_t> Bytes;
};

// One assignment. For Font.Name = 'Arial', Parts is {Font, Name}, which the reader walks step by
// step, and Path is the joined Font.Name, used in error messages.
struct TPropertyNode {
  int Line = 0;
  String Path;
  std::vector<String> Parts;
  TValue Value;
};

// One object block. Line is where the word object stands, and Name stays empty when the block
// gives only a class. The order of both lists is the order of the text, which is also the order in
// which the reader applies them.
struct TObjectNode {
  int Line = 0;
  String Name;
  String ClassName;
  std::vector<TPropertyNode> Properties;
  std::vector<TObjectNode> Children;
};

// Marked noreturn, so a function with a result may end in a call to it, as ParseValue does.
[[noreturn]] void Fail(int Line, const String& What) {
  throw EReadError(u"Line " + IntToStr(Line) + u": " + What);
}

String Quoted(const String& Name) { return u"'" + Name + u"'"; }

// Nesting deeper than any form needs is refused rather than recursed into.
constexpr int MaxDepth = 64;

// A recursive descent parser over one byte position. Each method starts at FPos and leaves it just
// past what it took. Identifiers and quoted strings can't cross a line end, so only SkipBlank and
// ParseBinary have to count lines.
class TParser {
 public:
  explicit TParser(std::string_view Text) : FText(Text) {
    // A UTF-8 byte order mark is three bytes long; left in place, it would make the first word
    // unreadable and the object keyword would not be found.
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
  // Past the end this gives a zero character, which matches no syntax character, so callers can
  // compare without testing for the end first.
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
    while (!AtEnd()) {
      char C = Peek();
      // A carriage return counts as a blank, so lines that end in CR LF are read like lines that
      // end in LF alone.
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

  // Gives an empty string when no word starts here, and would accept a leading digit, so callers
  // test IsIdentStart first where a name is required.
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
    // The root is at depth 0, so 64 levels may be nested below it and the next one is refused.
    if (Depth > MaxDepth) Fail(FLine, u"objects nested too deeply");
    ReadIdent();
    SkipBlank(false);
    if (!IsIdentStart(Peek())) Fail(FLine, u"a name or class expected after 'object'");
    String First = ReadIdent();
    SkipBlank(false);
    // With a colon the first word was the name and the class follows, as in object Button1:
    // TButton. Without one that word is the class itself and the object has no name.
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
      if (AtEnd()) Fail(Node.Line, u"object " + Node.Name + u": " + Node.ClassName + u" has no 'end'");
      // Kept apart from FLine because a set or binary value may run over several lines, and errors
      // about the property should name the line it starts on.
      const int Line = FLine;
      if (!IsIdentStart(Peek())) Fail(Line, u"a property, 'object' or 'end' expected");
      const size_t Start = FPos;
      String Word = ReadIdent();
      SkipBlank(false);
      // A word followed by = or . is a property even if it reads end or object, so properties with
      // those names remain usable.
      const bool Assigns = Peek() == '=' || Peek() == '.';
      if (!Assigns && SameName(Word, u"end")) {
        ExpectLineEnd(u"unexpected text after 'end'");
        return Node;
      }
      if (!Assigns && SameName(Word, u"object")) {
        // Steps back to the word object, which the recursive call reads again. Restoring the
        // position is enough: nothing since Start crossed a line end, so FLine is still right.
        FPos = Start;
        Node.Children.push_back(ParseObject(Depth + 1));
        continue;
      }
      TPropertyNode Prop;
      Prop.Line = Line;
      Prop.Parts.push_back(Word);
      Prop.Path = Word;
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
      // Properties are complete before any child is read, which lets the reader apply all of an
      // object's properties before it creates the children. TWriter keeps the same order.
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
      // The word resource is special only with an opening parenthesis after it; alone it remains
      // an ordinary identifier, such as an enum value or a component name.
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
      // Tests before multiplying, so Out never passes Limit or wraps. With Limit 65535 and Out at
      // 6553, the digit 5 gives (65535 - 5) / 10 = 6553 and is taken, while 6 gives 6552 and is
      // refused. A number that is too large thus returns false, like one without digits.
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
    // The negative range reaches one further than the positive one: 2 to the 63rd is allowed after
    // a minus sign, so the lowest long long can be read.
    const unsigned long long Limit = Negative ? 1ULL << 63 : static_cast<unsigned long long>(LLONG_MAX);
    // A letter, digit or underscore straight after the digits makes the whole number invalid, so
    // 12ab fails here instead of being read as 12.
    if (!ReadDigits(Limit, Magnitude) || IsIdentChar(Peek())) Fail(FLine, Path + u": not a number, or out of range");
    TValue V;
    V.Type = TValue::TType::Integer;
    // Subtracting in unsigned arithmetic avoids overflow for the lowest value. For 5 it gives 2 to
    // the 64th minus 5, which converts to -5.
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
        // Collects the bytes of a whole quoted part before converting them, so a character of
        // several UTF-8 bytes is never converted in pieces.
        std::string Piece;
        for (;;) {
          if (AtLineEnd()) Fail(StartLine, Path + u": unterminated string");
          char C = FText[FPos++];
          if (C == '\'') {
            // Two quotes in a row stand for one quote in the text, so 'it''s' reads as it's; a
            // single quote ends the part.
            if (Peek() != '\'') break;
            ++FPos;
          }
          Piece += C;
        }
        Out += FromUtf8(Piece);
      } else if (Peek() == '#') {
        ++FPos;
        unsigned long long Code = 0;
        if (!ReadDigits(0xFFFF, Code)) Fail(FLine, Path + u": character code expected after '#' (0 to 65535)");
        Out += static_cast<char16_t>(Code);
      } else {
        // Parts must touch each other. After a blank the string is over, and a second part is then
        // reported by the caller as unexpected text.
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
    // Only an empty set may close here. In the loop a name must follow each comma, so [A, B] is
    // read but [A, ] is refused.
    if (Peek() == ']') {
      ++FPos;
      return V;
    }
    for (;;) {
      SkipBlank(true);
      if (AtEnd()) Fail(StartLine, Path + u": unterminated set");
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
    // The first digit of a pair, waiting for its second, or -1 between bytes. Blanks and line ends
    // leave it alone, so a pair may even be split across lines: 4 and then F give 0x4F.
    int High = -1;
    for (;;) {
      if (AtEnd()) Fail(StartLine, Path + u": unterminated binary data");
      const char C = FText[FPos++];
      if (C == '}') break;
      // This loop doesn't go through SkipBlank, so it has to count lines itself. It also means
      // that comments are not recognised between the braces.
      if (C == '\n') {
        ++FLine;
        continue;
      }
      if (C == ' ' || C == '\t' || C == '\r') continue;
      const int D = HexDigit(C);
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

  // A view only: the text must stay alive for as long as the parser is used. The nodes hold their
  // own copies.
  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
};

// ---------------------------------------------------------------------------
// Applying the tree to live components.

const TIdent* FindIdent(TIdentTable Names, std::u16string_view Name) {
  for (const TIdent& I : Names)
    if (SameName(I.Name, Name)) return &I;
  return nullptr;
}

// Runs a step that may raise the platform's own errors, which then name the
// line and what was being read.
template <typename F>
auto Guarded(int Line, const String& What, F Step) -> decltype(Step()) {
  // An EReadError already names its line, perhaps a more exact one, and passes unchanged. Wrapping
  // it again would put two line numbers in one message.
  try {
    return Step();
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& E) {
    Fail(Line, What + u": " + E.Message());
  }
}

// Applies one parsed definition to a root that already exists. It serves a single Read: the lists
// of created components, assigned fields and open references are filled on the way and used for
// finishing or undoing.
class TReader {
 public:
  TReader(TComponent* Root, const TPublishedClass& RootClass, const TResourceResolver& Resolver)
      : FRoot(Root), FRootClass(RootClass), FResolver(Resolver) {}

  void Read(const TObjectNode& Node) {
    // Remembered so that Undo ends the loading state only when this call began it; a root that was
    // already loading stays so after a failure.
    const bool WasLoading = FRoot->ComponentState().Contains(csLoading);
    FRoot->BeginLoading();
    try {
      // The root takes its name before anything else, so references to it by name can be resolved
      // later. A definition without a name leaves the present one.
      if (!Node.Name.empty()) FRoot->SetName(Node.Name);
      ReadProperties(FRoot, FRootClass, Node);
      for (const TObjectNode& Child : Node.Children) ReadChild(Child, FRoot);
      ResolveFixups();
    } catch (...) {
      Undo(WasLoading);
      throw;
    }
    // Outside the try block on purpose of order: once the references are set the tree is complete,
    // and an error raised from here on leaves the created components in place.
    FinishLoading();
  }

 private:
  // A component reference to be set once every object exists. Info points into the registry and
  // Node into the parsed tree, so neither may change or go away before ResolveFixups has run.
  struct TFixup {
    TObject* Target;
    const TPropInfo* Info;
    const TPropertyNode* Node;
    TComponent* Found = nullptr;
  };

  void ReadChild(const TObjectNode& Node, TComponent* Enclosing) {
    const TPublishedClass* Class = PublishedClasses().Find(Node.ClassName);
    if (!Class) Fail(Node.Line, u"unknown class " + Quoted(Node.ClassName));
    if (!Class->CanCreate()) Fail(Node.Line, u"class " + Class->Name() + u" cannot be created in a definition");
    // FindOwned searches everything the root owns, not just what this definition created, so a
    // name already in use on the root is refused too.
    if (!Node.Name.empty() && FindOwned(Node.Name))
      Fail(Node.Line, u"a component named " + Quoted(Node.Name) + u" already exists");
    const bool IsControl = Class->InheritsFrom(u"TControl");
    auto* Parent = dynamic_cast<TWinControl*>(Enclosing);
    if (IsControl && !Parent)
      Fail(Node.Line, Node.Name + u": a " + Class->Name() + u" must be placed in a windowed control");

    // Every component is created with the root as its argument, however deep its block lies.
    // Nesting in the text decides only the parent control.
    TComponent* Component = Guarded(Node.Line, Class->Name(), [&] { return Class->Create(FRoot); });
    // Recorded at once, before any step that can fail, so that Undo frees the component whatever
    // happens next.
    FCreated.push_back(Component);
    Component->BeginLoading();
    Component->SetName(Node.Name);
    if (!Node.Name.empty()) {
      // When the root's class publishes a field with the component's name, the field is pointed at
      // the component. Only successful assignments are recorded, since those are the ones Undo
      // must clear.
      if (const TPublishedField* Field = FRootClass.FindField(Node.Name)) {
        if (!Field->Assign(FRoot, Component))
          Fail(Node.Line, u"field " + Node.Name + u" of " + FRootClass.Name() + u" cannot hold a " + Class->Name());
        FAssigned.push_back(Field);
      }
    }
    if (auto* Control = dynamic_cast<TControl*>(Component); Control && Parent)
      Guarded(Node.Line, Node.Name, [&] { Control->SetParent(Parent); });
    ReadProperties(Component, *Class, Node);
    for (const TObjectNode& Child : Node.Children) ReadChild(Child, Component);
  }

  void ReadProperties(TComponent* Component, const TPublishedClass& Class, const TObjectNode& Node) {
    for (const TPropertyNode& Prop : Node.Properties) ReadProperty(Component, Class, Prop);
  }

  void ReadProperty(TComponent* Component, const TPublishedClass& Class, const TPropertyNode& Prop) {
    TObject* Target = Component;
    const TPublishedClass* TargetClass = &Class;
    const TPropInfo* Info = nullptr;
    // Follows the path one name at a time. For Font.Name the first round finds Font, which must be
    // of kind Object, and moves Target and TargetClass to that object; the second finds Name and
    // stops. Parts always holds at least one name, so Info is set after the loop.
    for (size_t I = 0; I < Prop.Parts.size(); ++I) {
      Info = TargetClass->FindProperty(Prop.Parts[I]);
      if (!Info) Fail(Prop.Line, u"unknown property " + Quoted(Prop.Path) + u" of " + Class.Name());
      if (I + 1 == Prop.Parts.size()) break;
      if (Info->Kind != TPropKind::Object)
        Fail(Prop.Line, Prop.Path + u": " + Info->Name + u" has no properties of its own");
      TargetClass = PublishedClasses().Find(Info->ObjectClass);
      Target = Info->GetObject(Target);
      if (!TargetClass || !Target) Fail(Prop.Line, Prop.Path + u": " + Info->Name + u" cannot be reached");
    }
    Guarded(Prop.Line, Prop.Path, [&] { Apply(Target, *Info, Prop); });
  }

  void Apply(TObject* Target, const TPropInfo& Info, const TPropertyNode& Prop) {
    const TValue& V = Prop.Value;
    const String& Path = Prop.Path;
    // This and NotAValue always throw, though their type doesn't show it. The code after them
    // relies on it, for example when it uses a looked-up name without a further test.
    auto Expect = [&](const char16_t* What) { Fail(Prop.Line, Path + u": " + What + u" expected"); };
    auto NotAValue = [&](const String& Name) {
      Fail(Prop.Line, Path + u": " + Quoted(Name) + u" is not a value of " + Info.Name);
    };
    switch (Info.Kind) {
      case TPropKind::Integer: {
        long long N = V.Number;
        // A property without a table of names takes no identifier and falls to the next branch,
        // which asks for a number. A value found by name still goes through the range check in
        // SetOrdinal.
        if (V.Type == TValue::TType::Identifier && !Info.Names.empty()) {
          const TIdent* I = FindIdent(Info.Names, V.Text);
          if (!I) NotAValue(V.Text);
          N = I->Value;
        } else if (V.Type != TValue::TType::Integer) {
          Expect(Info.Names.empty() ? u"a number" : u"a number or a name");
        }
        SetOrdinal(Target, Info, Prop, N);
        return;
      }
      case TPropKind::Boolean:
        if (V.Type != TValue::TType::Identifier) Expect(u"True or False");
        if (SameName(V.Text, u"True")) {
          Info.SetOrd(Target, 1);
        } else if (SameName(V.Text, u"False")) {
          Info.SetOrd(Target, 0);
        } else {
          Expect(u"True or False");
        }
        return;
      case TPropKind::Char:
        // One character means one UTF-16 unit, so a character that needs a surrogate pair is
        // refused. Codes such as #9 count as strings and are accepted.
        if (V.Type != TValue::TType::String || V.Text.size() != 1) Expect(u"one character");
        Info.SetOrd(Target, V.Text[0]);
        return;
      case TPropKind::Enum: {
        if (V.Type != TValue::TType::Identifier) Expect(u"a name");
        const TIdent* I = FindIdent(Info.Names, V.Text);
        if (!I) NotAValue(V.Text);
        Info.SetOrd(Target, I->Value);
        return;
      }
      case TPropKind::Set: {
        if (V.Type != TValue::TType::Set) Expect(u"a set [...]");
        long long Bits = 0;
        for (const String& Item : V.Items) {
          const TIdent* I = FindIdent(Info.Names, Item);
          if (!I) Fail(Prop.Line, Path + u": " + Quoted(Item) + u" is not an element of " + Info.Name);
          // The value in the table is a bit number, not a mask: elements with the values 0 and 2
          // give 1 + 4 = 5. Naming an element twice changes nothing, and an empty set gives 0.
          Bits |= 1LL << I->Value;
        }
        Info.SetOrd(Target, Bits);
        return;
      }
      case TPropKind::String:
        if (V.Type != TValue::TType::String) Expect(u"a string");
        Info.SetStr(Target, V.Text);
        return;
      case TPropKind::Object:
        Fail(Prop.Line, Path + u": an object; its properties are set by name (" + Path + u".Name = ...)");
      case TPropKind::Data:
        if (V.Type == TValue::TType::Binary) {
          Info.SetData(Target, V.Bytes);
        } else if (V.Type == TValue::TType::Resource) {
          std::span<const std::uint8_t> Bytes;
          // The resolver returns only a view, so its bytes must remain valid until SetData has
          // returned. Without a resolver the view stays empty and the resource is reported as not
          // found.
          if (FResolver) Bytes = FResolver(ToUtf8(V.Text));
          if (Bytes.empty()) Fail(Prop.Line, Path + u": resource " + Quoted(V.Text) + u" not found");
          Info.SetData(Target, Bytes);
        } else {
          Expect(u"binary data {...} or resource('name')");
        }
        return;
      case TPropKind::Event: {
        if (V.Type != TValue::TType::Identifier) Expect(u"a method name");
        // Handlers are looked up in the root's class and bound to the root, even when the event
        // belongs to a child. The type is compared before binding, so a method of another
        // signature never reaches SetEvent.
        const TPublishedMethod* Method = FRootClass.FindMethod(V.Text);
        if (!Method) Fail(Prop.Line, Path + u": method " + Quoted(V.Text) + u" not found in " + FRootClass.Name());
        if (Method->Type != Info.EventType)
          Fail(Prop.Line, Path + u": method " + Quoted(V.Text) + u" is not a " + Info.EventTypeName);
        Info.SetEvent(Target, Method->Bind(FRoot));
        return;
      }
      case TPropKind::Component:
        if (V.Type != TValue::TType::Identifier) Expect(u"a component name");
        // The component may come later in the text.
        FFixups.push_back({Target, &Info, &Prop});
        return;
    }
  }

  void SetOrdinal(TObject* Target, const TPropInfo& Info, const TPropertyNode& Prop, long long N) {
    // Both bounds are allowed values. Only properties of kind Integer come through here; the other
    // ordinal kinds are limited by their names or by being one character.
    if (N < Info.Min || N > Info.Max)
      Fail(Prop.Line, Prop.Path + u": " + IntToStr(N) + u" is out of range (" + IntToStr(Info.Min) + u" to " +
                          IntToStr(Info.Max) + u")");
    Info.SetOrd(Target, N);
  }

  TComponent* FindOwned(std::u16string_view Name) const {
    for (int I = 0; I < FRoot->ComponentCount(); ++I)
      if (SameName(FRoot->Components(I)->Name(), Name)) return FRoot->Components(I);
    return nullptr;
  }

  // Every reference is checked before any is set, so a failure leaves none
  // pointing at a component about to be freed.
  void ResolveFixups() {
    for (TFixup& F : FFixups) {
      const String& Name = F.Node->Value.Text;
      // The root is compared first because FindOwned looks only among the components the root
      // owns, not at the root itself.
      F.Found = SameName(Name, FRoot->Name()) ? FRoot : FindOwned(Name);
      if (!F.Found) Fail(F.Node->Line, F.Node->Path + u": component " + Quoted(Name) + u" not found");
    }
    for (const TFixup& F : FFixups) {
      Guarded(F.Node->Line, F.Node->Path, [&] {
        if (!F.Info->SetComponent(F.Target, F.Found))
          Fail(F.Node->Line, F.Node->Path + u": " + F.Found->Name() + u" is not a " + F.Info->ComponentClass);
      });
    }
  }

  void Undo(bool WasLoading) {
    // Fields are cleared before the components are freed, so none is left pointing at freed
    // memory.
    for (const TPublishedField* Field : FAssigned) Field->Clear(FRoot);
    // Components were recorded parent first, so going backwards frees each one before the one it
    // was nested in.
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) TComponent::Free(*It);
    FCreated.clear();
    // Only the loading flags are undone: the root's own Loaded is for a
    // definition that was read.
    if (!WasLoading) FRoot->TComponent::Loaded();
  }

  // Loaded runs on the root first, then on each child in text order; by then
  // every component is complete. Automatic sizing and alignment were skipped
  // while loading, so each takes effect once now, sizes before layout.
  void FinishLoading() {
    std::vector<TComponent*> All{FRoot};
    All.insert(All.end(), FCreated.begin(), FCreated.end());
    // An error in one Loaded doesn't keep the others from running, so no component is left out of
    // the call. The first error is kept and raised afterwards; later ones are dropped, and sizing
    // and layout are then skipped.
    std::exception_ptr First;
    for (TComponent* C : All) {
      try {
        C->Loaded();
      } catch (...) {
        if (!First) First = std::current_exception();
      }
    }
    if (First) std::rethrow_exception(First);
    for (TComponent* C : All)
      if (auto* Control = dynamic_cast<TControl*>(C); Control && Control->AutoSize()) Control->AdjustSize();
    for (TComponent* C : All)
      if (auto* Windowed = dynamic_cast<TWinControl*>(C)) Windowed->Realign();
  }

  TComponent* FRoot;
  const TPublishedClass& FRootClass;
  const TResourceResolver& FResolver;
  std::vector<TComponent*> FCreated;
  std::vector<const TPublishedField*> FAssigned;
  std::vector<TFixup> FFixups;
};

// ---------------------------------------------------------------------------
// Writing.

std::string Hex(std::uint8_t B) {
  static const char Digits[] = "0123456789ABCDEF";
  return {Digits[B >> 4], Digits[B & 15]};
}

// Printable text inside quotes, as UTF-8; control characters and lone
// surrogates as #code units, so that every string survives the trip.
std::string QuoteString(const String& S) {
  std::string Out;
  bool Open = false;
  auto Quote = [&](bool WantOpen) {
    // Writes a quote mark only when the state changes, so neighbouring characters share one pair
    // of quotes. A tab between a and b gives 'a'#9'b', and the quotes also keep a digit after a
    // code from being read as part of it.
    if (Open != WantOpen) Out += '\'';
    Open = WantOpen;
  };
  for (size_t I = 0; I < S.size(); ++I) {
    const char16_t C = S[I];
    const bool High = C >= 0xD800 && C <= 0xDBFF;
    const bool Pair = High && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF;
    if (C < 32 || (C >= 0xD800 && C <= 0xDFFF && !Pair)) {
      Quote(false);
      Out += '#' + std::to_string(static_cast<unsigned>(C));
    } else {
      Quote(true);
      if (C == u'\'') {
        Out += "''";
      } else {
        // Both halves of a surrogate pair are converted together, since half a pair has no valid
        // UTF-8 form; the second half is then skipped.
        Out += ToUtf8(S.substr(I, Pair ? 2 : 1));
        if (Pair) ++I;
      }
    }
  }
  // An empty string never opens a quote in the loop, so its pair is written here; otherwise the
  // property would have no value at all.
  if (S.empty()) Out = "''";
  Quote(false);
  return Out;
}

// Builds the text in FOut, appending as it walks from the root, so one writer serves one Write. An
// unregistered class or a value that can't be named throws, and no partial text is returned.
class TWriter {
 public:
  explicit TWriter(TComponent* Root) : FRoot(Root) {
    FRootClass = ClassOf(Root);
  }

  std::string Write() {
    WriteObject(FRoot, 0);
    return FOut;
  }

 private:
  static const TPublishedClass* ClassOf(TComponent* C) {
    const TPublishedClass* Class = PublishedClasses().Find(C->ClassName());
    if (!Class) throw EWriteError(u"Class " + C->ClassName() + u" is not registered");
    return Class;
  }

  // The written object a component is nested in: its parent control when
  // that is written too, else the root.
  TComponent* Enclosing(TComponent* C) const {
    // A button on a panel is nested in the panel if the root owns the panel. A parent with a
    // different owner is not written, so the control is placed directly under the root instead.
    if (auto* Control = dynamic_cast<TControl*>(C))
      if (TWinControl* Parent = Control->Parent(); Parent && Parent != FRoot && Parent->Owner() == FRoot)
        return Parent;
    return FRoot;
  }

  void Line(int Indent, const std::string& Text) {
    FOut.append(static_cast<size_t>(Indent) * 2, ' ');
    FOut += Text;
    FOut += '\n';
  }

  void WriteObject(TComponent* C, int Indent) {
    const TPublishedClass* Class = ClassOf(C);
    std::string Header = "object ";
    if (!C->Name().empty()) Header += ToUtf8(C->Name()) + ": ";
    Line(Indent, Header + ToUtf8(Class->Name()));
    WriteProperties(C, *Class, u"", Indent + 1);
    // Goes through all of the root's components at each level and picks those nested in C.
    // Siblings therefore appear in the order of the root's list, which becomes their creation
    // order when the text is read.
    for (int I = 0; I < FRoot->ComponentCount(); ++I) {
      TComponent* Child = FRoot->Components(I);
      if (Enclosing(Child) == C) WriteObject(Child, Indent + 1);
    }
    Line(Indent, "end");
  }

  void WriteProperties(TObject* O, const TPublishedClass& Class, const String& Prefix, int Indent) {
    for (const TPropInfo* P : Class.Properties()) {
      if (!P->Writable() || (P->Stored && !P->Stored(O))) continue;
      const String Path = Prefix + P->Name;
      // Objects get no block of their own: their properties are written as dotted paths at the
      // same indent, such as Font.Name, which ReadProperty follows back. An object that is absent
      // or of an unregistered class is left out.
      if (P->Kind == TPropKind::Object) {
        const TPublishedClass* Sub = PublishedClasses().Find(P->ObjectClass);
        if (TObject* Object = P->GetObject(O); Object && Sub) WriteProperties(Object, *Sub, Path + u".", Indent);
        continue;
      }
      std::string Value;
      if (!Format(O, *P, Path, Indent, Value)) continue;
      Line(Indent, ToUtf8(Path) + " = " + Value);
    }
  }

  // The property's value as text; false when it is not stored.
  bool Format(TObject* O, const TPropInfo& P, const String& Path, int Indent, std::string& Out) {
    switch (P.Kind) {
      case TPropKind::Integer:
      case TPropKind::Boolean:
      case TPropKind::Char:
      case TPropKind::Enum:
      case TPropKind::Set: {
        const long long V = P.GetOrd(O);
        // A property without a default is written whatever its value.
        if (P.Default && *P.Default == V) return false;
        Out = FormatOrdinal(P, Path, V);
        return true;
      }
      case TPropKind::String: {
        String S = P.GetStr(O);
        if (S.empty() && !P.AlwaysStored) return false;
        Out = QuoteString(S);
        return true;
      }
      case TPropKind::Data: {
        std::vector<std::uint8_t> Bytes = P.GetData(O);
        if (Bytes.empty()) return false;
        Out = "{";
        const std::string Pad(static_cast<size_t>(Indent + 1) * 2, ' ');
        for (size_t I = 0; I < Bytes.size(); ++I) {
          // Starts a new line before every 32nd byte, the first included, so 40 bytes make one
          // line of 64 digits and one of 16. ParseBinary ignores the line breaks and padding.
          if (I % 32 == 0) Out += "\n" + Pad;
          Out += Hex(Bytes[I]);
        }
        Out += "\n" + std::string(static_cast<size_t>(Indent) * 2, ' ') + "}";
        return true;
      }
      case TPropKind::Event: {
        std::any Handler = P.GetEvent(O);
        if (!Handler.has_value()) return false;
        for (const TPublishedMethod* M : FRootClass->Methods()) {
          // A handler carries no name, so each published method of the right type is bound to the
          // root and compared with it. A handler that matches none can't be expressed in the text
          // and raises an error rather than being lost.
          if (M->Type == P.EventType && P.SameEvent(Handler, M->Bind(FRoot))) {
            Out = ToUtf8(M->Name);
            return true;
          }
        }
        throw EWriteError(Path + u": the handler is not a published method of " + FRootClass->Name());
      }
      case TPropKind::Component: {
        TComponent* C = P.GetComponent(O);
        if (!C) return false;
        // These are the components ResolveFixups can find again by name: the root and those it
        // owns. Any other reference would be written but fail on reading.
        if (C->Name().empty() || (C != FRoot && C->Owner() != FRoot))
          throw EWriteError(Path + u": the component referred to is not a named component of the root");
        Out = ToUtf8(C->Name());
        return true;
      }
      case TPropKind::Object: break;
    }
    return false;
  }

  static std::string FormatOrdinal(const TPropInfo& P, const String& Path, long long V) {
    auto NameOf = [&](long long Value) -> const TIdent* {
      for (const TIdent& I : P.Names)
        if (I.Value == Value) return &I;
      return nullptr;
    };
    switch (P.Kind) {
      case TPropKind::Boolean: return V ? "True" : "False";
      case TPropKind::Char: return QuoteString(String(1, static_cast<char16_t>(V)));
      case TPropKind::Enum: {
        const TIdent* I = NameOf(V);
        // Apply accepts only names for this kind, so a bare number would give a text that can't be
        // read back.
        if (!I) throw EWriteError(Path + u": " + IntToStr(V) + u" has no name");
        return ToUtf8(I->Name);
      }
      case TPropKind::Set: {
        std::string Out = "[";
        for (int Bit = 0; Bit < 63; ++Bit) {
          if (!(V & (1LL << Bit))) continue;
          const TIdent* I = NameOf(Bit);
          if (!I) throw EWriteError(Path + u": element " + IntToStr(Bit) + u" has no name");
          // The opening bracket alone has length 1, so a longer text means an element came before
          // and needs a comma. The value 5 with names for bits 0 and 2 gives both names, lowest
          // bit first.
          if (Out.size() > 1) Out += ", ";
          Out += ToUtf8(I->Name);
        }
        return Out + "]";
      }
      default: {
        // Uses the name when the table has one for the value and the number otherwise; the reader
        // takes either form.
        const TIdent* I = NameOf(V);
        return I ? ToUtf8(I->Name) : std::to_string(V);
      }
    }
  }

  TComponent* FRoot;
  const TPublishedClass* FRootClass = nullptr;
  std::string FOut;
};

}  // namespace

void ReadComponentDefinition(TComponent* Root, std::string_view Text, const TResourceResolver& Resolver) {
  // The tree is a local that lives until Read returns, as the reader's references into it require.
  // Parsing and both class checks come before the reader starts, so a text that fails them leaves
  // Root untouched.
  TObjectNode Node = TParser(Text).ParseDefinition();
  const TPublishedClass* Class = PublishedClasses().Find(Node.ClassName);
  if (!Class) Fail(Node.Line, u"unknown class " + Quoted(Node.ClassName));
  if (!SameName(Class->Name(), Root->ClassName()))
    Fail(Node.Line, u"the definition is of a " + Class->Name() + u", not of a " + Root->ClassName());
  TReader(Root, *Class, Resolver).Read(Node);
}

std::string WriteComponentDefinition(TComponent* Root) { return TWriter(Root).Write(); }
