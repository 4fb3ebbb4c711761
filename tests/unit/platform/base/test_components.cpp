// Components: ownership, free notification, loading state, closures, Assign.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/components.h"

namespace {

// Checks component lifetime, closures, Assign and the string helpers against small recording
// classes. Each TLogged adds its tag to the vector that Log points at when it is destroyed, and
// keeps the notifications it hears in Heard. Log is shared by the whole file and may be null,
// which turns the recording off. A test that sets it has to clear it before its own vector goes
// out of scope.
std::vector<String>* Log = nullptr;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* AOwner, String Tag) : TComponent(AOwner), FTag(std::move(Tag)) {}
  ~TLogged() override {
    // The derived destructor body runs before the TComponent destructor, so this sees csDestroying
    // only if the flag was set before destruction reached the base class.
    if (Log) Log->push_back(FTag + (ComponentState().Contains(csDestroying) ? u":destroying" : u":plain"));
  }
  std::vector<std::pair<TComponent*, TOperation>> Heard;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    Heard.emplace_back(AComponent, Operation);
  }

 private:
  String FTag;
};

class TCounter : public TObject {
 public:
  void Bump(TObject*) { ++Count; }
  // Adds ten where Bump adds one, so the total tells which methods ran.
  void Other(TObject*) { Count += 10; }
  int Count = 0;
};

class TAlpha : public TPersistent {};
class TBeta : public TPersistent {};

}  // namespace

TEST(Components, OwnerFreesWhatItOwnsAndEachCountsAsDestroyingFirst) {
  std::vector<String> Seen;
  Log = &Seen;
  auto* Owner = new TLogged(nullptr, u"owner");
  new TLogged(Owner, u"a");
  new TLogged(Owner, u"b");
  EXPECT_EQ(Owner->ComponentCount(), 2);
  TComponent::Free(Owner);
  // Seen is local to this test, so a TLogged destroyed later must not write through Log.
  Log = nullptr;
  // The owner's own destructor body runs first, then it frees the last-owned first.
  EXPECT_EQ(Seen, (std::vector<String>{u"owner:destroying", u"b:destroying", u"a:destroying"}));
}

TEST(Components, FreeNotificationTellsTheOtherSideAndCanBeCancelled) {
  TLogged Owner(nullptr, u"owner");
  auto* Watcher = new TLogged(nullptr, u"watcher");
  auto* Watched = new TLogged(nullptr, u"watched");
  Watcher->FreeNotification(Watched);
  TComponent::Free(Watched);
  ASSERT_EQ(Watcher->Heard.size(), 1u);
  // Watched is already destroyed here; only the pointer value is compared, and it must not be
  // dereferenced.
  EXPECT_EQ(Watcher->Heard[0].first, Watched);
  EXPECT_EQ(Watcher->Heard[0].second, opRemove);

  auto* Other = new TLogged(nullptr, u"other");
  Watcher->FreeNotification(Other);
  Watcher->RemoveFreeNotification(Other);
  TComponent::Free(Other);
  EXPECT_EQ(Watcher->Heard.size(), 1u);
  TComponent::Free(Watcher);
}

TEST(Components, OwnedComponentsHearOfEachOthersRemoval) {
  TLogged Owner(nullptr, u"owner");
  auto* A = new TLogged(&Owner, u"a");
  auto* B = new TLogged(&Owner, u"b");
  // Drops anything heard while the components were being added, so what follows comes from freeing
  // B.
  A->Heard.clear();
  TComponent::Free(B);
  ASSERT_FALSE(A->Heard.empty());
  EXPECT_EQ(A->Heard.back().first, B);
  EXPECT_EQ(A->Heard.back().second, opRemove);
  EXPECT_EQ(Owner.ComponentCount(), 1);
}

TEST(Components, LoadingStateEndsWithLoaded) {
  TComponent C(nullptr);
  C.BeginLoading();
  EXPECT_TRUE(C.ComponentState().Contains(csLoading));
  C.Loaded();
  EXPECT_FALSE(C.ComponentState().Contains(csLoading));
}

TEST(Components, ClosuresCompareByObjectAndMethod) {
  TCounter X, Y;
  TNotifyEvent A(&X, &TCounter::Bump);
  EXPECT_EQ(A, TNotifyEvent(&X, &TCounter::Bump));
  EXPECT_NE(A, TNotifyEvent(&Y, &TCounter::Bump));
  EXPECT_NE(A, TNotifyEvent(&X, &TCounter::Other));
  EXPECT_FALSE(TNotifyEvent());
  A(nullptr);
  TNotifyEvent(&X, &TCounter::Other)(nullptr);
  // One Bump through A and one Other through the temporary closure: 1 + 10 = 11.
  EXPECT_EQ(X.Count, 11);
}

TEST(Components, AssignBetweenUnrelatedClassesRaisesConvertError) {
  TAlpha A;
  TBeta B;
  // Caught by hand because the message is checked too; it names the source class first, then the
  // target.
  try {
    A.Assign(&B);
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Cannot assign a TBeta to a TAlpha.");
  }
  EXPECT_THROW(A.Assign(nullptr), EConvertError);
}

TEST(Strings, TrimRemovesControlCharactersAndSpacesOnlyAtTheEnds) {
  EXPECT_EQ(Trim(u" \t\r\n red shoes \x01"), u"red shoes");
  EXPECT_EQ(Trim(u"\x1f \x0b"), u"");
  EXPECT_EQ(Trim(u"红色 鞋"), u"红色 鞋");
}

TEST(Strings, Utf8RoundTripKeepsSurrogatePairs) {
  // The emoji lies beyond U+FFFF, so it takes two UTF-16 units, which must be joined into one
  // four-byte UTF-8 sequence.
  String Text = u"a红\U0001F600&#=";
  EXPECT_EQ(FromUtf8(ToUtf8(Text)), Text);
  EXPECT_EQ(ToUtf8(u"查询"), "\xE6\x9F\xA5\xE8\xAF\xA2");
}
