/*
 * Checks where the home folder and the paths built on it lead, with TEZGO_HOME set and then unset.
 */
#include "platform/ini/Home.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Sets TEZGO_HOME for one test and restores the test main's folder afterwards.
class HomeTest : public ::testing::Test {
protected:
    void TearDown() override { qputenv("TEZGO_HOME", saved); }
    // Read when the fixture is constructed, before the test body changes the variable.
    QByteArray saved = qgetenv("TEZGO_HOME");
};

TEST_F(HomeTest, HomeIsTheFolderNamedByTheEnvironmentElseTheProgramsFolder) {
    qputenv("TEZGO_HOME", "/tmp/tezgo ev/");
    // The closing slash is dropped, and the space in the folder name stays as it is.
    EXPECT_EQ(ini::homeFolder(), QStringLiteral("/tmp/tezgo ev"));
    EXPECT_EQ(ini::homePath(QStringLiteral("Database.ini")), QStringLiteral("/tmp/tezgo ev/Database.ini"));
    EXPECT_EQ(ini::homePath(QStringLiteral("logs/log_20250101.txt")),
              QStringLiteral("/tmp/tezgo ev/logs/log_20250101.txt"));
    EXPECT_EQ(ini::programIniPath(), QStringLiteral("/tmp/tezgo ev/Tezgo.ini"));

    // The same process asks again, so the folder must not be remembered from the first call.
    qunsetenv("TEZGO_HOME");
    EXPECT_EQ(ini::homeFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(ini::programIniPath(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Tezgo.ini")));
}

} // namespace
