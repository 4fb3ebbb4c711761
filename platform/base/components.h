// The component model: objects, persistent objects that copy each other with
// Assign, and components that own and free each other and tell each other
// when one is going away.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/events.h"
#include "platform/base/exceptions.h"
#include "platform/base/strings.h"
#include "platform/base/types.h"

class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as written in the source, without namespace.
  String ClassName() const;
};

class TPersistent : public TObject {
 public:
  // Copies Source into this object. The default asks Source to do it
  // (AssignTo); a pair that cannot raises EConvertError.
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(TPersistent* Source);
};

enum class TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;
constexpr auto csLoading = TComponentStateItem::csLoading;
constexpr auto csReading = TComponentStateItem::csReading;
constexpr auto csWriting = TComponentStateItem::csWriting;
constexpr auto csDestroying = TComponentStateItem::csDestroying;
constexpr auto csDesigning = TComponentStateItem::csDesigning;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Frees a component: it counts as being destroyed (csDestroying) before any
  // destructor runs, as the owned components do. Null is allowed.
  static void Free(TComponent* Component);

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  TComponentState ComponentState() const { return FComponentState; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(Index); }
  TComponent* FindComponent(const String& AName) const;

  // Asks to be told (Notification with opRemove) when AComponent is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Loading state, set by whoever reads the component from a definition.
  void BeginLoading();
  // While one of these lives, the next component constructed is loading from
  // its constructor on, as a reader's components are: what the constructor
  // would size or lay out waits for Loaded instead of being worked out for
  // defaults the definition is about to replace. Only that one component is
  // marked, not the ones its constructor creates in turn.
  class TCreatingForLoad {
   public:
    TCreatingForLoad();
    ~TCreatingForLoad();
    TCreatingForLoad(const TCreatingForLoad&) = delete;
    TCreatingForLoad& operator=(const TCreatingForLoad&) = delete;
  };
  virtual void Loaded();
  void SetDesigning(bool Value, bool SetChildren = true);

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Marks this component and everything it owns as being destroyed.
  void Destroying();
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  String FName;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};

// Frees a component through TComponent::Free when the pointer goes.
struct TComponentDeleter {
  void operator()(TComponent* Component) const { TComponent::Free(Component); }
};
template <typename T>
using TComponentPtr = std::unique_ptr<T, TComponentDeleter>;
