// Ownership of a drawing context made over a GTK draw's cairo_t for the
// length of one paint.
#pragma once

#include <memory>

#include "platform/cairo/context.h"

namespace gtk {

struct TContextRelease {
  void operator()(HDC DC) const { draw::FreeContext(DC); }
};
using TContextHolder = std::unique_ptr<TDrawContext, TContextRelease>;

}  // namespace gtk
