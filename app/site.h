// The maker's web site: a scheme and a host, a port allowed, no path. The
// query page is built on it; the footer link shows its host and opens it.
#pragma once

#include <string_view>

#include "platform/base/strings.h"

// The site this run uses: the address the program was built with, unless
// start-up chose another (see app/site_choice.h).
const String& SiteAddress();

// The address the program was built with (the TORVANE_SITE_ADDRESS setting).
const String& BuiltSiteAddress();

// Makes Address the site for the rest of the run. Throws std::invalid_argument
// when Address is no site address, so that nothing builds a page address or a
// form definition on it.
void UseSiteAddress(const String& Address);

// Whether Text is a site address by the rule the build setting is checked
// with: http or https, "://", a host of letters, digits, dots and hyphens that
// starts and ends with a letter or digit, an optional ":port", nothing after.
bool IsSiteAddress(std::string_view Text);

// The build's rule for a site address, as the regular expression CMake
// checks the TORVANE_SITE_ADDRESS setting with; IsSiteAddress holds a
// run-time address to the same rule.
std::string_view SiteAddressPattern();

// The host of a site address: without the scheme and the port.
String SiteHost(const String& Address);
