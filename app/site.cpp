#include "app/site.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

bool IsAsciiDigit(char C) { return C >= '0' && C <= '9'; }

bool IsAsciiLetterOrDigit(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || IsAsciiDigit(C); }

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
  // SiteAddressPattern written out. Compiled from the pattern at run time,
  // the rule brought a regular expression engine into the program, a tenth
  // of its code, and the C++ library's locales with it, to check one address
  // once; the unit tests hold the two to the same answers.
  std::string_view Rest;
  if (Text.starts_with("https://"))
    Rest = Text.substr(8);
  else if (Text.starts_with("http://"))
    Rest = Text.substr(7);
  else
    return false;
  const std::size_t Colon = Rest.find(':');
  const std::string_view Host = Rest.substr(0, Colon);
  if (Host.empty() || !IsAsciiLetterOrDigit(Host.front()) || !IsAsciiLetterOrDigit(Host.back())) return false;
  if (!std::all_of(Host.begin(), Host.end(), [](char C) { return IsAsciiLetterOrDigit(C) || C == '.' || C == '-'; }))
    return false;
  if (Colon == std::string_view::npos) return true;
  const std::string_view Port = Rest.substr(Colon + 1);
  return !Port.empty() && std::all_of(Port.begin(), Port.end(), IsAsciiDigit);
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
