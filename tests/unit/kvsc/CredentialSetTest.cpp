// What the configuration of a build says about a set of credentials.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kKeyFile = "itest-key.pem";

/// A copy of the development set, in which a test spoils what it likes.
class CredentialSet : public testing::Test {
 protected:
  CredentialSet() {
    for (const auto& entry : std::filesystem::directory_iterator(VESK_DEVELOPMENT_SET)) {
      if (entry.path().extension() == ".pem") {
        std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename().string());
      }
    }
  }

  /// The complaint on one line of single blanks, empty for a good set. `asWhom` is put in front of
  /// the command.
  std::string complaint(const std::vector<std::string>& asWhom = {}) const {
    std::vector<std::string> command = asWhom;
    command.insert(command.end(), {VESK_CMAKE, "-DFOLDER=" + folder_.path().string(), "-P",
                                   VESK_SOURCE "/cmake/CheckCredentials.cmake"});
    return complaintOf(command);
  }

  static std::string complaintOf(const std::vector<std::string>& command) {
    support::Process check(command);
    const bool refused = check.wait() != 0;
    std::string line;
    for (const char c : check.errors()) {
      const bool blank = c == ' ' || c == '\n';
      if (!blank || (!line.empty() && line.back() != ' ')) line += blank ? ' ' : c;
    }
    EXPECT_EQ(refused, !line.empty()) << line;
    return line;
  }

  void expectComplaint(const std::string& file, const std::string& reason,
                       const std::vector<std::string>& asWhom = {}) const {
    expectNames(complaint(asWhom), file, reason);
  }

  void expectNames(const std::string& line, const std::string& file,
                   const std::string& reason) const {
    const std::string path = (folder_ / file).string();
    EXPECT_NE(line.find("VESK_CREDENTIALS_DIR: " + path + " " + reason), std::string::npos) << line;
  }

  std::string content(const std::string& file) const { return support::readFile(folder_ / file); }

  support::TempDir folder_;
};

TEST_F(CredentialSet, OfDevelopmentIsComplete) { EXPECT_EQ(complaint(), ""); }

TEST_F(CredentialSet, IsRefusedWithoutOneOfItsFiles) {
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    const std::string file = entry.path().filename().string();
    const std::string saved = content(file);
    std::filesystem::remove(entry.path());
    expectComplaint(file, "is missing or cannot be read");
    folder_.write(file, saved);
  }
}

TEST_F(CredentialSet, IsRefusedWithAFolderInTheFilesPlace) {
  std::filesystem::remove(folder_ / kKeyFile);
  std::filesystem::create_directory(folder_ / kKeyFile);
  expectComplaint(kKeyFile, "is missing or cannot be read");
}

TEST_F(CredentialSet, IsRefusedWithAFileThatMayNotBeRead) {
  std::vector<std::string> asOtherUser;
  // Permissions do not stop root, so the check runs as another user.
  if (geteuid() == 0) asOtherUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  std::filesystem::permissions(folder_.path(), std::filesystem::perms(0755));
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms(0644));
  }
  EXPECT_EQ(complaint(asOtherUser), "");
  std::filesystem::permissions(folder_ / kKeyFile, std::filesystem::perms::none);
  expectComplaint(kKeyFile, "is missing or cannot be read", asOtherUser);
}

/// A small build that takes its credentials from the folder.
class CredentialBuild : public CredentialSet {
 protected:
  CredentialBuild() {
    source_.write("CMakeLists.txt", R"(cmake_minimum_required(VERSION 3.25)
project(credentials NONE)
list(APPEND CMAKE_MODULE_PATH ")" VESK_SOURCE R"(/cmake")
include(VeskCredentials)
vesk_mask_credentials(source)
get_directory_property(watched CMAKE_CONFIGURE_DEPENDS)
foreach(file IN LISTS watched)
  message(NOTICE "${file}")
endforeach()
)");
  }

  std::vector<std::string> configuration() const {
    return {VESK_CMAKE,
            "-S",
            source_.path().string(),
            "-B",
            (source_ / "build").string(),
            "-DVESK_CREDENTIALS_DIR=" + folder_.path().string()};
  }

  support::TempDir source_;
};

TEST_F(CredentialBuild, EndsAtAFileThatIsDamaged) {
  folder_.write(kKeyFile, "not a key");
  expectNames(complaintOf(configuration()), kKeyFile,
              "is not one PEM block of the kind RSA PRIVATE KEY|PRIVATE KEY");
}

TEST_F(CredentialBuild, IsConfiguredAnewWhenAnyOfTheFilesChanges) {
  support::Process configure(configuration());
  ASSERT_EQ(configure.wait(), 0) << configure.errors();
  const std::string watched = configure.errors();
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    EXPECT_NE(watched.find(entry.path().string() + "\n"), std::string::npos) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 14U);
}

TEST_F(CredentialSet, IsRefusedWithATextThatPassesTheBuffer) {
  folder_.write(kKeyFile, content(kKeyFile) + std::string(2049 - content(kKeyFile).size(), '\n'));
  expectComplaint(kKeyFile, "has 2049 characters; at most 2048 fit the client's buffer");
}

class MalformedKey : public CredentialSet, public testing::WithParamInterface<int> {
 protected:
  std::string malformed() const {
    const std::string good = content(kKeyFile);
    switch (GetParam()) {
      case 0:
        return "";
      case 1:
        return "not a key";
      case 2:
        return "text before\n" + good;
      case 3:
        return good + "text behind\n";
      case 4:
        return good + std::string(1, '\0');
      case 5:
        return good.substr(0, 1000);
      case 6:
        return content("itest-client.pem");
      case 7:
        return "-----BEGIN RSA PRIVATE KEY-----\n\n-----END RSA PRIVATE KEY-----\n";
      case 8:
        return std::string(good).replace(40, 1, "*");
      default:
        return std::string(good).insert(good.find('\n') + 1,
                                        "Proc-Type: 4,ENCRYPTED\nDEK-Info: AES-128-CBC,00\n\n");
    }
  }
};

TEST_P(MalformedKey, IsRefused) {
  folder_.write(kKeyFile, malformed());
  expectComplaint(kKeyFile, "is not one PEM block of the kind RSA PRIVATE KEY|PRIVATE KEY");
}

INSTANTIATE_TEST_SUITE_P(Contents, MalformedKey, testing::Range(0, 10));

TEST_F(CredentialSet, IsRefusedWithALineMissingInTheMiddle) {
  const std::string good = content(kKeyFile);
  folder_.write(kKeyFile, std::string(good).erase(good.find('\n', 500), 65));
  expectComplaint(kKeyFile, "is damaged: its content is not as long as it says");
}

TEST_F(CredentialSet, IsRefusedWithOtherContentBetweenTheMarkers) {
  folder_.write(kKeyFile,
                "-----BEGIN RSA PRIVATE KEY-----\nAAAAAAAAAAAA\n-----END RSA PRIVATE KEY-----\n");
  expectComplaint(kKeyFile, "is damaged: its content is not as long as it says");
}

TEST_F(CredentialSet, MayHaveLineEndsOfAnySystem) {
  std::string text;
  for (const char c : content(kKeyFile))
    text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  folder_.write(kKeyFile, text);
  EXPECT_EQ(complaint(), "");
}

}  // namespace
