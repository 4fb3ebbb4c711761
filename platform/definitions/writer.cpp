/*
 * Turns a live component tree into indented definition text. WriteObject emits one block: a
 * header, the properties that WriteProperties finds stored, then a recursive call for each owned
 * component whose Enclosing is the current one. Format decides whether a property is written and
 * as what text, with FormatOrdinal and QuoteString supplying the pieces. Output gathers in FOut,
 * and an EWriteError on the way leaves the caller with no partial text.
 */
#include "platform/definitions/writer.h"

#include <climits>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/definitions/published.h"

namespace {

std::string Hex(std::uint8_t B) {
  static const char Digits[] = "0123456789ABCDEF";
  return {Digits[B >> 4], Digits[B & 15]};
}

// Printable text inside quotes, as UTF-8; control characters and lone
// surrogates as #code units, so that every string survives the trip.
std::string QuoteString(const String& S) {
  std::string Out;
  bool Open = false;
  // Writes a quote mark only when the state changes, so runs of printable text share one pair. A,
  // line feed, B comes out as 'A'#10'B'.
  auto Quote = [&](bool WantOpen) {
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
        Out += ToUtf8(S.substr(I, Pair ? 2 : 1));
        // The low half was written together with the high one; without this step the next pass
        // would see it as a lone surrogate and write it again as a number.
        if (Pair) ++I;
      }
    }
  }
  // The loop adds nothing for an empty string, and Open is still false, so the closing call below
  // leaves these two quotes as they are.
  if (S.empty()) Out = "''";
  Quote(false);
  return Out;
}

class TWriter {
 public:
  explicit TWriter(TComponent* Root) : FRoot(Root) { FRootClass = ClassOf(Root); }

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
    if (auto* Control = dynamic_cast<TControl*>(C))
      if (TWinControl* Parent = Control->Parent(); Parent && Parent != FRoot && Parent->Owner() == FRoot) return Parent;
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
    // Scans the root's whole list at every level, because ownership is flat and nesting comes from
    // Enclosing alone. Siblings therefore keep their order in that list.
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
      if (P->Kind == TPropKind::Object) {
        const TPublishedClass* Sub = PublishedClasses().Find(P->ObjectClass);
        // A nested object gets no block: its properties continue at the same indent under a dotted
        // path, so prefix "Font." and name "Height" give "Font.Height". A null object or an
        // unregistered class writes nothing.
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
        // Without a default there is nothing to compare with, so the value is written even when it
        // is zero.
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
        Out.assign(1, '{');
        const std::string Pad(static_cast<size_t>(Indent + 1) * 2, ' ');
        for (size_t I = 0; I < Bytes.size(); ++I) {
          // True at index 0 as well, so the digits start on the line below the brace. 40 bytes
          // make two lines, of 32 and 8 bytes.
          if (I % 32 == 0) {
            Out += '\n';
            Out += Pad;
          }
          Out += Hex(Bytes[I]);
        }
        Out += '\n';
        Out.append(static_cast<size_t>(Indent) * 2, ' ');
        Out += '}';
        return true;
      }
      case TPropKind::Event: {
        std::any Handler = P.GetEvent(O);
        if (!Handler.has_value()) return false;
        // A handler carries no name, so each published method of the root's class is bound to the
        // root and compared with it. The type test comes first, so SameEvent sees only methods of
        // the property's own event type.
        for (const TPublishedMethod* M : FRootClass->Methods()) {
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
        // References are written as a bare name, so the target must have one and be the root or
        // owned by it.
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
    // Null when no identifier has the value; with duplicates the first in the list wins.
    auto NameOf = [&](long long Value) -> const TIdent* {
      for (const TIdent& I : P.Names)
        if (I.Value == Value) return &I;
      return nullptr;
    };
    switch (P.Kind) {
      case TPropKind::Boolean: return V ? "True" : "False";
      // Shares the string quoting, so a character with code 13 becomes #13.
      case TPropKind::Char: return QuoteString(String(1, static_cast<char16_t>(V)));
      case TPropKind::Enum: {
        const TIdent* I = NameOf(V);
        if (!I) throw EWriteError(Path + u": " + IntToStr(V) + u" has no name");
        return ToUtf8(I->Name);
      }
      case TPropKind::Set: {
        std::string Out = "[";
        // Goes from the lowest bit up, so names come out in ordinal order: V = 5 lists elements 0
        // and 2, and V = 0 gives "[]".
        for (int Bit = 0; Bit < 63; ++Bit) {
          if (!(V & (1LL << Bit))) continue;
          const TIdent* I = NameOf(Bit);
          if (!I) throw EWriteError(Path + u": element " + IntToStr(Bit) + u" has no name");
          if (Out.size() > 1) Out += ", ";
          Out += ToUtf8(I->Name);
        }
        return Out + "]";
      }
      default: {
        // An integer may have named values too; one without a name falls back to decimal digits.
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

std::string WriteComponentDefinition(TComponent* Root) { return TWriter(Root).Write(); }
