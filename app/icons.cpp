#include "app/icons.h"

#include "app/resources.h"
#include "platform/graphics/pictures.h"

std::vector<TPixelBuffer> ProgramIcons() {
  std::vector<TPixelBuffer> Icons;
  // The window's own icons, up to 128 pixels: a task switcher's 64-pixel
  // icon on a screen at a scale of 2. Larger views (software centres, a
  // desktop's application grid) take the installed theme icon, which goes up
  // to 256; a 256-pixel window icon would be held twice in memory (by the
  // form and by the toolkit) for no view that uses it.
  for (const char* Name :
       {"icons/torvane-128.png", "icons/torvane-96.png", "icons/torvane-72.png", "icons/torvane-64.png",
        "icons/torvane-48.png", "icons/torvane-32.png", "icons/torvane-24.png", "icons/torvane-16.png"}) {
    std::span<const std::uint8_t> Data = FindResource(Name);
    if (Data.empty()) continue;
    TPicture Picture;
    Picture.LoadFromMemory(Data);
    Icons.push_back(Picture.Graphic()->Image());
  }
  return Icons;
}
