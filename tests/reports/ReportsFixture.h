/*
 * Gives the report tests a known starting state on top of RecordsFixture and helpers to fill it. A
 * print layout has two halves tied together by its id: addLayout writes the RAPOR row, while
 * installDefault and writeLayout put the file where TFCIKTI::LayoutFile looks for it. SetUp clears
 * both halves, so a test adds the ones it needs.
 */
#pragma once

#include "core/PrintHook.h"
#include "platform/ini/Home.h"
#include "records/FUrunKartIsl.h"
#include "records/RecordEditWindow.h"
#include "records/RecordListWindow.h"
#include "records/RecordsFixture.h"
#include "reports/FCIKTI.h"
#include "reports/PrintHooks.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <ostream>

using dialogs::ScriptedDialogs;

// GoogleTest finds this overload through QString's own namespace, the global one, and prints
// readable text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using dialogs::toHtml;

inline const QString NoRight = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");

// The signed-in user "1" with the print-layout chooser installed, no report definitions and an
// empty layout folder.
class ReportsFixture : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        admin.execScript(QStringLiteral("DELETE FROM RAPOR; DELETE FROM A_AdsSatir; DELETE FROM URUN;"));
        QDir(ini::homePath(QStringLiteral("rapor"))).removeRecursively();
    }

    // A fisId of 0 stands for the layout's own id.
    void addLayout(int id, const QString& name, const QString& caption, int sira = 1, int aktif = 1,
                   const QString& modul = QStringLiteral("A"), int fisId = 0) {
        admin.exec(
            QStringLiteral("INSERT INTO RAPOR (ID, FISID, RAPORADI, RAPORICERIK, AKTIF, SIRA, KULLANICI, "
                           "MODUL, SonTarihKullanici, MODU) VALUES ($1, $2, $3, $4, $5, $6, 'eski', $7, "
                           "'', 0)"),
            {id, fisId ? fisId : id, name, caption, aktif, sira, modul});
    }

    // The default layout shipped as db/rapor/<shipped>.fr3, installed as the layout of id.
    static void installDefault(int shipped, int id) {
        const QString target = TFCIKTI::LayoutFile(QString::number(id));
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so a file already there has to go first; mkpath is
        // needed because SetUp removes the folder.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEZGO_SOURCE_DB_DIR "/rapor/%1.fr3").arg(shipped), target));
    }

    static void writeLayout(int id, const QByteArray& xml) {
        const QString target = TFCIKTI::LayoutFile(QString::number(id));
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
    }

    int addCustomer(const QString& kodu, const QString& unvan) {
        return admin
            .exec(QStringLiteral(
                      "INSERT INTO A_Musteri (Grup, Kodu, Unvan, TEL, MODU) VALUES ('PAKET', $1, $2, "
                      "'0555', 0) RETURNING ID"),
                  {kodu, unvan})
            ->value(0, 0)
            .toInt();
    }

    // Built with the fixture, before SetUp runs, and kept until the fixture is destroyed.
    const TPrintHooks printHooks{dm};
};
