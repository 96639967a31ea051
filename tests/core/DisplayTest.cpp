#include "core/LcdEkran.h"
#include "core/ReklamEkrani.h"
#include "platform/ini/Home.h"
#include "support/LocalHttpListener.h"
#include "support/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The call counters of a fake display library (the same handle the display loaded).
int calls(const char* library, const char* counter) {
    QLibrary lib(QString::fromLatin1(library));
    const int* count = reinterpret_cast<const int*>(lib.resolve(counter));
    return count ? *count : -1;
}

} // namespace

TEST(LcdEkran, LoadsTheNamedLibraryOrStaysOff) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("bozuk.so"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kütüphane değil");
    file.close();
    // A bare name is looked for beside the program.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEZGO_FAKE_DISPLAY), ini::homePath(QStringLiteral("lcd.so"))));

    const struct {
        QString setting;
        bool aktif;
        bool message;
    } cases[] = {
        {QString(), false, false},
        {QStringLiteral("   "), false, false},
        {dir.filePath(QStringLiteral("yok.so")), false, false},
        {broken, false, true},
        {QStringLiteral(TEZGO_FAKE_DISPLAY_PARTIAL), false, false},
        {QStringLiteral(TEZGO_FAKE_DISPLAY), true, false},
        {QStringLiteral("lcd.so"), true, false},
    };
    for (const auto& c : cases) {
        dialogs::ScriptedDialogs script;
        if (c.message)
            script.expectMessage();
        TLcdEkran lcd;
        lcd.Load(c.setting);
        EXPECT_EQ(lcd.LcdAktif(), c.aktif) << c.setting.toStdString();
        EXPECT_EQ(
            script.texts(),
            c.message
                ? QStringList({QStringLiteral("Gecersiz LCD Ekran DLL dosyasi. INI dosyasini kontrol edin.")})
                : QStringList())
            << c.setting.toStdString();
    }
}

TEST(LcdEkran, CallsTheEntryPointsOfTheLibrary) {
    TLcdEkran lcd;
    lcd.Load(QStringLiteral(TEZGO_FAKE_DISPLAY));
    const int before = calls(TEZGO_FAKE_DISPLAY, "fakeDisplayYeniAdisyon");
    lcd.LcdYeniAdisyon();
    lcd.LcdYeniAdisyon();
    lcd.LcdSiparis();
    EXPECT_EQ(calls(TEZGO_FAKE_DISPLAY, "fakeDisplayYeniAdisyon"), before + 2);
    EXPECT_EQ(calls(TEZGO_FAKE_DISPLAY, "fakeDisplaySiparis"), 1);

    // Without "YeniAdisyon" the display is off and a new sale calls nothing.
    TLcdEkran partial;
    partial.Load(QStringLiteral(TEZGO_FAKE_DISPLAY_PARTIAL));
    partial.LcdYeniAdisyon();
    EXPECT_EQ(calls(TEZGO_FAKE_DISPLAY_PARTIAL, "fakeDisplayOdemeAl"), 0);
    EXPECT_EQ(calls(TEZGO_FAKE_DISPLAY_PARTIAL, "fakeDisplaySiparis"), 0);
}

TEST(ReklamEkrani, NotifiesOnlyWhenSwitchedOnAndAsked) {
    LocalHttpListener app(true);
    TReklamEkrani reklam(app.port());
    EXPECT_EQ(reklam.Url().toString(), QStringLiteral("http://localhost:%1/KorvResim").arg(app.port()));
    int finished = 0;
    QObject::connect(&reklam.Http(), &device::HttpNotifier::finished, [&] { ++finished; });

    const struct {
        bool flag;
        const char* setting;
        bool sends;
    } cases[] = {
        {false, "1", true},    {false, "evet", true}, {false, "", true},  {false, "0", false},
        {false, " 0 ", false}, {true, "1", false},    {true, "0", false},
    };
    for (const auto& c : cases) {
        const qsizetype before = app.requests().size();
        reklam.NotifyAdDisplay(c.flag, QString::fromUtf8(c.setting));
        // A request that surely goes, so that one sent by the case would have arrived by its end.
        reklam.NotifyAdDisplay(false, QStringLiteral("1"));
        const int expected = c.sends ? 2 : 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == expected; }, 5000)) << c.setting;
        finished = 0;
        EXPECT_EQ(app.requests().size() - before, expected) << c.flag << " " << c.setting;
    }
    for (const QString& request : app.requests())
        EXPECT_TRUE(request.startsWith(QStringLiteral("GET /KorvResim HTTP/1.1\r\n")))
            << request.toStdString();
}

TEST(ReklamEkrani, AnApplicationThatDoesNotAnswerNeverHoldsTheScreen) {
    LocalHttpListener hung(false);
    TReklamEkrani reklam(hung.port());
    QString error;
    bool done = false;
    QObject::connect(&reklam.Http(), &device::HttpNotifier::finished, [&](const QUrl&, const QString& e) {
        error = e;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    reklam.NotifyAdDisplay(false, QStringLiteral("1"));
    // Half the request's time-out, which a notification that waited for the answer would take.
    EXPECT_LT(clock.elapsed(), device::HttpNotifier::DefaultTimeout.count() / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 6000));
    EXPECT_GE(clock.elapsed(), 1500) << "given up long before its time-out";
    EXPECT_FALSE(error.isEmpty());
}
