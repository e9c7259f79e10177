#include <gtest/gtest.h>

#include "tests/support/Nginx.h"
#include "tests/support/OpenSslServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TinyProxy.h"

namespace support {
namespace {

struct Answer {
  int status = -1;
  std::string output;
};

Answer curl(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"curl", "-sS", "-k", "-m", "30"});
  Process process(arguments);
  const std::optional<int> status = process.wait();
  return {status.value_or(-1), process.output() + process.errors()};
}

std::string statusOf(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"-o", "/dev/null", "-w", "%{http_code}"});
  return curl(arguments).output;
}

TEST(NginxFixtureTest, FilesAndRangesAreServed) {
  Nginx nginx;
  nginx.serve("a/film.avi", "0123456789");
  EXPECT_EQ(curl({nginx.url("/a/film.avi")}).output, "0123456789");
  EXPECT_EQ(curl({"-r", "3-5", nginx.url("/a/film.avi")}).output, "345");
  EXPECT_EQ(statusOf({nginx.url("/none")}), "404");
}

TEST(NginxFixtureTest, ItGoesAwayAndComesBackOnTheSamePort) {
  Nginx nginx;
  nginx.serve("x", "x");
  nginx.stop();
  EXPECT_EQ(curl({nginx.url("/x")}).status, 7);
  nginx.start();
  EXPECT_EQ(curl({nginx.url("/x")}).output, "x");
}

TEST(NginxFixtureTest, RangesCanBeSwitchedOff) {
  NginxOptions options;
  options.ranges = false;
  Nginx nginx(options);
  nginx.serve("x", "0123456789");
  EXPECT_EQ(curl({"-r", "3-5", nginx.url("/x")}).output, "0123456789");
}

TEST(NginxFixtureTest, APasswordIsAskedFor) {
  NginxOptions options;
  options.user = "me";
  options.password = "secret";
  Nginx nginx(options);
  nginx.serve("x", "x");
  EXPECT_EQ(statusOf({nginx.url("/x")}), "401");
  EXPECT_EQ(statusOf({"-u", "me:secret", nginx.url("/x")}), "200");
}

TEST(NginxFixtureTest, TlsVersionsAreKeptTo) {
  NginxOptions options;
  options.tls = pki::selfSigned();
  options.protocols = "TLSv1.3";
  Nginx nginx(options);
  nginx.serve("x", "x");
  EXPECT_EQ(curl({"--tls-max", "1.2", nginx.url("/x")}).status, 35);
  EXPECT_EQ(curl({nginx.url("/x")}).output, "x");
}

TEST(NginxFixtureTest, AClientCertificateIsAskedFor) {
  NginxOptions options;
  options.tls = pki::selfSigned();
  options.clientAuthority = pki::authority("Clients");
  Nginx nginx(options);
  const TempDir dir;
  const Identity client = pki::issue(*options.clientAuthority);
  const auto pem = dir.write("client.pem", client.certificatePem() + client.keyPem());
  nginx.serve("x", "x");
  EXPECT_EQ(statusOf({nginx.url("/x")}), "400");
  EXPECT_EQ(statusOf({"--cert", pem.string(), nginx.url("/x")}), "200");
}

TEST(NginxFixtureTest, AnImpossibleDirectiveIsReportedInItsOwnWords) {
  NginxOptions options;
  options.serverSnippet = "    no_such_directive on;\n";
  try {
    Nginx nginx(options);
    FAIL() << "it started";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no_such_directive"), std::string::npos);
  }
}

TEST(OpenSslServerFixtureTest, ItAnswersOverTheAskedVersion) {
  OpenSslServer server(pki::selfSigned(), {"-tls1_2"});
  EXPECT_NE(curl({server.url()}).output.find("TLSv1.2"), std::string::npos);
}

TEST(TinyProxyFixtureTest, ItTunnelsToAnyPort) {
  ScriptedServer server({.identity = pki::selfSigned()});
  server.next(Script::answer(okResponse("through")));
  const TinyProxy proxy;
  const std::string via = "http://127.0.0.1:" + std::to_string(proxy.port());
  EXPECT_EQ(curl({"-x", via, server.url()}).output, "through");
  EXPECT_NE(proxy.log().find("CONNECT"), std::string::npos);
}

TEST(TinyProxyFixtureTest, ItAsksForItsPassword) {
  ScriptedServer server({.identity = pki::selfSigned()});
  server.always(Script::answer(okResponse("through")));
  const TinyProxy proxy("me", "secret");
  const std::string port = std::to_string(proxy.port());
  EXPECT_NE(curl({"-x", "http://127.0.0.1:" + port, server.url()}).output.find("407"),
            std::string::npos);
  EXPECT_EQ(curl({"-x", "http://me:secret@127.0.0.1:" + port, server.url()}).output, "through");
}

TEST(ScriptedTlsTest, TheServerSeesNameProtocolCertificate) {
  TlsSettings settings{.identity = pki::selfSigned()};
  settings.clientCertificate = TlsSettings::ClientCertificate::kAsked;
  settings.maxVersion = TLS1_2_VERSION;
  ScriptedServer server(settings);
  server.next(Script::answer(okResponse("x")));
  const TempDir dir;
  const Identity client = pki::selfSigned({.commonName = "me"});
  const auto pem = dir.write("client.pem", client.certificatePem() + client.keyPem());
  EXPECT_EQ(curl({"--cert", pem.string(), server.url()}).output, "x");
  const ConnectionRecord record = server.ended();
  EXPECT_TRUE(record.handshakeDone) << record.handshakeError;
  EXPECT_EQ(record.serverName, "localhost");
  EXPECT_EQ(record.protocol, "TLSv1.2");
  EXPECT_EQ(record.clientSubject, "/O=Loopback/CN=me");
  EXPECT_FALSE(record.resumed);
}

TEST(ScriptedTlsTest, AnEarlierSessionIsRecognised) {
  ScriptedServer server({.identity = pki::selfSigned(), .maxVersion = TLS1_2_VERSION});
  server.always(Script());
  Process again({"openssl", "s_client", "-reconnect", "-connect",
                 "127.0.0.1:" + std::to_string(server.port())});
  again.wait();
  EXPECT_FALSE(server.ended(0).resumed);
  EXPECT_TRUE(server.ended(1).resumed);
}

TEST(ScriptedTlsTest, APeerThatRefusesTheCertificateLeavesItsReason) {
  ScriptedServer server({.identity = pki::selfSigned()});
  server.next(Script::answer(okResponse("x")));
  Process strict({"curl", "-sS", server.url()});
  EXPECT_EQ(strict.wait(), 60);
  EXPECT_FALSE(server.ended().handshakeDone);
  EXPECT_NE(server.ended().handshakeError.find("alert unknown ca"), std::string::npos);
}

int statusOfTlsClient(std::uint16_t port) {
  Process client(ProcessOptions{
      {"openssl", "s_client", "-quiet", "-connect", "127.0.0.1:" + std::to_string(port)},
      {},
      {},
      {},
      "GET / HTTP/1.0\r\n\r\n"});
  return client.wait().value_or(-1);
}

TEST(ScriptedTlsTest, OnlyATruncatedStreamHasNoGoodbye) {
  ScriptedServer server({.identity = pki::selfSigned()});
  server.next(Script().readRequest().send("x").close());
  server.next(Script().readRequest().send("x").truncate());
  EXPECT_EQ(statusOfTlsClient(server.port()), 0);
  EXPECT_NE(statusOfTlsClient(server.port()), 0);
}

TEST(ScriptedTlsTest, AProxyBeginsInTheClear) {
  ScriptedServer proxy({.identity = pki::selfSigned()}, ScriptedServer::Tls::kWhenScripted);
  proxy.next(Script()
                 .readRequest()
                 .send("HTTP/1.0 200 Established\r\n\r\n")
                 .startTls()
                 .then([](Connection& connection) { connection.readBytes(4); })
                 .send(okResponse("inside")));
  const std::string via = "http://127.0.0.1:" + std::to_string(proxy.port());
  EXPECT_EQ(curl({"-x", via, "https://localhost:1/"}).output, "inside");
  EXPECT_EQ(proxy.ended().received.substr(0, 24), "CONNECT localhost:1 HTTP");
}

}  // namespace
}  // namespace support
