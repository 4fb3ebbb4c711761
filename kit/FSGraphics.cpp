#include "kit/FSGraphics.h"

#include <algorithm>

// TFsDrawable

TFsDrawable::TFsDrawable(TComponent* AOwner) : TComponent(AOwner) {}

// The list goes first, so nobody hears of the drawable on its way out; users
// that asked for free notification are told by the component base.
TFsDrawable::~TFsDrawable() { FOnChangeListeners.clear(); }

void TFsDrawable::AddOnChangeListener(TNotifyEvent Listener) {
  if (ComponentState().Contains(csDestroying)) throw Exception(u"Referring destroying component.");
  if (std::find(FOnChangeListeners.begin(), FOnChangeListeners.end(), Listener) != FOnChangeListeners.end()) return;
  FOnChangeListeners.push_back(Listener);
}

void TFsDrawable::RemoveOnChangeListener(TNotifyEvent Listener) {
  auto It = std::find(FOnChangeListeners.begin(), FOnChangeListeners.end(), Listener);
  if (It != FOnChangeListeners.end()) FOnChangeListeners.erase(It);
}

void TFsDrawable::NotifyChangeListeners() {
  if (FUpdateCount != 0) return;
  int I = static_cast<int>(FOnChangeListeners.size()) - 1;
  while (I >= 0) {
    // A copy: the call may change the list under the entry.
    TNotifyEvent Listener = FOnChangeListeners[I];
    Listener(this);
    --I;
    const int Last = static_cast<int>(FOnChangeListeners.size()) - 1;
    if (I > Last) I = Last;
  }
}

void TFsDrawable::BeginUpdate() { ++FUpdateCount; }

void TFsDrawable::EndUpdate() {
  --FUpdateCount;
  if (FUpdateCount == 0) NotifyChangeListeners();
}

void TFsDrawable::DrawCenter(TCanvas* ACanvas, const TRect& Rect) {
  TRect D;
  if (VertSafeStretch()) {
    D.Top = Rect.Top;
    D.Bottom = Rect.Bottom;
  } else {
    D.Top = Rect.Top + (Rect.Bottom - Rect.Top - Height()) / 2;
    D.Bottom = D.Top + Height();
  }
  if (HorzSafeStretch()) {
    D.Left = Rect.Left;
    D.Right = Rect.Right;
  } else {
    D.Left = Rect.Left + (Rect.Right - Rect.Left - Width()) / 2;
    D.Right = D.Left + Width();
  }
  Draw(ACanvas, D);
}

int TFsDrawable::Height() const { return -1; }
int TFsDrawable::Width() const { return -1; }
bool TFsDrawable::Empty() const { return true; }
bool TFsDrawable::HorzSafeStretch() const { return false; }
bool TFsDrawable::VertSafeStretch() const { return false; }

void TFsDrawable::Draw(TCanvas*, const TRect&) { AbstractError(); }

// TFsPicture

TFsPicture::TFsPicture() : FPicture(std::make_unique<TPicture>()) {
  FPicture->SetOnChange(TNotifyEvent(this, &TFsPicture::PictureChanged));
}

TFsPicture::~TFsPicture() = default;

void TFsPicture::PictureChanged(TObject*) {
  if (TGraphic* Graphic = FPicture->Graphic()) {
    FTransparent = Graphic->Transparent();
    // Only a bitmap has a colour of its own; other formats keep ours.
    if (auto* Bitmap = dynamic_cast<TBitmap*>(Graphic)) FTransparentColor = Bitmap->TransparentColor();
  }
  DoChange();
}

void TFsPicture::DoChange() {
  if (OnChange) OnChange(this);
}

// Writing into the graphic can report a change, which runs PictureChanged
// between the two steps; the colour pushed is the one that run left.
void TFsPicture::ApplyTransparency() {
  if (TGraphic* Graphic = FPicture->Graphic()) Graphic->SetTransparent(FTransparent);
  if (auto* Bitmap = dynamic_cast<TBitmap*>(FPicture->Graphic())) Bitmap->SetTransparentColor(FTransparentColor);
}

void TFsPicture::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  TGraphic* Graphic = FPicture->Graphic();
  if (!Graphic) return;
  Graphic->SetTransparent(Value);
  DoChange();
}

void TFsPicture::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  auto* Bitmap = dynamic_cast<TBitmap*>(FPicture->Graphic());
  if (!Bitmap) return;
  Bitmap->SetTransparentColor(Value);
  DoChange();
}

void TFsPicture::SetPicture(TPicture* Value) {
  if (Value != FPicture.get()) FPicture->Assign(Value);
}

void TFsPicture::Assign(TPersistent* Source) {
  if (!Source) {
    FPicture->SetGraphic(nullptr);
    return;
  }
  if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
    FPicture->SetGraphic(Graphic);
    return;
  }
  TPersistent::Assign(Source);
}

void TFsPicture::AssignTo(TPersistent* Dest) {
  ApplyTransparency();
  if (auto* Picture = dynamic_cast<TPicture*>(Dest)) {
    Picture->Assign(FPicture.get());
    return;
  }
  if (auto* Other = dynamic_cast<TFsPicture*>(Dest)) {
    // Straight into the fields: nothing is pushed into Other's graphic and
    // Other hears of the change once, when its picture takes the copy.
    Other->FTransparent = FTransparent;
    Other->FTransparentColor = FTransparentColor;
    Other->FPicture->Assign(FPicture.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TFsPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!FPicture->Graphic()) return;
  ApplyTransparency();
  if (TGraphic* Graphic = FPicture->Graphic()) ACanvas->StretchDraw(Rect, Graphic);
}

void TFsPicture::Draw(TCanvas* ACanvas, int X, int Y) {
  if (TGraphic* Graphic = FPicture->Graphic()) ACanvas->Draw(X, Y, Graphic);
}
