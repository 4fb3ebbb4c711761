// The site address rule (the build setting's, applied at run time too), the
// host the footer link shows, and choosing a site for the run.
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/site.h"

// The program applies the rule as code of its own; the build setting is
// checked with the pattern, which std::regex reads here as CMake does.
TEST(SiteAddress, TheRuleAcceptsSchemeHostAndPortOnly) {
  struct Case {
    // A view carries its own length, so a case can hold a zero byte in the middle. The last one is
    // 29 characters: 23 of a valid address, the zero and "/path". Without the explicit length it
    // would end at the zero and repeat the first, accepted case.
    std::string_view Text;
    bool Accepted;
  };
  const Case Cases[] = {
      {"https://torvane.example", true},
      {"http://127.0.0.1:38517", true},
      {"https://www.example.com:8443", true},
      {"http://localhost", true},
      {"https://a", true},
      {"http://x-y.z9", true},
      {"https://a..b", true},
      {"", false},
      {"torvane.example", false},
      {"//torvane.example", false},
      {"ftp://torvane.example", false},
      {"HTTP://torvane.example", false},
      {"https://", false},
      {"https://:8443", false},
      {"https://torvane.example/", false},
      {"https://torvane.example/path", false},
      {"https://torvane.example?q=1", false},
      {"https://torvane.example#top", false},
      {"https://torvane.example:", false},
      {"https://torvane.example:80x", false},
      {"https://torvane.example:80:81", false},
      {"https://user@torvane.example", false},
      {"https://-torvane.example", false},
      {"https://torvane.example-", false},
      {"https://torvane example", false},
      {"https://torvane.example\n", false},
      {" https://torvane.example", false},
      {"https://caf\u00e9.example", false},
      {"https://\u00e9", false},
      {"https://\u6dd8\u5b9d.example", false},
      {std::string_view("https://torvane.example\0/path", 29), false},
  };
  // Built once for all cases; a pattern that std::regex cannot parse throws here, before any case
  // runs.
  const std::regex Pattern{std::string(SiteAddressPattern())};
  for (const Case& C : Cases) {
    // The copy keeps all characters, an embedded zero included, and gives regex_match the
    // std::string it needs.
    const std::string Text(C.Text);
    EXPECT_EQ(IsSiteAddress(C.Text), C.Accepted) << '"' << Text << '"';
    // regex_match must consume the whole text, so a valid start with "/path" after it is no match.
    // Both checks share one expected value, which holds code and pattern to the same answer.
    EXPECT_EQ(std::regex_match(Text, Pattern), C.Accepted) << "the pattern, \"" << Text << '"';
  }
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
  // The chosen site outlasts a single call, so the test first makes sure it starts from the built
  // one.
  ASSERT_EQ(SiteAddress(), BuiltSiteAddress()) << "no site chosen yet";
  EXPECT_THROW(UseSiteAddress(u"https://torvane.example/ranking"), std::invalid_argument);
  EXPECT_THROW(UseSiteAddress(u""), std::invalid_argument);
  // Catches a setter that stores the address before it checks it: that one would still throw twice
  // above.
  EXPECT_EQ(SiteAddress(), BuiltSiteAddress());
}
