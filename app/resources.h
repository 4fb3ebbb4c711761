// The files built into the program (pictures, icons), found by their path
// below assets/, e.g. "bar.png" or "icons/torvane-16.png". Nothing is read
// from disk at run time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The bytes of the named file, or an empty span when no file has that name.
std::span<const std::uint8_t> FindResource(std::string_view Name);

// Every name FindResource knows, in sorted order.
std::vector<std::string_view> ResourceNames();
