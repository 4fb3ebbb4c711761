/*
 * Builds and searches the tables that describe classes by name. The modifiers of a property each
 * return an altered copy, so they can be chained before Publish stores the result. Lookups walk
 * from a class up its base pointers, so a name in a derived class hides the same name above it.
 * Results point into the tables themselves, so a class should be fully published before pointers
 * to its entries are kept.
 */
#include "platform/definitions/registry.h"

// TPropInfo

TPropInfo TPropInfo::WithDefault(long long Value) const {
  TPropInfo P = *this;
  P.Default = Value;
  return P;
}

TPropInfo TPropInfo::StoredWhen(std::function<bool(TObject*)> Condition) const {
  TPropInfo P = *this;
  P.Stored = std::move(Condition);
  return P;
}

// Wipes what WithDefault and StoredWhen set earlier in a chain; either one called after it takes
// effect again.
TPropInfo TPropInfo::Always() const {
  TPropInfo P = *this;
  P.Default.reset();
  P.AlwaysStored = true;
  P.Stored = nullptr;
  return P;
}

TPropInfo TPropInfo::InRange(long long Low, long long High) const {
  TPropInfo P = *this;
  P.Min = Low;
  P.Max = High;
  return P;
}

bool TPropInfo::Writable() const {
  // What counts is the getter for the property's kind, because writing a definition reads the
  // value from the object; a setter alone is not enough.
  switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Char:
    case TPropKind::Enum:
    case TPropKind::Set: return static_cast<bool>(GetOrd);
    case TPropKind::String: return static_cast<bool>(GetStr);
    case TPropKind::Object: return static_cast<bool>(GetObject);
    case TPropKind::Data: return static_cast<bool>(GetData);
    case TPropKind::Event: return static_cast<bool>(GetEvent);
    case TPropKind::Component: return static_cast<bool>(GetComponent);
  }
  return false;
}

// TPublishedClass

TPublishedClass::TPublishedClass(String Name, const TPublishedClass* Base, TFactory Factory)
    : FName(std::move(Name)), FBase(Base), FFactory(std::move(Factory)) {}

bool TPublishedClass::InheritsFrom(std::u16string_view ClassName) const {
  for (const TPublishedClass* C = this; C; C = C->FBase)
    if (SameName(C->FName, ClassName)) return true;
  return false;
}

TPublishedClass& TPublishedClass::Publish(TPropInfo Property) {
  // Only this class's own list is searched: repeating a name from a base class is allowed and
  // replaces that property.
  for (TPropInfo& Own : FProperties)
    if (SameName(Own.Name, Property.Name)) throw EInvalidOperation(u"Property " + Property.Name + u" published twice");
  // Growing the vector may move its elements, which invalidates pointers that FindProperty or
  // Properties gave out before.
  FProperties.push_back(std::move(Property));
  return *this;
}

TPublishedClass& TPublishedClass::Publish(std::vector<TPropInfo> Properties) {
  for (TPropInfo& P : Properties) Publish(std::move(P));
  return *this;
}

const TPropInfo* TPublishedClass::FindProperty(std::u16string_view PropName) const {
  for (const TPublishedClass* C = this; C; C = C->FBase)
    for (const TPropInfo& P : C->FProperties)
      if (SameName(P.Name, PropName)) return &P;
  return nullptr;
}

const TPublishedMethod* TPublishedClass::FindMethod(std::u16string_view MethodName) const {
  for (const TPublishedClass* C = this; C; C = C->FBase)
    for (const TPublishedMethod& M : C->FMethods)
      if (SameName(M.Name, MethodName)) return &M;
  return nullptr;
}

const TPublishedField* TPublishedClass::FindField(std::u16string_view FieldName) const {
  for (const TPublishedClass* C = this; C; C = C->FBase)
    for (const TPublishedField& F : C->FFields)
      if (SameName(F.Name, FieldName)) return &F;
  return nullptr;
}

// Starts from the base's list and overwrites in place. With Left, Top, Color in the base and Top,
// Text here, the result is Left, this class's Top, Color, Text.
std::vector<const TPropInfo*> TPublishedClass::Properties() const {
  std::vector<const TPropInfo*> List = FBase ? FBase->Properties() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& Own : FProperties) {
    bool Replaced = false;
    for (const TPropInfo*& Inherited : List) {
      if (SameName(Inherited->Name, Own.Name)) {
        Inherited = &Own;
        Replaced = true;
        break;
      }
    }
    if (!Replaced) List.push_back(&Own);
  }
  return List;
}

// Names are not merged: a method published again in a derived class appears twice, the derived one
// first, which is the one FindMethod returns.
std::vector<const TPublishedMethod*> TPublishedClass::Methods() const {
  std::vector<const TPublishedMethod*> List;
  for (const TPublishedClass* C = this; C; C = C->FBase)
    for (const TPublishedMethod& M : C->FMethods) List.push_back(&M);
  return List;
}

// TClassRegistry

TPublishedClass& TClassRegistry::Add(String Name, std::u16string_view BaseName, TPublishedClass::TFactory Factory) {
  if (Find(Name)) throw EInvalidOperation(u"Class " + Name + u" is already registered");
  const TPublishedClass* Base = nullptr;
  if (!BaseName.empty()) {
    Base = Find(BaseName);
    if (!Base) throw EInvalidOperation(u"Class " + Name + u" names an unregistered base class");
  }
  // Each class is held by its own pointer, so its address stays the same as FClasses grows; base
  // pointers and the reference returned here depend on that.
  FClasses.push_back(std::make_unique<TPublishedClass>(std::move(Name), Base, std::move(Factory)));
  return *FClasses.back();
}

const TPublishedClass* TClassRegistry::Find(std::u16string_view Name) const {
  for (const auto& C : FClasses)
    if (SameName(C->Name(), Name)) return C.get();
  return nullptr;
}
