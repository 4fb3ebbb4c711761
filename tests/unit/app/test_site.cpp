// The site address rule (the build setting's, applied at run time too), the
// host the footer link shows, and choosing a site for the run.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/site.h"

// The accepted rows run from the shortest host, one letter, to an IPv4 address with a port. Each
// refused row breaks one thing, such as a trailing slash, a colon with no digits after it or a
// hyphen at the edge of the host.
TEST(SiteAddress, TheRuleAcceptsSchemeHostAndPortOnly) {
  struct Case {
    const char* Text;
    bool Accepted;
  };
  const Case Cases[] = {
      {"https://torvane.example", true},
      {"http://127.0.0.1:38517", true},
      {"https://www.example.com:8443", true},
      {"http://localhost", true},
      {"https://a", true},
      {"http://x-y.z9", true},
      {"", false},
      {"torvane.example", false},
      {"//torvane.example", false},
      {"ftp://torvane.example", false},
      {"https://", false},
      {"https://torvane.example/", false},
      {"https://torvane.example/path", false},
      {"https://torvane.example?q=1", false},
      {"https://torvane.example#top", false},
      {"https://torvane.example:", false},
      {"https://torvane.example:80x", false},
      {"https://user@torvane.example", false},
      {"https://-torvane.example", false},
      {"https://torvane.example-", false},
      {"https://torvane example", false},
      {"https://torvane.example\n", false},
      {" https://torvane.example", false},
  };
  // The text is quoted in the message so that an empty string, a leading space or a trailing
  // newline can be seen in a failure.
  for (const Case& C : Cases) EXPECT_EQ(IsSiteAddress(C.Text), C.Accepted) << '"' << C.Text << '"';
}

TEST(SiteAddress, HostLeavesOutSchemeAndPort) {
  struct Case {
    String Address;
    String Host;
  };
  const Case Cases[] = {
      {u"https://torvane.example", u"torvane.example"},
      {u"http://127.0.0.1:38517", u"127.0.0.1"},
      {u"https://www.example.com:8443", u"www.example.com"},
      {u"http://localhost", u"localhost"},
  };
  for (const Case& C : Cases) EXPECT_EQ(SiteHost(C.Address), C.Host) << ToUtf8(C.Address);
}

TEST(SiteAddress, ChoosingAnAddressThatBreaksTheRuleKeepsTheSite) {
  // The chosen site is state of the whole process. This check stops the test if something earlier
  // in the run has already chosen one, since the last comparison would then prove nothing.
  ASSERT_EQ(SiteAddress(), BuiltSiteAddress()) << "no site chosen yet";
  EXPECT_THROW(UseSiteAddress(u"https://torvane.example/ranking"), std::invalid_argument);
  // An empty address is refused like any other bad one; it is no request to return to the built
  // site.
  EXPECT_THROW(UseSiteAddress(u""), std::invalid_argument);
  EXPECT_EQ(SiteAddress(), BuiltSiteAddress());
}
