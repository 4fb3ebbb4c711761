// The registry of published classes that form definitions are read and written
// through: per class a factory, a base class and its published properties in
// stream order; for a form class also the methods that events bind to by name
// and the fields that receive the components read.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "platform/base/components.h"
#include "platform/forms/forms.h"

// One name of an enumeration, a set element or a named number (colour,
// cursor, charset).
struct TIdent {
  std::u16string_view Name;
  long long Value;
};
using TIdentTable = std::span<const TIdent>;

enum class TPropKind {
  Integer,    // a number, or one of Names when the property has them
  Boolean,    // True or False
  Char,       // one UTF-16 code unit, written as a one-character string
  Enum,       // one of Names
  Set,        // [names], kept as a bit mask (bit n = element of value n)
  String,     // a quoted string
  Object,     // a sub-object whose own properties are reached by dotted names
  Data,       // binary data: {hex} or resource('name')
  Event,      // the name of a published method of the root
  Component,  // the name of a component owned by the root
};

// A published property. The object handed to the accessors is the one the
// property was found on (a component or a sub-object); each accessor checks
// its class.
struct TPropInfo {
  String Name;
  TPropKind Kind = TPropKind::Integer;

  // Integer, Boolean, Char, Enum and Set: the value as a number.
  std::function<long long(TObject*)> GetOrd;
  std::function<void(TObject*, long long)> SetOrd;
  long long Min = INT32_MIN;
  long long Max = INT32_MAX;
  TIdentTable Names;

  std::function<String(TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;

  // Object: the sub-object and the registered class that publishes its properties.
  std::function<TPersistent*(TObject*)> GetObject;
  String ObjectClass;

  std::function<std::vector<std::uint8_t>(TObject*)> GetData;
  std::function<void(TObject*, std::span<const std::uint8_t>)> SetData;
  // Data that has denser drawings of itself (a picture): takes one drawn at
  // Scale times the resolution, after SetData. Only read, never written.
  std::function<void(TObject*, double Scale, std::span<const std::uint8_t>)> SetDenseData;

  // Event: the closure type, and the closure held in a std::any (empty when
  // unassigned).
  std::type_index EventType = typeid(void);
  String EventTypeName;
  std::function<std::any(TObject*)> GetEvent;
  std::function<void(TObject*, const std::any&)> SetEvent;
  std::function<bool(const std::any&, const std::any&)> SameEvent;

  // Component: SetComponent answers false when the component is of a class the
  // property does not take.
  std::function<TComponent*(TObject*)> GetComponent;
  std::function<bool(TObject*, TComponent*)> SetComponent;
  String ComponentClass;

  // Writing. An ordinal property is stored when it differs from Default, or
  // always when it has none; a string or data when not empty, unless
  // AlwaysStored; a sub-object by its own properties. Stored, when set, must
  // also say yes. A property without a getter is read and never written.
  std::optional<long long> Default;
  bool AlwaysStored = false;
  std::function<bool(TObject*)> Stored;

  TPropInfo WithDefault(long long Value) const;
  TPropInfo StoredWhen(std::function<bool(TObject*)> Condition) const;
  TPropInfo Always() const;
  TPropInfo InRange(long long Low, long long High) const;
  bool Writable() const;
};

// The object as T, or EInvalidOperation when a registration mixed classes up.
template <typename T>
T* PublishedAs(TObject* Object) {
  if (auto* Typed = dynamic_cast<T*>(Object)) return Typed;
  throw EInvalidOperation(u"A published property was used on an object of another class");
}

// The property templates below take a getter and a setter as T's member
// functions (&T::Left, &T::SetLeft), or as anything callable with a T* (and
// the value) where reading or writing does more than forward to a member.
// A getter may be nullptr where a property is read and never written.

// What an ordinal setter takes its value as: the parameter type of a member
// function, or the number as read for anything else.
template <typename S>
struct TOrdinalSetterValue {
  using Type = long long;
};
template <typename C, typename A>
struct TOrdinalSetterValue<void (C::*)(A)> {
  using Type = std::remove_cvref_t<A>;
};

// An ordinal value as the number a definition holds, and back: a number or
// an enumeration as itself, a set (TSet) as its bit mask.
template <typename V>
long long OrdinalOf(const V& Value) {
  if constexpr (requires { Value.Bits(); })
    return static_cast<long long>(Value.Bits());
  else
    return static_cast<long long>(Value);
}
template <typename V>
V OrdinalAs(long long Number) {
  if constexpr (requires { V::FromBits(std::uint32_t{}); })
    return V::FromBits(static_cast<std::uint32_t>(Number));
  else
    return static_cast<V>(Number);
}

template <typename T, typename G, typename S>
TPropInfo OrdinalProperty(TPropKind Kind, String Name, G Get, S Set) {
  TPropInfo P;
  P.Name = std::move(Name);
  P.Kind = Kind;
  if constexpr (!std::is_same_v<G, std::nullptr_t>)
    P.GetOrd = [Get](TObject* O) { return OrdinalOf(std::invoke(Get, PublishedAs<T>(O))); };
  P.SetOrd = [Set](TObject* O, long long V) {
    std::invoke(Set, PublishedAs<T>(O), OrdinalAs<typename TOrdinalSetterValue<S>::Type>(V));
  };
  return P;
}

template <typename T, typename G, typename S>
TPropInfo IntegerProperty(String Name, G Get, S Set, TIdentTable Names = {}) {
  TPropInfo P = OrdinalProperty<T>(TPropKind::Integer, std::move(Name), Get, Set);
  P.Names = Names;
  return P;
}

template <typename T, typename G, typename S>
TPropInfo BooleanProperty(String Name, G Get, S Set) {
  return OrdinalProperty<T>(TPropKind::Boolean, std::move(Name), Get,
                            [Set](T* O, long long V) { std::invoke(Set, O, V != 0); });
}

template <typename T, typename G, typename S>
TPropInfo CharProperty(String Name, G Get, S Set) {
  TPropInfo P = OrdinalProperty<T>(TPropKind::Char, std::move(Name), Get,
                                   [Set](T* O, long long V) { std::invoke(Set, O, static_cast<char16_t>(V)); });
  P.Min = 0;
  P.Max = 0xFFFF;
  return P;
}

template <typename T, typename G, typename S>
TPropInfo EnumProperty(String Name, TIdentTable Names, G Get, S Set) {
  TPropInfo P = OrdinalProperty<T>(TPropKind::Enum, std::move(Name), Get, Set);
  P.Names = Names;
  return P;
}

template <typename T, typename G, typename S>
TPropInfo SetProperty(String Name, TIdentTable Names, G Get, S Set) {
  TPropInfo P = OrdinalProperty<T>(TPropKind::Set, std::move(Name), Get, Set);
  P.Names = Names;
  return P;
}

template <typename T, typename G, typename S>
TPropInfo StringProperty(String Name, G Get, S Set) {
  TPropInfo P;
  P.Name = std::move(Name);
  P.Kind = TPropKind::String;
  P.GetStr = [Get](TObject* O) { return String(std::invoke(Get, PublishedAs<T>(O))); };
  P.SetStr = [Set](TObject* O, const String& V) { std::invoke(Set, PublishedAs<T>(O), V); };
  return P;
}

template <typename T, typename G>
TPropInfo ObjectProperty(String Name, String Class, G Get) {
  TPropInfo P;
  P.Name = std::move(Name);
  P.Kind = TPropKind::Object;
  P.ObjectClass = std::move(Class);
  P.GetObject = [Get](TObject* O) -> TPersistent* { return std::invoke(Get, PublishedAs<T>(O)); };
  return P;
}

template <typename T, typename G, typename S>
TPropInfo DataProperty(String Name, G Get, S Set) {
  TPropInfo P;
  P.Name = std::move(Name);
  P.Kind = TPropKind::Data;
  if constexpr (!std::is_same_v<G, std::nullptr_t>)
    P.GetData = [Get](TObject* O) { return std::invoke(Get, PublishedAs<T>(O)); };
  P.SetData = [Set](TObject* O, std::span<const std::uint8_t> V) { std::invoke(Set, PublishedAs<T>(O), V); };
  return P;
}

template <typename T, typename Ev, typename G, typename S>
TPropInfo EventProperty(String Name, String TypeName, G Get, S Set) {
  TPropInfo P;
  P.Name = std::move(Name);
  P.Kind = TPropKind::Event;
  P.EventType = typeid(Ev);
  P.EventTypeName = std::move(TypeName);
  P.GetEvent = [Get](TObject* O) {
    Ev Value = std::invoke(Get, PublishedAs<T>(O));
    return Value ? std::any(Value) : std::any();
  };
  P.SetEvent = [Set](TObject* O, const std::any& V) { std::invoke(Set, PublishedAs<T>(O), std::any_cast<Ev>(V)); };
  P.SameEvent = [](const std::any& A, const std::any& B) {
    const Ev* L = std::any_cast<Ev>(&A);
    const Ev* R = std::any_cast<Ev>(&B);
    return L && R && *L == *R;
  };
  return P;
}

// An event held in a field of T (T::OnClick).
template <typename T, typename Ev>
TPropInfo EventProperty(String Name, String TypeName, Ev T::*Field) {
  return EventProperty<T, Ev>(std::move(Name), std::move(TypeName), Field, [Field](T* O, Ev V) { O->*Field = V; });
}

template <typename T, typename C, typename G, typename S>
TPropInfo ComponentProperty(String Name, String Class, G Get, S Set) {
  TPropInfo P;
  P.Name = std::move(Name);
  P.Kind = TPropKind::Component;
  P.ComponentClass = std::move(Class);
  P.GetComponent = [Get](TObject* O) -> TComponent* { return std::invoke(Get, PublishedAs<T>(O)); };
  P.SetComponent = [Set](TObject* O, TComponent* V) {
    C* Typed = dynamic_cast<C*>(V);
    if (V && !Typed) return false;
    std::invoke(Set, PublishedAs<T>(O), Typed);
    return true;
  };
  return P;
}

// A method of a form class that events can be bound to by name.
struct TPublishedMethod {
  String Name;
  std::type_index Type = typeid(void);
  // The closure calling the method on Root.
  std::function<std::any(TObject* Root)> Bind;
};

// A field of a form class that receives the component of the same name.
struct TPublishedField {
  String Name;
  // Stores the component; false when it is of a class the field cannot hold.
  std::function<bool(TObject* Root, TComponent* Component)> Assign;
  std::function<void(TObject* Root)> Clear;
};

class TPublishedClass {
 public:
  using TFactory = std::function<TComponent*(TComponent* Owner)>;
  TPublishedClass(String Name, const TPublishedClass* Base, TFactory Factory);

  const String& Name() const { return FName; }
  const TPublishedClass* Base() const { return FBase; }
  bool InheritsFrom(std::u16string_view ClassName) const;

  // Creates a component of the class; only classes the reader may create as
  // children have a factory.
  bool CanCreate() const { return static_cast<bool>(FFactory); }
  TComponent* Create(TComponent* Owner) const { return FFactory(Owner); }

  // Adds a property after those published so far. A property of the same name
  // as one of a base class replaces it in its place in the stream order.
  TPublishedClass& Publish(TPropInfo Property);
  TPublishedClass& Publish(std::vector<TPropInfo> Properties);

  template <typename C, typename... Args>
  TPublishedClass& Method(String Name, void (C::*Member)(Args...)) {
    using Ev = TMethod<void(Args...)>;
    FMethods.push_back(
        {std::move(Name), typeid(Ev), [Member](TObject* Root) { return std::any(Ev(PublishedAs<C>(Root), Member)); }});
    return *this;
  }

  template <typename C, typename F>
  TPublishedClass& Field(String Name, F* C::*Member) {
    static_assert(std::is_base_of_v<TComponent, F>, "a published field holds a component");
    FFields.push_back({std::move(Name),
                       [Member](TObject* Root, TComponent* Component) {
                         F* Typed = dynamic_cast<F*>(Component);
                         if (!Typed) return false;
                         PublishedAs<C>(Root)->*Member = Typed;
                         return true;
                       },
                       [Member](TObject* Root) { PublishedAs<C>(Root)->*Member = nullptr; }});
    return *this;
  }

  // Looked up by name, case-insensitively, here and then in the base classes.
  const TPropInfo* FindProperty(std::u16string_view PropName) const;
  const TPublishedMethod* FindMethod(std::u16string_view MethodName) const;
  const TPublishedField* FindField(std::u16string_view FieldName) const;
  // Every published property, base classes' first, in stream order.
  std::vector<const TPropInfo*> Properties() const;
  // Every published method, this class's first.
  std::vector<const TPublishedMethod*> Methods() const;

 private:
  String FName;
  const TPublishedClass* FBase;
  TFactory FFactory;
  std::vector<TPropInfo> FProperties;
  std::vector<TPublishedMethod> FMethods;
  std::vector<TPublishedField> FFields;
};

class TClassRegistry {
 public:
  // Registers a class under Name (its C++ class name, as ClassName() gives it)
  // with a registered base class. Components get a factory, except forms,
  // which are only ever the root of a definition. A name can be registered once.
  template <typename T>
  TPublishedClass& Register(String Name, std::u16string_view BaseName) {
    TPublishedClass::TFactory Factory;
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_base_of_v<TCustomForm, T> &&
                  std::is_constructible_v<T, TComponent*>)
      Factory = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
    return Add(std::move(Name), BaseName, std::move(Factory));
  }

  const TPublishedClass* Find(std::u16string_view Name) const;

 private:
  TPublishedClass& Add(String Name, std::u16string_view BaseName, TPublishedClass::TFactory Factory);
  std::vector<std::unique_ptr<TPublishedClass>> FClasses;
};
