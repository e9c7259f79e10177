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

class NoAddressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NoAddressTest, IsRefused) { EXPECT_FALSE(parseAddress(GetParam())); }

INSTANTIATE_TEST_SUITE_P(All, NoAddressTest,
                         ::testing::Values("", "film.avi", "/film.avi", "ftp://h/f", "file:///f",
                                           "http://", "http://h/f\r\nX: y", "http://h/\x01",
                                           "http://h\n/f", "http://h h/f", "http://h:99999/f",
                                           "javascript:alert(1)", "gopher://h/f", "http://[::1/f"));

}  // namespace
}  // namespace playerx::transfers
