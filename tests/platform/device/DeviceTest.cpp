/*
 * Checks the code that talks to devices: serial ports, libraries loaded at run time and HTTP
 * notifications sent in the background. The serial and library tests call their objects directly
 * and look at return values and Turkish error texts. The HTTP tests are asynchronous: watch()
 * connects finished() to an Outcome before get() is called, and QTest::qWaitFor() then runs the
 * event loop until the signal has come.
 */
#include "platform/device/HttpNotifier.h"
#include "platform/device/SerialLink.h"
#include "platform/device/SharedLibrary.h"
#include "support/LocalHttpListener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SerialLink, WindowsPortNamesMapToDevicePaths) {
    // COM ports count from 1 and ttyS devices from 0, so COM3 becomes /dev/ttyS2, in capitals or
    // small letters. COM0 has no counterpart and is passed on unchanged, as is a name that doesn't
    // end with its number.
    const struct {
        const char* name;
        const char* location;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM3", "/dev/ttyS2"},
        {"com12", "/dev/ttyS11"},     {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"}, {"COM0", "COM0"},
        {"COM3x", "COM3x"},           {"ttyACM0", "ttyACM0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::SerialLink::systemLocation(QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.location))
            << c.name;
}

TEST(SerialLink, RetriesThenGivesUpOnAMissingPort) {
    device::SerialLink link(QStringLiteral("COM200"), device::SerialSettings());
    QList<int> attempts;
    QStringList errors;
    // The callback runs after each failed attempt, the last one included, and counts from 1. The
    // error names the port as the caller wrote it, not its device path.
    EXPECT_FALSE(link.openWithRetries(3, 1ms, [&](int attempt, const QString& error) {
        attempts << attempt;
        errors << error;
    }));
    EXPECT_EQ(attempts, QList<int>({1, 2, 3}));
    EXPECT_EQ(errors.value(0), QStringLiteral("COM200 açılamadı: Port bulunamadı"));
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.write("T\r"));
}

TEST(SharedLibrary, ReportsMissingLibrariesAndExports) {
    QTemporaryDir dir;
    const QString notLibrary = dir.filePath(QStringLiteral("bozuk.so"));
    QFile file(notLibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bu bir kütüphane değil");
    // Closing writes out the buffered text, so that load() finds a file that exists but is no
    // library. That gives Invalid, where a file that isn't there gives NotFound.
    file.close();

    device::SharedLibrary missing;
    EXPECT_EQ(missing.load(dir.filePath(QStringLiteral("yok.so"))), device::SharedLibrary::Load::NotFound);
    EXPECT_TRUE(missing.errorText().startsWith(QStringLiteral("Kütüphane bulunamadı: ")))
        << missing.errorText().toStdString();
    EXPECT_EQ(missing.resolve("YeniAdisyon"), nullptr);

    device::SharedLibrary invalid;
    EXPECT_EQ(invalid.load(notLibrary), device::SharedLibrary::Load::Invalid);
    EXPECT_TRUE(invalid.errorText().startsWith(QStringLiteral("Kütüphane yüklenemedi: ") + notLibrary));

    device::SharedLibrary display;
    // QStringLiteral needs TEZGO_FAKE_DISPLAY to be a string literal, here the path of a library
    // that exports Siparis but not Yok.
    ASSERT_EQ(display.load(QStringLiteral(TEZGO_FAKE_DISPLAY)), device::SharedLibrary::Load::Loaded);
    EXPECT_NE(display.resolve("Siparis"), nullptr);
    EXPECT_TRUE(display.errorText().isEmpty());
    EXPECT_EQ(display.resolve("Yok"), nullptr);
    EXPECT_TRUE(display.errorText().startsWith(QStringLiteral("Kütüphanede Yok bulunamadı: ")));
}

namespace {

struct Outcome {
    // A count rather than a flag, so that a second finished() for one request could be told from
    // the first.
    int count = 0;
    QString error;
};

void watch(device::HttpNotifier& http, Outcome& outcome) {
    // The lambda holds a reference, so the Outcome must still exist whenever the signal arrives.
    QObject::connect(&http, &device::HttpNotifier::finished, [&outcome](const QUrl&, const QString& error) {
        ++outcome.count;
        outcome.error = error;
    });
}

} // namespace

TEST(HttpNotifier, GetsInTheBackground) {
    LocalHttpListener listener(true);
    device::HttpNotifier http;
    Outcome outcome;
    watch(http, outcome);
    http.get(QUrl(QStringLiteral("http://localhost:%1/yol").arg(listener.port())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.count == 1; }, 5000));
    EXPECT_EQ(outcome.error, QString());
    ASSERT_EQ(listener.requests().size(), 1);
    EXPECT_TRUE(listener.requests()[0].startsWith(QStringLiteral("GET /yol HTTP/1.1\r\n")));
}

// A get() that waited for the peer would take its whole time-out: the bound lies halfway, far above
// what a busy machine adds to one that returns at once.
TEST(HttpNotifier, AHungPeerNeverBlocksAndTimesOut) {
    // With false the listener takes the request, as the last check shows, but doesn't answer it.
    LocalHttpListener listener(false);
    device::HttpNotifier http(2000ms);
    Outcome outcome;
    watch(http, outcome);
    QElapsedTimer clock;
    clock.start();
    http.get(QUrl(QStringLiteral("http://localhost:%1/yol").arg(listener.port())));
    EXPECT_LT(clock.elapsed(), 1000) << "get() must return at once";
    // Five times the notifier's own limit of 2000 ms, so a slow machine isn't taken for a missing
    // time-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.count == 1; }, 10000)) << "the request never timed out";
    EXPECT_GE(clock.elapsed(), 1500) << "given up long before its time-out";
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(listener.requests().size(), 1);
}

TEST(HttpNotifier, NothingListeningEndsInAnError) {
    // The listener is given up at the end of the block, which leaves a port number that was just
    // in use and now has nothing behind it.
    quint16 closedPort;
    {
        LocalHttpListener gone(true);
        closedPort = gone.port();
    }
    device::HttpNotifier http;
    Outcome outcome;
    watch(http, outcome);
    http.get(QUrl(QStringLiteral("http://localhost:%1/yol").arg(closedPort)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.count == 1; }, 5000));
    EXPECT_FALSE(outcome.error.isEmpty());
}
