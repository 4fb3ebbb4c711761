// Reading form definitions into live components: creating the components a
// definition names, setting their published properties and binding their events.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/base/components.h"
#include "platform/definitions/errors.h"

// The bytes of a built-in file by name, or an empty span when there is none.
using TResourceResolver = std::function<std::span<const std::uint8_t>(std::string_view Name)>;

// Where a resolver keeps a picture drawn at higher resolutions: a picture
// read from resource('name') also takes resource('1.5x/name') and the others
// here, each that there is, and shows the one that fits the scale of the
// surface it is drawn on (TGraphic::SetDenseDrawing).
struct TDenseFolder {
  double Scale;
  std::string_view Prefix;
};
inline constexpr TDenseFolder DenseDrawingFolders[] = {
    {1.25, "1.25x/"}, {1.5, "1.5x/"}, {1.75, "1.75x/"}, {2.0, "2x/"}};

// Reads Text into Root, which must be of the registered class the outermost
// object names. Root and every child are loading (csLoading) from before
// their first property (a child from its constructor) until the whole text
// is read; children are created in text order, owned by Root, parented to
// the enclosing windowed control, assigned to Root's published field of their
// name, and their events bound to Root's published methods. Then Loaded runs
// on Root and on each child in text order, automatic sizing deferred by
// loading is applied, and each windowed control read lays out its children
// once.
//
// On an error in the text nothing read survives: the children are freed, the
// fields cleared, Root's loading state undone (without running its Loaded),
// and EReadError raised naming the line. An exception from a Loaded is passed
// on once every Loaded has run; the components read then stay with Root.
void ReadComponentDefinition(TComponent* Root, std::string_view Text, const TResourceResolver& Resolver = {});
