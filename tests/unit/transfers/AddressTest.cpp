#include <gtest/gtest.h>

#include "playerx/transfers/Address.h"

namespace playerx::transfers {
namespace {

TEST(AddressTest, TheRememberedFormHoldsNeitherCredentialsNorFragment) {
  const auto address = parseAddress("https://anna:secret@media.example/a/film.avi?token=1#t=5");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->remembered, "https://media.example/a/film.avi?token=1");
  EXPECT_EQ(address->place, "https://media.example/a/film.avi");
  EXPECT_EQ(address->fetched, "https://anna:secret@media.example/a/film.avi?token=1#t=5");
}

TEST(AddressTest, ThePortIsPartOfThePlaceUnlessItIsTheUsualOne) {
  EXPECT_EQ(parseAddress("http://h:8080/f")->place, "http://h:8080/f");
  EXPECT_EQ(parseAddress("http://h:80/f")->place, "http://h/f");
  EXPECT_EQ(parseAddress("https://h:443/f")->place, "https://h/f");
}

TEST(AddressTest, BlanksAndBytesBeyondAsciiAreEscapedBehindTheHost) {
  EXPECT_EQ(parseAddress("http://h/a b/\xC3\xA4.avi?q= \xC3\xA4")->fetched,
            "http://h/a%20b/%C3%A4.avi?q=%20%C3%A4");
}

TEST(AddressTest, AnAddressWithoutPathHasOne) {
  EXPECT_EQ(parseAddress("http://h")->place, "http://h/");
  EXPECT_EQ(parseAddress("http://h?x=1")->place, "http://h/");
}

TEST(AddressTest, TheHostStandsWithoutPortOrCredentials) {
  EXPECT_EQ(hostOf("http://films.test/a.avi"), "films.test");
  EXPECT_EQ(hostOf("https://anna:word@films.test:8443/a.avi?b#c"), "films.test");
  EXPECT_EQ(hostOf("http://[::1]:80/a.avi"), "[::1]");
  for (const char* text : {"", "http://[x/a.avi", "http://"}) EXPECT_EQ(hostOf(text), text);
}

TEST(AddressTest, CredentialsAreNoticed) {
  EXPECT_TRUE(parseAddress("http://anna@h/a")->hasCredentials);
  EXPECT_TRUE(parseAddress("http://:word@h/a")->hasCredentials);
  EXPECT_FALSE(parseAddress("http://h/anna@b")->hasCredentials);
}

TEST(AddressTest, PortsRunFrom1To65535) {
  for (const char* address : {"http://h:0/", "http://h:65536/a", "http://h:99999", "http://h:x/",
                              "http://h:99999999999999/", "http://[::1]:0/", "http://h:-1/"}) {
    EXPECT_EQ(faultOf(address), AddressFault::kBadPort) << address;
  }
  for (const char* address : {"http://h/", "http://h:1/", "http://h:65535/a:0", "http://h:/",
                              "http://[::1]/", "http://[::1]:80/", "http://h?a:0"}) {
    EXPECT_EQ(faultOf(address), AddressFault::kNone) << address;
  }
}

TEST(AddressTest, BlanksOrControlCharactersAreAFaultOfWebAddressesOnly) {
  for (const char* address : {"http://h/a b", "HTTP://h/a\tb", "https://h/a\x7F"}) {
    EXPECT_EQ(faultOf(address), AddressFault::kUnescaped) << address;
  }
  for (const char* address : {"", "http", "ftp://h/a b", "http:///a.avi", "http://[x/"}) {
    EXPECT_EQ(faultOf(address), AddressFault::kNotWeb) << address;
  }
  for (const char* address : {"http://h/a%20b", "HTTPS://h:443/a"}) {
    EXPECT_EQ(faultOf(address), AddressFault::kNone) << address;
  }
}

class NoAddressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NoAddressTest, IsRefused) { EXPECT_FALSE(parseAddress(GetParam())); }

INSTANTIATE_TEST_SUITE_P(All, NoAddressTest,
                         ::testing::Values("", "film.avi", "/film.avi", "ftp://h/f", "file:///f",
                                           "http://", "http:///f", "http://h:0/f",
                                           "http://h/f\r\nX: y", "http://h/\x01", "http://h\n/f",
                                           "http://h h/f", "http://h:99999/f",
                                           "javascript:alert(1)", "gopher://h/f", "http://[::1/f"));

TEST(SplitCredentialsTest, UserAndPasswordAreTakenOutWithoutEscapes) {
  const SplitAddress split = splitCredentials("http://anna:p%40ss:w@host:81/a.avi?x=1@2");
  EXPECT_EQ(split.address, "http://host:81/a.avi?x=1@2");
  EXPECT_EQ(split.username, "anna");
  EXPECT_EQ(split.password, "p@ss:w");
}

TEST(SplitCredentialsTest, OneOfTheTwoMayBeMissing) {
  EXPECT_EQ(splitCredentials("http://anna@host/").username, "anna");
  EXPECT_EQ(splitCredentials("http://anna@host/").password, "");
  EXPECT_EQ(splitCredentials("http://:word@host/").password, "word");
  EXPECT_EQ(splitCredentials("http://@host/").address, "http://host/");
}

TEST(SplitCredentialsTest, AnAddressWithoutThemStaysAsItIs) {
  for (const char* url :
       {"http://host/a@b.avi", "host", "", "a@b", "http://host?a@b", "/a:b@c.tix"}) {
    EXPECT_EQ(splitCredentials(url).address, url);
    EXPECT_EQ(splitCredentials(url).username, "");
  }
}

TEST(SplitCredentialsTest, ABadAddressLosesThemToo) {
  EXPECT_EQ(splitCredentials("ftp://a:b@host:99999/x").address, "ftp://host:99999/x");
  EXPECT_EQ(splitCredentials("http://a:b@").address, "http://");
}

TEST(WithoutCredentialsTest, WhatCannotBeReadIsShownFromItsLastAtSign) {
  for (const char* text :
       {"anna:word@host/a.avi", "//anna:word@host/a.avi", "http:/anna:word@host/a.avi",
        "http:\\\\anna:word@host/a.avi", "http://anna:wo/rd@host/a.avi"}) {
    EXPECT_EQ(withoutCredentials(text), "...@host/a.avi") << text;
  }
}

TEST(WithoutCredentialsTest, WhatIsNoPortMayBeAPassword) {
  EXPECT_EQ(withoutCredentials("http://anna:word"), "http://anna:...");
  EXPECT_EQ(withoutCredentials("http://anna:word%40host/a.avi"), "http://anna:...");
}

TEST(WithoutCredentialsTest, AnAddressLosesNothingElse) {
  EXPECT_EQ(withoutCredentials("http://host:8080/a.avi"), "http://host:8080/a.avi");
  EXPECT_EQ(withoutCredentials("http://anna:word@host/a@b.avi"), "http://host/a@b.avi");
  EXPECT_EQ(withoutCredentials("no address"), "no address");
}

}  // namespace
}  // namespace playerx::transfers
