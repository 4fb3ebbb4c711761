#include "app/icons.h"

#include "app/resources.h"
#include "platform/graphics/pictures.h"

std::vector<TPixelBuffer> ProgramIcons() {
  std::vector<TPixelBuffer> Icons;
  // Every size the asset tool draws; the window manager picks the one that
  // fits, the large ones on a scaled screen or in a task switcher.
  for (const char* Name : {"icons/torvane-256.png", "icons/torvane-128.png", "icons/torvane-96.png",
                           "icons/torvane-72.png", "icons/torvane-64.png",
                           "icons/torvane-48.png", "icons/torvane-32.png", "icons/torvane-24.png",
                           "icons/torvane-16.png"}) {
    std::span<const std::uint8_t> Data = FindResource(Name);
    if (Data.empty()) continue;
    TPicture Picture;
    Picture.LoadFromMemory(Data);
    Icons.push_back(Picture.Graphic()->Image());
  }
  return Icons;
}
