/*
 * Reads product sales and daily payments from the bills and lays them out as styled text lines.
 * The work is split in two: the query methods return plain rows, and the report methods turn such
 * rows into lines without touching the database. ProductReport relies on the order in which
 * ProductSales sorts its rows, because it starts a new block whenever the group name changes. The
 * code "00" that the department and group lists offer as their first choice is understood by
 * ProductSales as no restriction.
 */
#include "UrunSecimliSorgu.h"

#include "core/DMUnit.h"

using db::Money;
namespace colors = reportcolors;

namespace {

// Case matters to Qt here: MM is the month, mm would be minutes.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

TReportLine bold(const QString& text, const QColor& color = {}) {
    return {text, TFontStyle::Bold, color};
}

// Called without a text it gives the blank line that separates blocks.
TReportLine plain(const QString& text = {}) {
    return {text, {}, {}};
}

} // namespace

// The statement must deliver columns named KODU and ADI; the rows keep its order.
QList<TKodAdi> TUrunSecimliSorgu::codesAndNames(const QString& sql) const {
    db::Query query(dm_.Conn, sql);
    query.open();
    QList<TKodAdi> rows;
    for (; !query.eof(); query.next())
        rows.append({query.text(QStringLiteral("KODU")), query.text(QStringLiteral("ADI"))});
    return rows;
}

// The three constant rows are added to the departments that take bills and sorted in among them by
// code. Only "00" has a special meaning in ProductSales; "20" and "22" are compared with the
// bill's DEPKODU like any other code.
QList<TKodAdi> TUrunSecimliSorgu::Departments() const {
    return codesAndNames(
        QStringLiteral("SELECT KODU, ADI FROM (SELECT KODU, ADI FROM DEPARTMAN WHERE ADISYON = 1 "
                       "UNION ALL SELECT '00', 'Tüm Liste' UNION ALL SELECT '20', 'Paket Satis' "
                       "UNION ALL SELECT '22', 'Hizli Satis') AS T ORDER BY KODU, ADI"));
}

// The added row "00" stands for all groups and makes ProductSales leave out its group condition.
QList<TKodAdi> TUrunSecimliSorgu::Groups() const {
    return codesAndNames(
        QStringLiteral("SELECT KODU, ADI FROM (SELECT KODU, ADI FROM UGRUP "
                       "UNION ALL SELECT '00', 'Tüm Ürün Grupları') AS T ORDER BY KODU, ADI"));
}

// The statement is put together from fixed pieces, and the chosen codes and dates enter only as
// bound parameters. Conditions on the bill go into the inner select, before the sums; the
// condition on the product's group goes outside, where URUN has been joined.
QList<TUrunSatis> TUrunSecimliSorgu::ProductSales(const TUrunRaporSecimi& secim) const {
    // The business-date range on the indexed PTARIH; a group without a name sorts first. The lines
    // are summed per product code first, so that only one row a product is sorted by its names;
    // products that share a group and a name still make one row.
    QString bills = QStringLiteral("WHERE A.PTARIH >= :T1 AND A.PTARIH < :T2 ");
    QString products;
    db::Query query(dm_.Conn);
    // The end is exclusive: for 1 to 3 March the statement asks for PTARIH from 1 March up to, not
    // including, 4 March, so the last day counts whole. A parameter is added to this list only
    // together with the condition that names it, which keeps text and parameters in step.
    QList<std::pair<QString, db::Value>> params = {{QStringLiteral("T1"), secim.Bas},
                                                   {QStringLiteral("T2"), secim.Son.addDays(1)}};
    // With a group chosen, lines whose product is missing from URUN drop out as well, since their
    // U.GRUP is NULL and equals nothing.
    if (!secim.GroupCode.isEmpty() && secim.GroupCode != u"00") {
        products = QStringLiteral("WHERE U.GRUP = :GRUP ");
        params.append({QStringLiteral("GRUP"), secim.GroupCode});
    }
    if (secim.DeptCode != u"00") {
        bills += QStringLiteral("AND A.DEPKODU = :DEPKODU ");
        params.append({QStringLiteral("DEPKODU"), secim.DeptCode});
    }
    // Flagged leaves out bills whose FATURALI is NULL or some other number; any remaining choice
    // adds no condition.
    if (secim.Invoiced == TInvoicedBills::Invoiced)
        bills += QStringLiteral("AND A.FATURALI = 1 ");
    else if (secim.Invoiced == TInvoicedBills::Flagged)
        bills += QStringLiteral("AND A.FATURALI IN (0, 1) ");
    const QString sql =
        QStringLiteral("SELECT G.ADI AS URUNGRUBU, U.ADI AS URUNADI, SUM(P.ADET) AS SATISADETI, "
                       "SUM(P.TUTAR) AS SATISTUTARI FROM (SELECT S.URUNKODU, SUM(S.ADET) AS ADET, "
                       "SUM(S.TUTAR) AS TUTAR FROM A_Adisyon A LEFT JOIN A_AdsSatir S ON S.FISID = A.ID ") +
        bills +
        QStringLiteral("GROUP BY S.URUNKODU) P LEFT JOIN URUN U ON U.KODU = P.URUNKODU "
                       "LEFT JOIN UGRUP G ON G.KODU = U.GRUP ") +
        products + QStringLiteral("GROUP BY G.ADI, U.ADI ORDER BY G.ADI NULLS FIRST, U.ADI NULLS FIRST");
    query.setSql(sql);
    for (const auto& [name, value] : params)
        query.setParam(name, value);
    query.open();
    QList<TUrunSatis> rows;
    // Quantities are read as Money like the amounts, so fractions survive and both go through the
    // same number format.
    for (; !query.eof(); query.next())
        rows.append({query.text(QStringLiteral("URUNGRUBU")), query.text(QStringLiteral("URUNADI")),
                     query.money(QStringLiteral("SATISADETI")), query.money(QStringLiteral("SATISTUTARI"))});
    return rows;
}

// Gives one row for each business date that has bills; a date without any is absent, not zero. The
// day's total is summed by the database along with the five payment kinds.
QList<TGunOdeme> TUrunSecimliSorgu::DailyPayments(const QDate& bas, const QDate& son) const {
    db::Query query(
        dm_.Conn,
        QStringLiteral("SELECT PTARIH, SUM(ONAKIT) AS NAKIT, SUM(OKK) AS KKARTI, SUM(OTICKET) AS TICKET, "
                       "SUM(OACIK) AS OTEL, SUM(MUSTERIBAKIYE) AS CARI, "
                       "SUM(ONAKIT + OKK + OTICKET + OACIK + MUSTERIBAKIYE) AS GENELTOPLAM FROM A_Adisyon "
                       "WHERE PTARIH >= :T1 AND PTARIH < :T2 GROUP BY PTARIH ORDER BY PTARIH"));
    // The values follow the order of :T1 and :T2 in the statement, with the day after the last one
    // as the exclusive end.
    query.setParams({bas, son.addDays(1)});
    query.open();
    QList<TGunOdeme> days;
    for (; !query.eof(); query.next())
        days.append({query.value(QStringLiteral("PTARIH")).toDate(), query.money(QStringLiteral("NAKIT")),
                     query.money(QStringLiteral("KKARTI")), query.money(QStringLiteral("TICKET")),
                     query.money(QStringLiteral("OTEL")), query.money(QStringLiteral("CARI")),
                     query.money(QStringLiteral("GENELTOPLAM"))});
    return days;
}

// Prints a heading, the rows and a subtotal for each run of equal group names, then the grand
// totals. The rows must arrive sorted by group: a group that came back later would get a second
// heading and subtotal. Without withAmount the amounts are still summed but not printed.
QList<TReportLine> TUrunSecimliSorgu::ProductReport(const TUrunRaporSecimi& secim,
                                                    const QList<TUrunSatis>& rows, bool withAmount) {
    QList<TReportLine> lines = {
        bold(FormatLine(QStringLiteral("Tar.: %s - %s"),
                        {secim.Bas.toString(DateFormat), secim.Son.toString(DateFormat)}),
             colors::Teal),
        bold(FormatLine(QStringLiteral("%s - %s"), {secim.DeptCode, secim.DeptName}), colors::Teal),
        bold(FormatLine(QStringLiteral("%s - %s"), {secim.GroupCode, secim.GroupName}), colors::Teal),
        plain(),
    };
    const auto groupTotal = [&](Money adet, Money tutar) {
        lines.append(bold(QStringLiteral("*** Grup Toplamı"), colors::Purple));
        lines.append(bold(FormatLine(QStringLiteral("Adet: %12.2n"), {adet}), colors::Purple));
        if (withAmount)
            lines.append(bold(FormatLine(QStringLiteral("Tutar: %12.2n"), {tutar}), colors::Purple));
    };
    // An empty name means that no group has been opened yet. Rows with an empty group name at the
    // front therefore print above the first heading and count only in the grand totals.
    QString previous;
    Money groupAdet, groupTutar, totalAdet, totalTutar;
    for (const TUrunSatis& row : rows) {
        if (row.URUNGRUBU != previous) {
            // The finished group's subtotal has to be written before its sums are reset below.
            if (!previous.isEmpty()) {
                groupTotal(groupAdet, groupTutar);
                lines.append(plain());
            }
            lines.append(plain());
            lines.append(bold(QStringLiteral("*** ") + ShortenText(row.URUNGRUBU, 30), colors::Navy));
            lines.append(
                {withAmount ? FormatLine(QStringLiteral("%-15s %5s %9s"),
                                         {QStringLiteral("Ürün Adı"), "Adet", "Tutar"})
                            : FormatLine(QStringLiteral("%-16s  %12s"), {QStringLiteral("Ürün Adı"), "Adet"}),
                 TFontStyle::Italic,
                 {}});
            lines.append(plain(QString(29, u'-')));
            groupAdet = groupTutar = Money();
            previous = row.URUNGRUBU;
        }
        // FormatLine never cuts a value, so the name is shortened here to keep the columns in
        // line. Numbers can still outgrow theirs: a quantity of 100 prints as "100,00", six
        // characters in a column of five, and pushes the amount one place to the right.
        const QString name = ShortenText(row.URUNADI, 15);
        lines.append(plain(withAmount ? FormatLine(QStringLiteral("%-15s %5.2n %9.2n"),
                                                   {name, row.SATISADETI, row.SATISTUTARI})
                                      : FormatLine(QStringLiteral("%-16s %12.2n"), {name, row.SATISADETI})));
        groupAdet += row.SATISADETI;
        groupTutar += row.SATISTUTARI;
        totalAdet += row.SATISADETI;
        totalTutar += row.SATISTUTARI;
    }
    // No further row closes the last group, so its subtotal is written here. With no rows at all
    // this is skipped and only the grand totals follow.
    if (!previous.isEmpty()) {
        lines.append(plain());
        groupTotal(groupAdet, groupTutar);
    }
    lines.append(plain());
    lines.append(plain(QString(30, u'=')));
    lines.append(bold(QStringLiteral("*** GENEL TOPLAMLAR *** "), colors::Green));
    // The empty text in %1s becomes a single space; it is a spacer, not a value.
    lines.append(
        bold(FormatLine(QStringLiteral("ADET : %1s %12.2n"), {QString(), totalAdet}), colors::Green));
    if (withAmount)
        lines.append(
            bold(FormatLine(QStringLiteral("TUTAR: %1s %12.2n"), {QString(), totalTutar}), colors::Green));
    return lines;
}

// Writes one block per day in the order given and adds the days up on the way for the closing
// block.
QList<TReportLine> TUrunSecimliSorgu::DailyPaymentReport(const QDate& bas, const QDate& son,
                                                         const QList<TGunOdeme>& days) {
    QList<TReportLine> lines = {
        bold(FormatLine(QStringLiteral("TARİH ARALIĞI: %s - %s"),
                        {bas.toString(DateFormat), son.toString(DateFormat)}),
             colors::Teal),
        plain(),
    };
    const QString dashes = QStringLiteral("  ") + QString(22, u'-');
    // Serves only as a set of running sums; its date is never filled or printed.
    TGunOdeme total;
    for (const TGunOdeme& day : days) {
        lines.append(bold(QStringLiteral("Tarih: ") + day.Tarih.toString(DateFormat), colors::Navy));
        lines.append(plain(FormatLine(QStringLiteral(" Nakit  : %13.2n"), {day.NAKIT})));
        lines.append(plain(FormatLine(QStringLiteral(" K.Kartı: %13.2n"), {day.KKARTI})));
        lines.append(plain(FormatLine(QStringLiteral(" Ticket : %13.2n"), {day.TICKET})));
        lines.append(plain(FormatLine(QStringLiteral(" Otel   : %13.2n"), {day.OTEL})));
        lines.append(plain(FormatLine(QStringLiteral(" Cari   : %13.2n"), {day.CARI})));
        lines.append(plain(dashes));
        lines.append(
            bold(FormatLine(QStringLiteral(" Günlük Toplam: %13.2n"), {day.GENELTOPLAM}), colors::Green));
        lines.append(plain());
        total.NAKIT += day.NAKIT;
        total.KKARTI += day.KKARTI;
        total.TICKET += day.TICKET;
        total.OTEL += day.OTEL;
        total.CARI += day.CARI;
        // The grand total adds up the days' own totals, not the five kinds summed above.
        total.GENELTOPLAM += day.GENELTOPLAM;
    }
    // The closing block is written even when the range has no days.
    lines.append(bold(QString(30, u'='), colors::Grey));
    lines.append(bold(QStringLiteral("GENEL TOPLAM"), colors::Maroon));
    lines.append(bold(FormatLine(QStringLiteral(" Nakit     : %13.2n"), {total.NAKIT})));
    lines.append(bold(FormatLine(QStringLiteral(" K.Kartı   : %13.2n"), {total.KKARTI})));
    lines.append(bold(FormatLine(QStringLiteral(" Ticket    : %13.2n"), {total.TICKET})));
    lines.append(bold(FormatLine(QStringLiteral(" Otel      : %13.2n"), {total.OTEL})));
    lines.append(bold(FormatLine(QStringLiteral(" Cari      : %13.2n"), {total.CARI})));
    lines.append(bold(dashes));
    lines.append(
        bold(FormatLine(QStringLiteral(" Genel Toplam: %13.2n"), {total.GENELTOPLAM}), colors::Olive));
    return lines;
}
