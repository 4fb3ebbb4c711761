// The kit's graphic building blocks: TFsDrawable, something that paints itself
// into a rectangle and tells its listeners when its look changes, and
// TFsPicture, a picture with the transparency settings it pushes into its
// graphic before a stretched draw.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/base/colors.h"
#include "platform/base/components.h"
#include "platform/base/events.h"
#include "platform/graphics/pictures.h"

// Abstract drawable, shared by controls as their background. A concrete one
// supplies Width, Height, Empty, the two stretch flags and Draw, and calls
// NotifyChangeListeners whenever its look changes.
class TFsDrawable : public TComponent {
 public:
  explicit TFsDrawable(TComponent* AOwner);
  ~TFsDrawable() override;

  // Listeners are kept in the order they were added, each closure at most
  // once. Adding to a drawable that is being destroyed raises Exception.
  void AddOnChangeListener(TNotifyEvent Listener);
  void RemoveOnChangeListener(TNotifyEvent Listener);

  // Nested pairs notify once, at the outermost EndUpdate, changed or not.
  void BeginUpdate();
  void EndUpdate();

  // Draws at natural size, centred in Rect, in each direction that is not
  // safe to stretch; a drawable larger than Rect overhangs it unclipped.
  void DrawCenter(TCanvas* ACanvas, const TRect& Rect);

  // Natural size in pixels, -1 in the base class.
  virtual int Height() const;
  virtual int Width() const;
  // Nothing to paint; true in the base class.
  virtual bool Empty() const;
  virtual bool HorzSafeStretch() const;
  virtual bool VertSafeStretch() const;
  // Paints into Rect. The base class has no look and raises EAbstractError.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect);

 protected:
  // Calls the listeners, the one added last first. The bound is read again
  // after every call, so a listener may add or remove listeners (itself too).
  void NotifyChangeListeners();

 private:
  int FUpdateCount = 0;
  std::vector<TNotifyEvent> FOnChangeListeners;
};

// A picture together with the transparency settings a form stores for it.
// Every change is reported through OnChange with the TFsPicture as sender.
//
// Published, in stream order: Picture, TransparentColor (always stored),
// Transparent (stored when true).
class TFsPicture : public TPersistent {
 public:
  TFsPicture();
  ~TFsPicture() override;
  TFsPicture(const TFsPicture&) = delete;
  TFsPicture& operator=(const TFsPicture&) = delete;

  // From nil (clears the graphic), a graphic (copied) or another TFsPicture;
  // anything else raises EConvertError and changes nothing.
  void Assign(TPersistent* Source) override;

  // Stretched into Rect, after pushing the transparency settings into the graphic.
  void Draw(TCanvas* ACanvas, const TRect& Rect);
  // At natural size, the graphic as it stands.
  void Draw(TCanvas* ACanvas, int X, int Y);

  TPicture* Picture() const { return FPicture.get(); }
  // Copies the graphic of Value into the held picture (never replaces it).
  void SetPicture(TPicture* Value);
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The graphic's size, 0 without one.
  int Width() const { return FPicture->Width(); }
  int Height() const { return FPicture->Height(); }

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void PictureChanged(TObject* Sender);
  void DoChange();
  void ApplyTransparency();

  std::unique_ptr<TPicture> FPicture;
  bool FTransparent = false;
  TColor FTransparentColor = clPurple;
};
