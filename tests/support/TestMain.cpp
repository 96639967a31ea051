// The main of every test binary: a widgets application on the offscreen platform, a fresh
// home folder and a database of the binary's own.
#include "TestDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DatabaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestDatabase::create(); }
    void TearDown() override { TestDatabase::drop(); }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TEZGO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DatabaseEnvironment);
    return RUN_ALL_TESTS();
}
