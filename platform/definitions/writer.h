// Writing live components as a form definition, the text the reader reads back.
#pragma once

#include <string>

#include "platform/base/components.h"
#include "platform/definitions/errors.h"

// Root and the components it owns as a definition (UTF-8), each property
// written only when it is stored: when it differs from its default, or
// always for a property without one.
std::string WriteComponentDefinition(TComponent* Root);
