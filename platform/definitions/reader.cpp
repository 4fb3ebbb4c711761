/*
 * Turns the parsed tree of a definition into live components. ReadComponentDefinition parses the
 * text and checks the root's class, then a TReader walks the tree depth first: a child is created,
 * named, parented and given its properties before its own children are read. A property path is
 * looked up in the class registry and its value converted by the kind of the property found.
 * References between components wait in a list until the whole tree exists. What was created and
 * which fields were assigned is recorded, so that Undo can take it back.
 */
#include "platform/definitions/reader.h"

#include <climits>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/definitions/parser.h"
#include "platform/definitions/published.h"

namespace {

const TIdent* FindIdent(TIdentTable Names, std::u16string_view Name) {
  for (const TIdent& I : Names)
    if (SameName(I.Name, Name)) return &I;
  return nullptr;
}

// Runs a step that may raise the platform's own errors, which then name the
// line and what was being read.
template <typename F>
auto ReadStep(int Line, const String& What, F Step) -> decltype(Step()) {
  try {
    return Step();
  } catch (const EReadError&) {
    // An EReadError already names its line; without this clause an error raised inside Apply would
    // get a line and path put in front a second time.
    throw;
  } catch (const Exception& E) {
    Fail(Line, What + u": " + E.Message());
  }
}

class TReader {
 public:
  TReader(TComponent* Root, const TPublishedClass& RootClass, const TResourceResolver& Resolver)
      : FRoot(Root), FRootClass(RootClass), FResolver(Resolver) {}

  void Read(const TObjectNode& Node) {
    const bool WasLoading = FRoot->ComponentState().Contains(csLoading);
    FRoot->BeginLoading();
    // Components the root already owns count too: a child may not reuse their names, and
    // references in the text can reach them.
    for (int I = 0; I < FRoot->ComponentCount(); ++I) Remember(FRoot->Components(I));
    try {
      if (!Node.Name.empty()) FRoot->SetName(Node.Name);
      ReadProperties(FRoot, FRootClass, Node);
      for (const TObjectNode& Child : Node.Children) ReadChild(Child, FRoot);
      ResolveFixups();
    } catch (...) {
      Undo(WasLoading);
      throw;
    }
    // Outside the try block, because an exception from a Loaded must not make Undo free the
    // components read.
    FinishLoading();
  }

 private:
  // A component reference still to be set, with the object it is set on, which may be a
  // sub-object. Found is filled by the first pass of ResolveFixups and used by the second.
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
    if (!Node.Name.empty() && FindOwned(Node.Name))
      Fail(Node.Line, u"a component named " + Quoted(Node.Name) + u" already exists");
    const bool IsControl = Class->InheritsFrom(u"TControl");
    auto* Parent = dynamic_cast<TWinControl*>(Enclosing);
    if (IsControl && !Parent)
      Fail(Node.Line, Node.Name + u": a " + Class->Name() + u" must be placed in a windowed control");

    TComponent* Component = ReadStep(Node.Line, Class->Name(), [&] {
      // The guard covers the constructor, during which BeginLoading cannot yet be called on the
      // component.
      TComponent::TCreatingForLoad Loading;
      return Class->Create(FRoot);
    });
    // Recorded before the steps below that can fail, so that Undo frees this component too. A
    // component thus stands before its children in the list.
    FCreated.push_back(Component);
    Component->BeginLoading();
    Component->SetName(Node.Name);
    Remember(Component);
    if (!Node.Name.empty()) {
      if (const TPublishedField* Field = FRootClass.FindField(Node.Name)) {
        if (!Field->Assign(FRoot, Component))
          Fail(Node.Line, u"field " + Node.Name + u" of " + FRootClass.Name() + u" cannot hold a " + Class->Name());
        // Only after a successful Assign, so Undo clears no field that this read did not set.
        FAssigned.push_back(Field);
      }
    }
    if (auto* Control = dynamic_cast<TControl*>(Component); Control && Parent)
      ReadStep(Node.Line, Node.Name, [&] { Control->SetParent(Parent); });
    ReadProperties(Component, *Class, Node);
    for (const TObjectNode& Child : Node.Children) ReadChild(Child, Component);
  }

  void ReadProperties(TComponent* Component, const TPublishedClass& Class, const TObjectNode& Node) {
    for (const TPropertyNode& Prop : Node.Properties) ReadProperty(Component, Class, Prop);
  }

  // Follows the path one name at a time. For Font.Color, Parts holds 2 names: at I = 0 Font is
  // found in the component's class and, being an Object, moves Target to the font and TargetClass
  // to the class that ObjectClass names; at I = 1 Color is found there and the loop stops, with
  // Info and Target belonging together.
  void ReadProperty(TComponent* Component, const TPublishedClass& Class, const TPropertyNode& Prop) {
    TObject* Target = Component;
    const TPublishedClass* TargetClass = &Class;
    const TPropInfo* Info = nullptr;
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
    ReadStep(Prop.Line, Prop.Path, [&] { Apply(Target, *Info, Prop); });
  }

  // Hands the value to the setter for the property's kind. Expect, NotAValue and Fail must not
  // return, since the lines after them use what they have just checked.
  void Apply(TObject* Target, const TPropInfo& Info, const TPropertyNode& Prop) {
    const TValue& V = Prop.Value;
    const String& Path = Prop.Path;
    auto Expect = [&](const char16_t* What) { Fail(Prop.Line, Path + u": " + What + u" expected"); };
    auto NotAValue = [&](const String& Name) {
      Fail(Prop.Line, Path + u": " + Quoted(Name) + u" is not a value of " + Info.Name);
    };
    switch (Info.Kind) {
      case TPropKind::Integer: {
        long long N = V.Number;
        // A property with names takes a plain number as well; without names, an identifier ends in
        // the error below. Named values pass the same range check as numbers.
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
        // The value is one UTF-16 code unit, so a character that needs a surrogate pair has size 2
        // and is refused, as is an empty string.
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
        // Elements with values 0 and 3 give 1 | 8 = 9; an empty set gives 0, and a repeated
        // element changes nothing. Element values must stay below 32, as OrdinalAs narrows the
        // mask of a set to 32 bits.
        long long Bits = 0;
        for (const String& Item : V.Items) {
          const TIdent* I = FindIdent(Info.Names, Item);
          if (!I) Fail(Prop.Line, Path + u": " + Quoted(Item) + u" is not an element of " + Info.Name);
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
          if (FResolver) Bytes = FResolver(ToUtf8(V.Text));
          if (Bytes.empty()) Fail(Prop.Line, Path + u": resource " + Quoted(V.Text) + u" not found");
          Info.SetData(Target, Bytes);
          if (Info.SetDenseData) {
            std::span<const std::uint8_t> Dense = FResolver(std::string(DoubleResolutionPrefix) + ToUtf8(V.Text));
            if (!Dense.empty()) Info.SetDenseData(Target, 2, Dense);
          }
        } else {
          Expect(u"binary data {...} or resource('name')");
        }
        return;
      case TPropKind::Event: {
        if (V.Type != TValue::TType::Identifier) Expect(u"a method name");
        const TPublishedMethod* Method = FRootClass.FindMethod(V.Text);
        if (!Method) Fail(Prop.Line, Path + u": method " + Quoted(V.Text) + u" not found in " + FRootClass.Name());
        // The types must be identical: the setter made by EventProperty takes the closure out with
        // std::any_cast, which throws std::bad_any_cast for another type.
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
    // Both bounds are allowed: with Min 0 and Max 32767, 32767 is set and 32768 raises. The test
    // comes before SetOrd, where a cast to a narrower type could lose high bits.
    if (N < Info.Min || N > Info.Max)
      Fail(Prop.Line, Prop.Path + u": " + IntToStr(N) + u" is out of range (" + IntToStr(Info.Min) + u" to " +
                          IntToStr(Info.Max) + u")");
    Info.SetOrd(Target, N);
  }

  // Names are compared as SameName does, ASCII letters in either case.
  static String NameKey(std::u16string_view Name) {
    String Key(Name);
    for (char16_t& C : Key)
      if (C >= u'A' && C <= u'Z') C = static_cast<char16_t>(C + 32);
    return Key;
  }

  // The root's components by name, kept as they are created, so that a
  // definition of many components is read in time that grows with their
  // number, not with its square. The first of a name wins, as a search from
  // the front would find it.
  void Remember(TComponent* Component) {
    if (!Component->Name().empty()) FNames.emplace(NameKey(Component->Name()), Component);
  }

  TComponent* FindOwned(std::u16string_view Name) const {
    const auto It = FNames.find(NameKey(Name));
    return It == FNames.end() ? nullptr : It->second;
  }

  // Every reference is checked before any is set, so a failure leaves none
  // pointing at a component about to be freed.
  void ResolveFixups() {
    for (TFixup& F : FFixups) {
      const String& Name = F.Node->Value.Text;
      // The root is not entered in FNames by this class and is tried first, so its own name means
      // the root itself.
      F.Found = SameName(Name, FRoot->Name()) ? FRoot : FindOwned(Name);
      if (!F.Found) Fail(F.Node->Line, F.Node->Path + u": component " + Quoted(Name) + u" not found");
    }
    for (const TFixup& F : FFixups) {
      ReadStep(F.Node->Line, F.Node->Path, [&] {
        if (!F.Info->SetComponent(F.Target, F.Found))
          Fail(F.Node->Line, F.Node->Path + u": " + F.Found->Name() + u" is not a " + F.Info->ComponentClass);
      });
    }
  }

  // Clears the fields before freeing, so that none is left holding a freed component, and frees
  // from the back of the list, children before the component that encloses them.
  void Undo(bool WasLoading) {
    for (const TPublishedField* Field : FAssigned) Field->Clear(FRoot);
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
    std::exception_ptr First;
    for (TComponent* C : All) {
      try {
        C->Loaded();
      } catch (...) {
        // Only the first exception is kept. The loop goes on so that the remaining components
        // still get their Loaded; the sizing and layout below are then skipped.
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
  std::unordered_map<String, TComponent*> FNames;
};

}  // namespace

void ReadComponentDefinition(TComponent* Root, std::string_view Text, const TResourceResolver& Resolver) {
  // Parsing and both class checks come before the reader, so an error in them leaves Root
  // untouched. Node owns the tree that the fix-ups point into and must live until Read returns.
  TObjectNode Node = ParseDefinition(Text);
  const TPublishedClass* Class = PublishedClasses().Find(Node.ClassName);
  if (!Class) Fail(Node.Line, u"unknown class " + Quoted(Node.ClassName));
  if (!SameName(Class->Name(), Root->ClassName()))
    Fail(Node.Line, u"the definition is of a " + Class->Name() + u", not of a " + Root->ClassName());
  // A reader serves one read: its lists are not emptied after a successful one, and leftover
  // fix-ups would be applied again.
  TReader(Root, *Class, Resolver).Read(Node);
}
