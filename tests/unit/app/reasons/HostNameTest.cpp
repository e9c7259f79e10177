#include <gtest/gtest.h>

#include "playerx/app/reasons/HostName.h"

namespace playerx {
namespace {

TEST(HostNameTest, IsThatOfTheAddress) {
  EXPECT_EQ(hostOf("http://films.test/a.avi"), "films.test");
  EXPECT_EQ(hostOf("https://anna:word@films.test:8443/a.avi?b#c"), "films.test");
  EXPECT_EQ(hostOf("http://[::1]:80/a.avi"), "[::1]");
}

TEST(HostNameTest, ATextThatIsNoAddressStandsForItself) {
  for (const char* text : {"", "http://[x/a.avi", "http://"}) EXPECT_EQ(hostOf(text), text);
}

}  // namespace
}  // namespace playerx
