#include "platform/command/Command.h"

#include "platform/db/DbError.h"
#include "platform/grid/GridError.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Hook {
    using Function = std::function<QString()>;
};

// The error log of one case: what the wrapper wrote, line by line.
class LoggedCommands : public ::testing::Test {
protected:
    QStringList logged;
    hooks::Install<command::ErrorLog> log{[this](const QString& text) { logged.append(text); }};
    dialogs::ScriptedDialogs script;
};

} // namespace

TEST_F(LoggedCommands, AThrowingCommandEndsInsideTheWrapperLoggedAndToldInTurkish) {
    const struct Case {
        const char* name;
        std::function<void()> body;
        QString shown;
        QString logged;
    } cases[] = {
        {"a server refusal",
         [] {
             throw db::DbError::fromServer(QStringLiteral("22001"),
                                           QStringLiteral("value too long for type character varying(150)"));
         },
         QStringLiteral("Yazılan metin alanına sığmayacak kadar uzun. Metni kısaltıp yeniden deneyin."),
         QStringLiteral("value too long for type character varying(150) (SQLSTATE 22001)")},
        {"a lost connection's several lines",
         [] {
             throw db::DbError::fromServer(
                 QStringLiteral("08006"),
                 QStringLiteral("server closed the connection unexpectedly\n\tThis "
                                "probably means the server terminated abnormally\n"));
         },
         QStringLiteral(
             "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu kontrol edip "
             "işlemi yeniden deneyin."),
         QStringLiteral("server closed the connection unexpectedly This probably means the server terminated "
                        "abnormally (SQLSTATE 08006)")},
        {"a layer's own error", [] { throw grid::GridError(QStringLiteral("Liste düzeni okunamadı.")); },
         QStringLiteral("Liste düzeni okunamadı."), QStringLiteral("Liste düzeni okunamadı.")},
        {"memory", [] { throw std::bad_alloc(); },
         QStringLiteral("Bellek yetersiz: işlem yapılamadı. Programı yeniden başlatıp tekrar deneyin."),
         QStringLiteral("std::bad_alloc")},
        {"not even an exception", [] { throw 42; },
         QStringLiteral("Beklenmeyen bir hata oluştu. Ayrıntı hata günlüğüne yazıldı; sorun sürerse sistem "
                        "yöneticinize başvurun."),
         QStringLiteral("Bilinmeyen bir hata.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        dialogs::ScriptedDialogs shown;
        shown.expectInfo();
        // The command is a button's slot: the click returns, Qt never sees the exception.
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, &button, command::slot(c.body));
        button.click();
        EXPECT_EQ(shown.texts(), QStringList{c.shown});
        EXPECT_EQ(logged, QStringList{c.logged});
    }
}

TEST_F(LoggedCommands, AGuardThatRefusesKeepsTheCommandFromRunning) {
    int ran = 0;
    bool allowed = false;
    const command::Guard guard = [&] { return allowed; };
    EXPECT_FALSE(command::run({guard}, [&] { ++ran; }));
    allowed = true;
    EXPECT_TRUE(command::run({guard, command::Guard()}, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    // A guard that throws is reported like its command.
    script.expectInfo();
    EXPECT_FALSE(
        command::run({[]() -> bool { throw std::runtime_error("Yetkiler okunamadı."); }}, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(logged, QStringList{QStringLiteral("Yetkiler okunamadı.")});
}

TEST_F(LoggedCommands, AStepCanTellItsFailureInItsOwnWordsAndTheSlotTakesTheSignalsArguments) {
    QString told;
    EXPECT_FALSE(command::attempt(
        [] { throw db::DbError::fromServer(QStringLiteral("23505"), QStringLiteral("dup")); },
        [&](const QString& message) { told = QStringLiteral("Hata: ") + message; }));
    EXPECT_EQ(told,
              QStringLiteral("Hata: Bu değer başka bir kayıtta kullanılıyor. Farklı bir değer yazıp yeniden "
                             "deneyin."));
    EXPECT_EQ(logged, QStringList{QStringLiteral("dup (SQLSTATE 23505)")});

    QPushButton button;
    button.setCheckable(true);
    QList<bool> states;
    QObject::connect(&button, &QPushButton::toggled, &button,
                     command::slot([&](bool on) { states.append(on); }));
    button.click();
    button.click();
    EXPECT_EQ(states, (QList<bool>{true, false}));
}

TEST(Hooks, AnInstallerRestoresWhatWasInstalledBefore) {
    EXPECT_FALSE(hooks::installed<Hook>());
    {
        hooks::Install<Hook> outer([] { return QStringLiteral("program"); });
        {
            hooks::Install<Hook> inner([] { return QStringLiteral("test"); });
            hooks::Install<Hook> keyed(QStringLiteral("TFMusteriListe"),
                                       [] { return QStringLiteral("window"); });
            EXPECT_EQ(hooks::get<Hook>()(), QStringLiteral("test"));
            EXPECT_EQ(hooks::get<Hook>(QStringLiteral("TFMusteriListe"))(), QStringLiteral("window"));
        }
        EXPECT_EQ(hooks::get<Hook>()(), QStringLiteral("program"));
        EXPECT_FALSE(hooks::installed<Hook>(QStringLiteral("TFMusteriListe")));
    }
    EXPECT_FALSE(hooks::installed<Hook>());
}
