// The test copy's choice: TORVANE_TEST_SITE_ADDRESS when it is set, held to
// the same rule as the build setting; the built site when it is not.
#include <cstdlib>

#include "app/site.h"
#include "app/site_choice.h"

std::string ChooseSiteAddress() {
  const char* Value = std::getenv("TORVANE_TEST_SITE_ADDRESS");
  if (Value == nullptr) return {};
  if (!IsSiteAddress(Value))
    return std::string(
               "TORVANE_TEST_SITE_ADDRESS must be a scheme and a host, a port allowed, without a path or a "
               "trailing slash, such as http://127.0.0.1:40123; got '") +
           Value + "'";
  UseSiteAddress(FromUtf8(Value));
  return {};
}
