#include "LogListeSorgu.h"

TLogListeSorgu::TLogListeSorgu(db::Connection& conn)
    : QLOGLISTE(conn) {
    // The whole log runs to a million rows: its first rows show while the rest come.
    QLOGLISTE.setFetchRows(50000);
}

void TLogListeSorgu::AllRows() {
    QLOGLISTE.open(QStringLiteral("SELECT * FROM LOG ORDER BY TARIH DESC, LOGID DESC"));
}

void TLogListeSorgu::DateRange(const QDate& start, const QDate& end) {
    QLOGLISTE.open(
        QStringLiteral(
            "SELECT * FROM LOG WHERE TARIH >= :BAS AND TARIH < :SON ORDER BY TARIH ASC, LOGID ASC"),
        {start, end.addDays(1)});
}

void TLogListeSorgu::Search(const TLogArama& arama) {
    // Column and typed text in the order of the fields on screen.
    const std::pair<const char*, const QString*> fields[] = {{"KAYITNO", &arama.KayitNo},
                                                             {"KULLANICI", &arama.Kullanici},
                                                             {"DEGISIKLIK", &arama.Degisiklik},
                                                             {"TABLO", &arama.Tablo}};
    QString where = QStringLiteral("1=1");
    db::Values params;
    for (const auto& [column, text] : fields) {
        if (text->isEmpty())
            continue;
        params.append(u'%' + *text + u'%');
        // No escape character: a backslash is plain text, % and _ stay wildcards.
        where += QStringLiteral(" AND %1 ILIKE :P%2 ESCAPE ''").arg(QLatin1String(column)).arg(params.size());
    }
    QLOGLISTE.open(QStringLiteral("SELECT * FROM LOG WHERE %1 ORDER BY LOGID, TARIH DESC").arg(where),
                   params);
}
