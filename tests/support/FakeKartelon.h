#pragma once

#include "core/DMUnit.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The fake bill-integration program (fake_kartelon.sh, its path in TEZGO_FAKE_KARTELON) set up as
// the terminal's integration program, with a control folder of its own.
class FakeKartelon {
public:
    FakeKartelon() {
        qputenv("FAKE_KARTELON_DIR", QFile::encodeName(dir_.path()));
        qputenv("FAKE_KARTELON_CONNINFO", TestDatabase::conninfo().toUtf8());
        useProgram(QStringLiteral(TEZGO_FAKE_KARTELON));
    }
    ~FakeKartelon() {
        qunsetenv("FAKE_KARTELON_DIR");
        qunsetenv("FAKE_KARTELON_CONNINFO");
    }
    FakeKartelon(const FakeKartelon&) = delete;
    FakeKartelon& operator=(const FakeKartelon&) = delete;

    static void useProgram(const QString& path) {
        TDM::IniWrite(QStringLiteral("Entegrasyon"), QStringLiteral("ExePath"), path);
    }

    // The exit code of every run, or of the runs for one bill; "crash" ends the run by a signal.
    void exitWith(const QString& code, int adisyonId = 0) {
        write(adisyonId ? QStringLiteral("code.%1").arg(adisyonId) : QStringLiteral("code"), code);
    }
    void exitWith(int code, int adisyonId = 0) { exitWith(QString::number(code), adisyonId); }
    // SQL the program runs before it ends; :id is the bill ID.
    void runSql(const QString& sql) { write(QStringLiteral("sql"), sql); }
    // While held, every run waits before it ends.
    void hold(bool on) {
        if (on)
            write(QStringLiteral("hold"), {});
        else
            QFile::remove(dir_.filePath(QStringLiteral("hold")));
    }

    // The arguments of every run so far, in start order.
    QList<QStringList> runs() const {
        QFile file(dir_.filePath(QStringLiteral("args")));
        QList<QStringList> all;
        if (!file.open(QIODevice::ReadOnly))
            return all;
        QStringList current;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line == u".") {
                all.append(current);
                current.clear();
            } else {
                current.append(line);
            }
        }
        return all;
    }
    bool waitForRuns(int count) const {
        return QTest::qWaitFor([&] { return runs().size() >= count; }, 20000);
    }

private:
    void write(const QString& name, const QString& text) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    QTemporaryDir dir_;
};
