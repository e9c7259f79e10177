#include <gmock/gmock.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <chrono>

#include "tests/support/Nginx.h"
#include "tests/support/ScriptedServer.h"
#include "tests/system/BigFile.h"
#include "tests/system/PlayerHome.h"

namespace system_test {
namespace {

using support::Nginx;
using support::Process;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::size_t kTransferOptionsSize = 50'000;

/// The film wants a user name and password, the question for its size does not.
constexpr char kOpenHead[] =
    "location / { limit_except HEAD { auth_basic films; "
    "auth_basic_user_file USERS; } }";

std::string sumOf(const std::string& content) {
  const QByteArray bytes = QByteArray::fromStdString(content);
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

mode_t modeOf(const std::filesystem::path& file) {
  struct stat status {};
  EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
  return status.st_mode & 0777U;
}

class TransferOptionsTest : public testing::Test {
 protected:
  TransferOptionsTest() {
    // anna, secret
    users_.write("users", "anna:{PLAIN}secret\n");
  }

  std::string offer(const Nginx& server, const std::string& name = "a.avi") {
    server.serve(name, distinctBytes(kTransferOptionsSize));
    return server.url("/" + name);
  }

  static std::string withUser(std::string url) {
    return url.insert(std::string("http://").size(), "anna:secret@");
  }

  /// Every file of the player and everything that it has said.
  void expectSecretKept(const PlayerResult& result) {
    EXPECT_THAT(result.output + result.errors, Not(HasSubstr("secret")));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.data())) {
      if (!entry.is_regular_file()) continue;
      if (support::readFile(entry.path()).find("secret") == std::string::npos) continue;
      EXPECT_EQ(entry.path().filename(), "film-options.jsonl");
      EXPECT_EQ(modeOf(entry.path()), 0600U);
    }
  }

  support::TempDir users_;
  Nginx locked{{.serverSnippet = [this] {
    std::string snippet = kOpenHead;
    const std::string mark = "USERS";
    return snippet.replace(snippet.find(mark), mark.size(), users_ / "users");
  }()}};
  Nginx open;
  PlayerHome home;
};

TEST_F(TransferOptionsTest, UserAndPasswordInAnAddressOpenTheServer) {
  const PlayerResult result = home.run({"get", withUser(offer(locked))});
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  EXPECT_THAT(home.films(), ElementsAre("a.avi"));
  EXPECT_THAT(result.errors, HasSubstr("how long it is (HEAD)"));
  expectSecretKept(result);
}

TEST_F(TransferOptionsTest, WhatIsAddedKeepsItsPasswordToItself) {
  const PlayerResult added = home.run({"add", withUser(offer(locked))});
  EXPECT_EQ(added.status, 0) << added.errors;
  expectSecretKept(added);
  expectSecretKept(home.run({"list", "--long"}));
  const PlayerResult result = home.run({"get"});
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
  expectSecretKept(result);
  EXPECT_FALSE(std::filesystem::exists(home.data() / "film-options.jsonl"));
}

TEST_F(TransferOptionsTest, AWrongPasswordIsNotRepeated) {
  std::string url = withUser(offer(locked));
  url.replace(url.find("secret"), 6, "secret2");
  const PlayerResult result = home.run({"get", url});
  EXPECT_EQ(result.failureCode(), "http_401");
  expectSecretKept(result);
}

TEST_F(TransferOptionsTest, APasswordInABadAddressIsNotRepeated) {
  for (const char* url : {"http://anna:secret@host:99999/a.avi", "ftp://anna:secret@host/a.avi",
                          "http://anna:secret@host/a.txt"}) {
    const PlayerResult result = home.run({"get", url});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.output + result.errors, Not(HasSubstr("secret"))) << url;
  }
  using Arguments = std::vector<std::string>;
  for (const Arguments& before : {Arguments{"clear"},
                                  {"remove"},
                                  {"get", "-i"},
                                  {"get", "-o"},
                                  {"get", "--netrc-file"},
                                  {"help"},
                                  {}}) {
    Arguments arguments = before;
    arguments.push_back("http://anna:secret/word@host/a.avi");
    const PlayerResult result = home.run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.output + result.errors, Not(HasSubstr("secret"))) << result.errors;
  }
}

TEST_F(TransferOptionsTest, ALimitOfNothingIsSaid) {
  const PlayerResult result = home.run({"add", "--limit-rate", "20K", "http://h/a.avi"});
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.errors, HasSubstr("the limit of the rate has no effect"));
}

TEST_F(TransferOptionsTest, TheNetrcFileOpensTheServer) {
  const support::TempDir folder;
  folder.write(".netrc", "machine localhost login anna password secret\n");
  const std::string url = offer(locked);
  const PlayerResult named = home.run({"get", "--netrc-file", folder / ".netrc", url});
  EXPECT_EQ(named.status, 0) << named.output << named.errors;
  home.setEnvironment("HOME", folder.path());
  EXPECT_EQ(home.run({"get", "--netrc", "--again", url}).status, 0);
}

TEST_F(TransferOptionsTest, AMissingNetrcFileIsSaid) {
  const PlayerResult result = home.run({"get", "--netrc-file", "/none", "http://h/a.avi"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.errors, HasSubstr("/none"));
}

TEST_F(TransferOptionsTest, HeadersAreSentWithEveryFilmOfTheCommand) {
  const std::string snippet =
      "if ($http_x_club != films) { set $denied \"${request_method}\"; } "
      "if ($denied = GET) { return 403; }";
  const Nginx club({.serverSnippet = snippet});
  const std::string url = offer(club);
  EXPECT_EQ(home.run({"get", url}).failureCode(), "http_403");
  const PlayerResult result = home.run({"get", "--header", "X-Club: films", url});
  EXPECT_EQ(result.status, 0) << result.output << result.errors;
}

TEST_F(TransferOptionsTest, WhatIsNoHeaderIsRefusedWithoutRepeatingIt) {
  for (const char* header : {"secret", "Range: secret", "A B: secret", "A: secret\r\nB: c"}) {
    const PlayerResult result = home.run({"get", "--header", header, "http://h/a.avi"});
    EXPECT_EQ(result.status, 2) << header;
    EXPECT_THAT(result.errors, Not(HasSubstr("secret")));
  }
}

TEST_F(TransferOptionsTest, CookiesAreKeptInTheJarThatOnlyTheOwnerReads) {
  const Nginx server({.serverSnippet = "add_header Set-Cookie \"visit=1; Max-Age=1000\";"});
  const support::TempDir folder;
  const auto jar = folder / "jar";
  EXPECT_EQ(home.run({"get", "--cookie-jar", jar, offer(server)}).status, 0);
  EXPECT_THAT(support::readFile(jar), HasSubstr("visit"));
  EXPECT_EQ(modeOf(jar), 0600U);
}

TEST_F(TransferOptionsTest, AFilmWithTheRightChecksumIsKept) {
  const std::string url = offer(open);
  const std::string sum = sumOf(distinctBytes(kTransferOptionsSize));
  EXPECT_EQ(home.run({"get", "--checksum", "sha-256=" + sum, url}).status, 0);
  EXPECT_THAT(home.films(), ElementsAre("a.avi"));
}

TEST_F(TransferOptionsTest, AFilmWithAnotherChecksumIsDeleted) {
  const PlayerResult result =
      home.run({"get", "--checksum", "sha-256=" + sumOf("another"), offer(open)});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.failureCode(), "checksum");
  EXPECT_EQ(home.queue().at(0)["percent"], 0);
  EXPECT_THAT(home.films(), IsEmpty());
  EXPECT_THAT(home.partials(), IsEmpty());
}

TEST_F(TransferOptionsTest, TheChecksumMayStandInTheFileBesideTheFilm) {
  const std::string url = offer(open);
  EXPECT_EQ(home.run({"get", "--checksum", "sha-256", url}).failureCode(), "no_checksum");
  open.serve("a.avi.sha256", sumOf(distinctBytes(kTransferOptionsSize)) + "  a.avi\n");
  EXPECT_EQ(home.run({"get", url}).status, 0) << "the film keeps what was said of it";
  EXPECT_THAT(home.films(), ElementsAre("a.avi"));
}

TEST_F(TransferOptionsTest, WhatIsNoChecksumIsRefused) {
  for (const char* sum : {"md5=abc", "sha-256=abc", "abc", "sha-256="}) {
    EXPECT_EQ(home.run({"get", "--checksum", sum, "http://h/a.avi"}).status, 2) << sum;
  }
  const std::string good = "sha-256=" + sumOf("");
  EXPECT_EQ(home.run({"get", "--checksum", good, "http://h/a.avi", "http://h/b.avi"}).status, 2);
}

TEST_F(TransferOptionsTest, ARateLimitIsLiftedWhileAFilmArrives) {
  offer(open, "b.avi");
  const std::vector<std::string> liftings[] = {{"limit", "none"},
                                               {"add", "--limit-rate", "none", open.url("/b.avi")}};
  for (const auto& lifting : liftings) {
    const PlayerHome fresh;
    writeDistinctFile(open.root() / "a.avi", 4'000'000);
    Process player(fresh.startOptions({"get", "--limit-rate", "100K", open.url("/a.avi")}));
    ASSERT_TRUE(player.waitForOutput("\"percent\":5")) << player.output() << player.errors();
    EXPECT_TRUE(player.running()) << "forty seconds would be needed";
    EXPECT_EQ(fresh.run(lifting).status, 0);
    EXPECT_EQ(player.wait(std::chrono::seconds(20)), 0) << player.output() << player.errors();
  }
}

TEST_F(TransferOptionsTest, ALimitNeedsADownload) {
  const PlayerResult result = home.run({"limit", "100K"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.errors, HasSubstr("Nothing is being downloaded"));
  EXPECT_EQ(home.run({"limit", "fast"}).status, 2);
}

TEST_F(TransferOptionsTest, ASilentServerIsGivenUpAfterTheTimeLimit) {
  support::ScriptedServer silent;
  silent.onRequest([](const std::string& request) {
    using support::Script;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
    return request.starts_with("HEAD") ? Script().send(head) : Script().send(head).stall();
  });
  const std::string url = silent.url("/a.avi");
  EXPECT_EQ(home.run({"get", "--tries", "1", "--timeout", "1", url}).failureCode(), "stalled");
}

TEST_F(TransferOptionsTest, WhatIsNoNumberIsRefused) {
  for (const char* tries : {"-1", "many", ""}) {
    EXPECT_EQ(home.run({"get", "--tries", tries, "http://h/a.avi"}).status, 2) << tries;
  }
  for (const char* seconds : {"0", "soon", "1e9"}) {
    EXPECT_EQ(home.run({"get", "--timeout", seconds, "http://h/a.avi"}).status, 2) << seconds;
  }
}

}  // namespace
}  // namespace system_test
