// Form definitions: the text from which a form (or any registered component)
// builds its components, sets their published properties and binds their
// events, and the writer that produces such a text from live components.
//
//   object FmMain: TFmMain
//     Caption = 'Main'
//     Font.Height = -12
//     object imgTop: TImage
//       Align = alTop
//       Picture.Data = resource('bar.png')
//       OnClick = imgTopClick
//     end
//   end
//
// Values: integers ($ for hex), 'strings' ('' is a quote; #13 a code unit,
// joined to quoted parts), identifiers (True, alTop, clPurple), sets
// ([akLeft, akTop]), binary data ({hex}, over several lines if need be) and
// resource('name'). // starts a comment. One property per line.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/components.h"

// A definition that cannot be read; the message names the line and the
// property or class at fault.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// Components that cannot be written as a definition.
class EWriteError : public Exception {
 public:
  using Exception::Exception;
};

// The bytes of a built-in file by name, or an empty span when there is none.
using TResourceResolver = std::function<std::span<const std::uint8_t>(std::string_view Name)>;

// Reads Text into Root, which must be of the registered class the outermost
// object names. Root and every child are loading (csLoading) from before
// their first property until the whole text is read; children are created
// in text order, owned by Root, parented to the enclosing windowed control,
// assigned to Root's published field of their name, and their events bound to
// Root's published methods. Then Loaded runs on Root and on each child in
// text order, automatic sizing deferred by loading is applied, and each
// windowed control read lays out its children once.
//
// On an error in the text nothing read survives: the children are freed, the
// fields cleared, Root's loading state undone (without running its Loaded),
// and EReadError raised naming the line. An exception from a Loaded is passed
// on once every Loaded has run; the components read then stay with Root.
void ReadComponentDefinition(TComponent* Root, std::string_view Text, const TResourceResolver& Resolver = {});

// Root and the components it owns as a definition (UTF-8), each property
// written only when it is stored: when it differs from its default, or
// always for a property without one.
std::string WriteComponentDefinition(TComponent* Root);
