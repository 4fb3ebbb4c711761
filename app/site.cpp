/*
 * Holds an optional override of the built-in site address: UseSiteAddress checks and stores it,
 * SiteAddress prefers it. Set it before the main window is built, whose definition copies the
 * host.
 */
#include "app/site.h"

#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

namespace {

// Empty until start-up or a test chooses a site other than the built one.
std::optional<String>& ChosenSite() {
  static std::optional<String> Chosen;
  return Chosen;
}

}  // namespace

const String& SiteAddress() {
  const std::optional<String>& Chosen = ChosenSite();
  return Chosen ? *Chosen : BuiltSiteAddress();
}

void UseSiteAddress(const String& Address) {
  if (!IsSiteAddress(ToUtf8(Address)))
    throw std::invalid_argument("not a site address (scheme and host, a port allowed, no path): '" + ToUtf8(Address) +
                                "'");
  ChosenSite() = Address;
}

bool IsSiteAddress(std::string_view Text) {
  static const std::regex Rule{std::string(SiteAddressPattern())};
  // The match must cover the whole text, so a trailing slash fails.
  return std::regex_match(Text.begin(), Text.end(), Rule);
}

String SiteHost(const String& Address) {
  const std::size_t Start = Address.find(u"://");
  String Host = Start == String::npos ? Address : Address.substr(Start + 3);
  // Searched only after the scheme is cut, whose colon would match when no port follows; host:8080
  // becomes host.
  const std::size_t Port = Host.rfind(u':');
  if (Port != String::npos) Host.erase(Port);
  return Host;
}
