#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "playerx/window/model/WindowMemory.h"

namespace playerx::window {
namespace {

class WindowMemoryTest : public testing::Test {
 protected:
  QTemporaryDir folder_;
  const QString file_ = folder_.filePath(QStringLiteral("window.ini"));
};

TEST_F(WindowMemoryTest, RemembersFromOneRunToTheNext) {
  WindowPreferences preferences;
  preferences.playsAutomatically = true;
  preferences.tellsWhenFailed = false;
  preferences.closing = WindowPreferences::kQuit;
  {
    WindowMemory memory(file_);
    memory.keepPreferences(preferences);
    memory.keepPlace(QStringLiteral("/films/a.avi"), 65);
  }
  const WindowMemory memory(file_);
  EXPECT_EQ(memory.preferences(), preferences);
  EXPECT_EQ(memory.placeIn(QStringLiteral("/films/a.avi")), 65);
  EXPECT_EQ(memory.placeIn(QStringLiteral("/films/b.avi")), 0);
}

TEST_F(WindowMemoryTest, ForgetsThePlacesOfTheOldestFilms) {
  {
    WindowMemory memory(file_);
    for (int i = 0; i < 201; ++i) memory.keepPlace(QString::number(i), 10 + i);
  }
  const WindowMemory memory(file_);
  EXPECT_EQ(memory.placeIn(QStringLiteral("0")), 0);
  EXPECT_EQ(memory.placeIn(QStringLiteral("1")), 11);
  EXPECT_EQ(memory.placeIn(QStringLiteral("200")), 210);
}

TEST_F(WindowMemoryTest, DoesNotTellWhichFilmsWereWatched) {
  { WindowMemory(file_).keepPlace(QStringLiteral("https://user:secret@films.example/a"), 5); }
  QFile file(file_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  EXPECT_FALSE(content.contains("secret"));
  EXPECT_FALSE(content.contains("films.example"));
}

TEST_F(WindowMemoryTest, NonsenseInTheFileIsIgnored) {
  QFile file(file_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Window]\nClosing=99\nTellWhenDone=perhaps\n\0\xff garbage");
  file.close();
  EXPECT_EQ(WindowMemory(file_).preferences().closing, WindowPreferences::kAsk);
}

}  // namespace
}  // namespace playerx::window
