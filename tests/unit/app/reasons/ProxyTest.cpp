#include <gtest/gtest.h>

#include <cstdlib>

#include "playerx/app/reasons/Proxy.h"
#include "playerx/app/reasons/TransferReason.h"

namespace playerx::reasons {
namespace {

class ProxyTest : public testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }

  static void clear() {
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      unsetenv(name);
    }
  }
};

TEST_F(ProxyTest, TheProxyOfTheSchemeIsNamed) {
  setenv("http_proxy", "http://plain.test:3128/", 1);
  setenv("HTTPS_PROXY", "secure.test:8080", 1);
  EXPECT_EQ(proxyOf("http://h/a.avi"), "plain.test:3128");
  EXPECT_EQ(proxyOf("https://h/a.avi"), "secure.test:8080");
  unsetenv("http_proxy");
  setenv("all_proxy", "socks5://any.test", 1);
  EXPECT_EQ(proxyOf("http://h/a.avi"), "any.test");
}

TEST_F(ProxyTest, AProxyThatDoesNotExistIsNamed) {
  setenv("http_proxy", "http://user:word@proxy.test:3128", 1);
  TransferReport report;
  report.failure = TransferFailure::kNoSuchProxy;
  EXPECT_EQ(explainTransfer(report, "http://h/a.avi")->happened,
            "The proxy's host name cannot be found (proxy.test:3128)");
}

TEST_F(ProxyTest, TheProxyThatWantsALoginIsNamedWithoutItsPassword) {
  setenv("http_proxy", "http://user:word@proxy.test:3128", 1);
  EXPECT_EQ(explainProxyLogin("http://h/a.avi").happened,
            "The proxy proxy.test:3128 wants a user name and password (407)");
  clear();
  EXPECT_EQ(explainProxyLogin("http://h/a.avi"), explain(reasonOfStatus(407)));
}

}  // namespace
}  // namespace playerx::reasons
