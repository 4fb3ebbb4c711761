/*
 * Copies objects by asking the target first and then the source, and keeps components in ownership
 * trees. Free notifications link components in pairs, across trees too. Destruction marks the
 * subtree, tells the linked components, frees the children and last leaves the owner, so that both
 * ends of each link are undone.
 */
#include "platform/base/components.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

// Uses the dynamic type: a backend::TItem gives "TItem".
String TObject::ClassName() const {
  const char* Mangled = typeid(*this).name();
  int Status = 0;
  char* Demangled = abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status);
  std::string Name = Status == 0 && Demangled ? Demangled : Mangled;
  std::free(Demangled);
  if (auto Colon = Name.rfind("::"); Colon != std::string::npos) Name = Name.substr(Colon + 2);
  return FromUtf8(Name);
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
  } else {
    AssignError(nullptr);
  }
}

// Reached when neither class overrides its half of the copy; Dest raises the error so that the
// message names it as the target.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  String SourceName = Source ? Source->ClassName() : u"nil";
  throw EConvertError(u"Cannot assign a " + SourceName + u" to a " + ClassName() + u".");
}

namespace {
thread_local bool NextComponentLoads = false;
}

TComponent::TCreatingForLoad::TCreatingForLoad() { NextComponentLoads = true; }
TComponent::TCreatingForLoad::~TCreatingForLoad() { NextComponentLoads = false; }

TComponent::TComponent(TComponent* AOwner) {
  if (NextComponentLoads) {
    // Cleared here, before derived constructor bodies run, so components they create are not
    // marked.
    NextComponentLoads = false;
    FComponentState.Include(csLoading);
  }
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    // Popped before the call, so the loop ends even if the listener changes this list.
    FFreeNotifies.pop_back();
    Other->RemoveNotification(this);
    Other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free(TComponent* Component) {
  if (!Component) return;
  // Marked before delete so that derived destructors already see csDestroying.
  Component->Destroying();
  delete Component;
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* Child : FComponents) Child->Destroying();
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Child = FComponents.back();
    // Detaching first clears FOwner, so the child's destructor does not call back into this list.
    RemoveComponent(Child);
    Free(Child);
  }
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* Child : FComponents)
    if (Child->FName == AName) return Child;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It == FComponents.end()) return;
  Notification(AComponent, opRemove);
  // Searched again because a listener may have changed the list, which would invalidate the
  // iterator.
  It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    // Makes the link mutual. For A and B, A lists B, B lists A, and the call back to A finds B
    // listed and stops.
    AComponent->FreeNotification(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  if (AComponent) AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (It != FFreeNotifies.end()) FFreeNotifies.erase(It);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveNotification(AComponent);
  // Owned components hear of every insertion and removal their owner sees;
  // the bound is read again since a listener may free components.
  int I = static_cast<int>(FComponents.size()) - 1;
  while (I >= 0) {
    FComponents[I]->Notification(AComponent, Operation);
    --I;
    if (I >= static_cast<int>(FComponents.size())) I = static_cast<int>(FComponents.size()) - 1;
  }
}

void TComponent::BeginLoading() {
  FComponentState.Include(csLoading);
  FComponentState.Include(csReading);
}

void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
  FComponentState.Exclude(csReading);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* Child : FComponents) Child->SetDesigning(Value, true);
}
