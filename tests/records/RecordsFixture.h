#pragma once

#include "core/SignInFixture.h"

#include <QDateTime>
#include <QStringList>

// A signed-in user "1" (stamp "1: ALI:") on 15 March 2025, with rights granted row by row.
class RecordsFixture : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        admin.execScript(QStringLiteral("DELETE FROM LOG; DELETE FROM A_MusIslem; DELETE FROM A_Adisyon; "
                                        "DELETE FROM A_Musteri;"));
        signInAs(QStringLiteral("1"));
        dm.UserStamp = QStringLiteral("1: ALI:");
        dm.Clock = [] { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); };
    }

    static inline const QString Stamp = QStringLiteral("1: ALI: 15.03.2025");

    // Rights are read at the first question, so grant them before it.
    void grant(const QString& form, const QStringList& rights) {
        QString columns = QStringLiteral("MODUL, KODU, FORM");
        QString values = QStringLiteral("'A', '1', $1");
        for (const QString& right : rights) {
            columns += QStringLiteral(", ") + right;
            values += QStringLiteral(", 1");
        }
        admin.exec(QStringLiteral("INSERT INTO korvalis.yetki (%1) VALUES (%2)").arg(columns, values),
                   {form});
    }

    // The first row's columns joined with "|".
    QString row(const QString& sql, const db::Values& params = {}) {
        const auto result = admin.exec(sql, params);
        QStringList texts;
        if (result->rowCount() > 0)
            for (int c = 0; c < result->columnCount(); ++c)
                texts << result->value(0, c).toString();
        return texts.join(u'|');
    }

    // Every row's columns joined with "|".
    QStringList rows(const QString& sql, const db::Values& params = {}) {
        const auto result = admin.exec(sql, params);
        QStringList rows;
        for (int r = 0; r < result->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < result->columnCount(); ++c)
                texts << result->value(r, c).toString();
            rows << texts.join(u'|');
        }
        return rows;
    }

    // ISLEM|TABLO|KAYITNO|KULLANICI|DEGISIKLIK of every LOG row, oldest first.
    QStringList logRows() {
        return rows(
            QStringLiteral("SELECT ISLEM, TABLO, KAYITNO, KULLANICI, DEGISIKLIK FROM LOG ORDER BY LOGID"));
    }
};
