// The maker's web site (scheme and host, no path), a build setting: the query
// page is built on it and the footer link opens it.
#pragma once

#include "platform/base/strings.h"

const String& SiteAddress();
