#include <gtest/gtest.h>

#include "tests/support/Nginx.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestPki.h"
#include "tests/support/TinyProxy.h"
#include "tests/unit/transfers/DownloadsFixture.h"

namespace playerx::transfers {
namespace {

using support::Process;
using support::Script;
namespace pki = support::pki;

constexpr std::size_t kSecuritySize = 100'000;

class SecurityTest : public DownloadsFixture {
 protected:
  SecurityTest() : authority_(pki::authority("Films")) {}

  std::string trustFile() const { return folder_.write("trust.pem", authority_.certificatePem()); }
  support::TlsSettings tls(const support::CertificateSpec& spec = {}) const {
    support::TlsSettings settings;
    settings.identity = pki::issue(authority_, spec);
    return settings;
  }
  std::optional<int> codeOver(const support::CertificateSpec& spec) {
    FilmServer server(filmOf(kSecuritySize), tls(spec));
    return fetch(server.url()).broke;
  }
  static int code(TransferFailure failure) { return static_cast<int>(failure); }
  /// Everything that was written to the folder of partials.
  std::string everythingKept() const {
    std::string all;
    for (const std::string& name : filesIn(parts())) {
      all += name + "\n";
      if (!name.ends_with(".part")) all += support::readFile(parts() / name);
    }
    return all;
  }

  const support::Identity authority_;
};

TEST_F(SecurityTest, AServerWithATrustedCertificateIsUsed) {
  FilmServer server(filmOf(kSecuritySize), tls());
  downloads_->setTrustFile(trustFile());
  EXPECT_TRUE(fetch(server.url()).complete);
  EXPECT_EQ(film(), filmBytes(kSecuritySize));
  EXPECT_TRUE(server.url().starts_with("https://"));
}

TEST_F(SecurityTest, EveryOtherCertificateBreaksAtOnce) {
  EXPECT_EQ(codeOver({}), code(TransferFailure::kCertificate)) << "unknown authority";
  downloads_->setTrustFile(trustFile());
  EXPECT_EQ(codeOver({.commonName = "other.example"}), code(TransferFailure::kCertificate));
  EXPECT_EQ(codeOver({.notAfter = -support::kDay / 2}), code(TransferFailure::kCertificate));
  EXPECT_EQ(codeOver({.notBefore = support::kDay}), code(TransferFailure::kCertificate));
}

TEST_F(SecurityTest, ATrustFileThatCannotBeReadBreaks) {
  downloads_->setTrustFile(folder_ / "missing.pem");
  EXPECT_EQ(codeOver({}), code(TransferFailure::kTrustFile));
}

TEST_F(SecurityTest, TheTrustFileCanBeTakenBack) {
  downloads_->setTrustFile(trustFile());
  downloads_->setTrustFile("");
  EXPECT_EQ(codeOver({}), code(TransferFailure::kCertificate));
}

TEST_F(SecurityTest, TheEnvironmentNamesTrustedCertificates) {
  FilmServer server(filmOf(kSecuritySize), tls());
  const std::vector<std::string> command = {VESK_FETCH_PROGRAM, parts(), movies(), server.url(),
                                            "film.avi"};
  for (const char* name : {"SSL_CERT_FILE", "CURL_CA_BUNDLE"}) {
    Process process({.arguments = command, .environment = {{name, trustFile()}}});
    EXPECT_EQ(process.wait(), 0) << name;
  }
  Process without(command);
  EXPECT_EQ(without.wait(), 1);
}

TEST_F(SecurityTest, AServerThatSpeaksNoTlsBreaks) {
  support::ScriptedServer server;
  server.always(Script().send("HTTP/1.1 200 OK\r\n\r\n"));
  EXPECT_EQ(fetch("https://localhost:" + std::to_string(server.port()) + "/film.avi").broke,
            code(TransferFailure::kTls));
}

TEST_F(SecurityTest, AStreamThatIsCutOffIsNoEnd) {
  downloads_->setTrustFile(trustFile());
  support::ScriptedServer server(tls());
  server.always(Script()
                    .readRequest()
                    .send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf a film")
                    .truncate());
  EXPECT_EQ(fetch(server.url("/film.avi")).broke, code(TransferFailure::kDropped));
  EXPECT_EQ(filesIn(movies()), std::vector<std::string>{});
}

TEST_F(SecurityTest, TenRedirectsAreFollowedAndNoMore) {
  support::ScriptedServer server;
  server.onRequest([&](const std::string& request) {
    const int left = std::stoi(request.substr(request.find('/') + 1));
    return Script().send(left == 0
                             ? support::okResponse("film")
                             : support::bareResponse(
                                   "302 Found", "Location: /" + std::to_string(left - 1) + "\r\n"));
  });
  EXPECT_TRUE(fetch(server.url("/10")).complete);
  EXPECT_EQ(fetch(server.url("/11")).broke, code(TransferFailure::kRedirectLoop));
}

TEST_F(SecurityTest, ARedirectLeadsToHttpAlone) {
  folder_.write("secret", "secret");
  for (const std::string& target :
       {"file://" + (folder_ / "secret").string(), std::string("ftp://localhost/film.avi"),
        std::string("javascript:alert(1)"), std::string("http://[")}) {
    support::ScriptedServer server;
    server.always(
        Script::answer(support::bareResponse("302 Found", "Location: " + target + "\r\n")));
    EXPECT_EQ(fetch(server.url("/film.avi")).broke, code(TransferFailure::kBadRedirect)) << target;
  }
  EXPECT_EQ(filesIn(movies()), std::vector<std::string>{});
}

TEST_F(SecurityTest, TheRangeIsAskedForBehindARedirectToo) {
  FilmServer server(filmOf(kSecuritySize));
  server.cutNext(50'000);
  support::ScriptedServer door;
  door.always(
      Script::answer(support::bareResponse("302 Found", "Location: " + server.url() + "\r\n")));
  EXPECT_TRUE(fetch(door.url("/film.avi")).complete);
  EXPECT_EQ(server.header(1, "Range"), "bytes=25000-");
  EXPECT_EQ(film(), filmBytes(kSecuritySize));
}

TEST_F(SecurityTest, TemporaryCredentialsOpenTheServer) {
  support::Nginx server({.user = "anna", .password = "secret word"});
  server.serve("film.avi", filmBytes(kSecuritySize));
  KPB::DownloadInfo info = this->info();
  EXPECT_EQ(fetch(server.url("/film.avi"), info).broke, 401);
  info.setTempUsername("anna");
  info.setTempPassword("wrong");
  EXPECT_EQ(fetch(server.url("/film.avi"), info).broke, 401);
  info.setTempPassword("secret word");
  EXPECT_TRUE(fetch(server.url("/film.avi"), info).complete);
  EXPECT_EQ(film(), filmBytes(kSecuritySize));
}

TEST_F(SecurityTest, CredentialsAreSentWhenTheyAreAskedForAndNotBefore) {
  support::ScriptedServer server;
  server.next(Script::answer(support::bareResponse(
      "401 No", "WWW-Authenticate: Digest realm=\"f\", nonce=\"n\", qop=\"auth\"\r\n")));
  server.next(Script::answer(support::okResponse("film")));
  KPB::DownloadInfo info = this->info();
  info.setTempUsername("anna");
  info.setTempPassword("secret");
  EXPECT_TRUE(fetch(server.url("/film.avi"), info).complete);
  EXPECT_EQ(headerOf(server.requests()[0], "Authorization"), "");
  EXPECT_TRUE(headerOf(server.requests()[1], "Authorization").starts_with("Digest "));
  EXPECT_EQ(server.requests()[1].find("secret"), std::string::npos);
}

TEST_F(SecurityTest, CredentialsStayWithTheirHost) {
  support::ScriptedServer other;
  other.always(
      Script::answer(support::bareResponse("401 No", "WWW-Authenticate: Basic realm=\"o\"\r\n")));
  support::ScriptedServer server;
  server.next(
      Script::answer(support::bareResponse("401 No", "WWW-Authenticate: Basic realm=\"f\"\r\n")));
  server.next(Script::answer(support::bareResponse(
      "302 Found", "Location: " + other.url("/film.avi", "127.0.0.1") + "\r\n")));
  KPB::DownloadInfo info = this->info();
  info.setTempUsername("anna");
  info.setTempPassword("secret");
  EXPECT_EQ(fetch(server.url("/film.avi"), info).broke, 401);
  EXPECT_EQ(headerOf(server.requests()[1], "Authorization"), "Basic YW5uYTpzZWNyZXQ=");
  ASSERT_GE(other.connectionCount(), 1u);
  for (const std::string& request : other.requests()) {
    EXPECT_EQ(headerOf(request, "Authorization"), "");
  }
}

TEST_F(SecurityTest, NoCredentialsAreKept) {
  FilmServer server(filmOf(kSecuritySize));
  server.stallNext(kSecuritySize / 2);
  KPB::DownloadInfo info = this->info();
  info.setTempUsername("tempuser");
  info.setTempPassword("temppassword");
  std::string url = server.url();
  url.insert(std::string("http://").size(), "urluser:urlpassword@");
  const auto uid = start(url, info);
  ASSERT_TRUE(receiver_.waitForPercent(uid, 50));
  std::string kept = everythingKept() + report(uid).address + report(uid).detail;
  downloads_->stopSession(uid);
  restart();
  kept += everythingKept();
  EXPECT_NE(kept.find(".json"), std::string::npos);
  for (const char* secret : {"tempuser", "temppassword", "urluser", "urlpassword"}) {
    EXPECT_EQ(kept.find(secret), std::string::npos) << secret;
  }
}

TEST_F(SecurityTest, TheEnvironmentNamesTheProxy) {
  support::TinyProxy proxy;
  support::Nginx server;
  server.serve("film.avi", filmBytes(kSecuritySize));
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
  const std::vector<std::string> command = {VESK_FETCH_PROGRAM, parts(), movies(),
                                            server.url("/film.avi"), "film.avi"};
  Process through({.arguments = command, .environment = {{"http_proxy", proxyUrl}}});
  EXPECT_EQ(through.wait(), 0);
  Process dead({.arguments = command, .environment = {{"http_proxy", "http://127.0.0.1:1"}}});
  EXPECT_EQ(dead.wait(), 1);
  Process around(
      {.arguments = command,
       .environment = {{"http_proxy", "http://127.0.0.1:1"}, {"no_proxy", "localhost"}}});
  EXPECT_EQ(around.wait(), 0);
}

TEST_F(SecurityTest, WhatAProxySaysIsNoHeaderOfTheFilm) {
  support::TinyProxy proxy;
  FilmServer server(filmOf(kSecuritySize), tls());
  downloads_->setTrustFile(trustFile());
  ::setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
  const Reported reported = fetch(server.url());
  ::unsetenv("https_proxy");
  EXPECT_TRUE(reported.complete);
  EXPECT_EQ(reported.headers.front(), "HTTP/1.1 200 OK\r\n");
  EXPECT_NE(proxy.log().find("CONNECT"), std::string::npos);
}

TEST_F(SecurityTest, AProxyThatRefusesTheTunnelBreaksUnderItsStatus) {
  support::TinyProxy proxy("anna", "secret");
  FilmServer server(filmOf(kSecuritySize), tls());
  const std::string url = "http://127.0.0.1:" + std::to_string(proxy.port());
  Process process({.arguments = {VESK_FETCH_PROGRAM, parts(), movies(), server.url(), "film.avi"},
                   .environment = {{"https_proxy", url}, {"SSL_CERT_FILE", trustFile()}}});
  EXPECT_EQ(process.wait(), 1);
  EXPECT_EQ(process.output(), "broke 407\n");
  Process allowed({.arguments = {VESK_FETCH_PROGRAM, parts(), movies(), server.url(), "film.avi"},
                   .environment = {{"https_proxy",
                                    "http://anna:secret@127.0.0.1:" + std::to_string(proxy.port())},
                                   {"SSL_CERT_FILE", trustFile()}}});
  EXPECT_EQ(allowed.wait(), 0) << allowed.output();
}

}  // namespace
}  // namespace playerx::transfers
