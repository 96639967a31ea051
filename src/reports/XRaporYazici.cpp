/*
 * Turns the rows of the day and section routines into padded, styled text lines. SumDayTotals adds
 * rows into totals_, which WriteCashSection then reads, so the summing must come first, with
 * ResetTotals before totals that should start from zero. The detail sections leave totals_ alone:
 * they rewind their rows through openSection and walk them once to the end. Where lines are
 * grouped, a change from the previous row's name or code starts a new group, so the rows must
 * arrive sorted by it.
 */
#include "XRaporYazici.h"

#include "platform/db/DataSet.h"

#include <QColor>
#include <QStringList>

using db::Money;

namespace {

const QColor Black(0x00, 0x00, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Green(0x00, 0x80, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Purple(0x80, 0x00, 0x80);
const QColor Grey(0x80, 0x80, 0x80);
// No colour of its own: the system's window-text colour.
const QColor WindowText;

const TFontStyles Plain;
const TFontStyles Bold = TFontStyle::Bold;
const TFontStyles Italic = TFontStyle::Italic;
const TFontStyles Underline = TFontStyle::Underline;
const TFontStyles BoldUnderline = TFontStyle::Bold | TFontStyle::Underline;

// "%Ns" and "%-Ns": padded, never cut.
QString right(const QString& text, int width) {
    // rightJustified does not truncate by default, so an amount wider than its column makes the
    // line longer instead of losing digits.
    return text.rightJustified(width, u' ');
}
QString left(const QString& text, int width) {
    // Pads only, as right() does. Callers that need a fixed column cut the text with QString::left
    // first.
    return text.leftJustified(width, u' ');
}
// "#,##0.00"
QString amount(Money value) {
    return value.toAmountText();
}
// "#0.##": at most two decimals, no trailing zeros, no thousands separator.
QString shortNumber(Money value) {
    return value.rounded(2).toEditText();
}
// "%N.Df", or "%N.Dn" when grouped.
QString number(Money value, int width, int decimals, bool grouped = false) {
    // The width counts the separators too: 3 with width 7 and 2 decimals gives "3,00" behind three
    // spaces.
    return right(value.toFixedText(decimals, grouped), width);
}
// "%4.0f%%" of 100 × value / base, exact, in whole percent rounded half away from zero.
QString share(Money value, Money base) {
    // The base must not be zero, as it becomes the divisor. Both amounts are in the same units, so
    // the scale cancels out, and the 128-bit type keeps the multiplication by 100 from
    // overflowing.
    __int128 num = __int128(value.units()) * 100;
    __int128 den = base.units();
    // Moving the sign to the numerator leaves only one sign for the rounding below to look at.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Integer division cuts toward zero, so half the divisor is added first: 1 of 8 is (100 + 4) /
    // 8 = 13, printed as "  13%". A negative numerator is rounded as a positive one and negated,
    // so -1 of 8 gives -13.
    const __int128 percent = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    return right(QString::number(qint64(percent)), 4) + u'%';
}

} // namespace

void TXRaporYazici::write(const QString& text, TFontStyles style, const QColor& color) {
    AppendRichLine(richEdit_, text, style, color);
}

// Adds to whatever totals_ already holds, so calls for several row sets accumulate until
// ResetTotals.
void TXRaporYazici::SumDayTotals(db::DataSet& dayRows) {
    Totals& t = totals_;
    for (dayRows.first(); !dayRows.eof(); dayRows.next()) {
        const QString tur = dayRows.text(QStringLiteral("TUR")).trimmed();
        const Money toplam = dayRows.money(QStringLiteral("TOPLAM"));
        if (tur == u"SATIS") {
            const Money nakit = dayRows.money(QStringLiteral("ONAKIT"));
            const Money kart = dayRows.money(QStringLiteral("OKK"));
            const Money ticket = dayRows.money(QStringLiteral("OTICKET"));
            const Money oda = dayRows.money(QStringLiteral("OACIK"));
            const Money cari = dayRows.money(QStringLiteral("MUSTERIBAKIYE"));
            t.Sat += dayRows.money(QStringLiteral("STOPLAM"));
            t.Ind += dayRows.money(QStringLiteral("INDTOPLAM"));
            t.Top += toplam;
            t.Nakit += nakit;
            t.Kart += kart;
            t.Ticket += ticket;
            t.Oda += oda;
            t.Cari += cari;
            // The collected total is built from the five payment columns of the row and not read
            // from a column of its own. It is later set against Top to find what is still open.
            t.Tah += nakit + kart + ticket + oda + cari;
        } else if (tur == u"PERSONEL") {
            t.Personel += toplam;
        } else if (tur == u"ODENMEZ") {
            t.Odenmez += toplam;
        } else if (tur == u"IKRAM") {
            t.Ikram += toplam;
        } else if (tur == u"ZAYII") {
            t.Zayii += toplam;
        } else if (tur == u"IPTAL") {
            t.Iptal += toplam;
        }
        // Outside the TUR branches on purpose of the counts: a row of a kind not listed above adds
        // no money but still adds its bills and persons.
        t.Adisyon += dayRows.toInt(QStringLiteral("ADISYONSAYISI"));
        t.Kisi += dayRows.toInt(QStringLiteral("KISISAYISI"));
    }
}

void TXRaporYazici::WriteCashSection() {
    const Totals& t = totals_;
    // The shares are taken of Top. With no sales the base becomes 1, which avoids a division by
    // zero; 5.00 collected against a zero Top then prints as 500%.
    const Money base = t.Top.isZero() ? Money::fromInt(1) : t.Top;
    const auto withShare = [&base](const QString& label, Money value) {
        return label + right(amount(value), 14) + u' ' + share(value, base);
    };

    write(QString(), Plain, WindowText);
    write(QStringLiteral(" SATIS  TAHSİLAT ANALIZI  ORAN% "), BoldUnderline, Black);
    if (!t.Sat.isZero())
        write(QStringLiteral("Sat.Tutarı: ") + right(amount(t.Sat), 14), Bold, Black);
    if (!t.Ind.isZero())
        write(withShare(QStringLiteral("İnd.Tutarı: "), t.Ind), Underline, Red);
    if (!t.Tah.isZero())
        write(withShare(QStringLiteral("Tah.Tutarı: "), t.Tah), Bold, Black);
    if (!t.Top.isZero())
        write(QStringLiteral("Genel Top.: ") + right(amount(t.Top), 14), Underline, Black);
    write(QString(), Plain, WindowText);

    // The array order is the print order, and a payment type with a zero total gets no line.
    const std::pair<QString, Money> payments[] = {
        {QStringLiteral("Nakit     : "), t.Nakit}, {QStringLiteral("KrediKartı: "), t.Kart},
        {QStringLiteral("Kredi Oda : "), t.Oda},   {QStringLiteral("Ticket    : "), t.Ticket},
        {QStringLiteral("Cari Hesap : "), t.Cari},
    };
    for (const auto& [label, value] : payments)
        if (!value.isZero())
            write(withShare(label, value), Plain, WindowText);

    // What is still at the table: sold but not yet collected.
    const Money masada = t.Top - t.Tah;
    if (!masada.isZero()) {
        write(QString(), Plain, WindowText);
        write(withShare(QStringLiteral("Masada    : "), masada), Bold, Red);
        write(QString(), Plain, WindowText);
    }
    // The counts depend on Top, so a day with only cancelled or complimentary rows prints neither,
    // although SumDayTotals counted them.
    if (!t.Top.isZero()) {
        write(QStringLiteral("Adisyon Sayisi :") + right(QString::number(t.Adisyon), 5), Plain, WindowText);
        write(QStringLiteral("Ads.Kisi Sayisi:") + right(QString::number(t.Kisi), 5), Plain, WindowText);
    }

    struct KindTotal {
        QString label;
        Money value;
        TFontStyles style;
        QColor color;
    };
    // These totals come from rows other than "SATIS", so they are not contained in Top or in the
    // shares above.
    const KindTotal kinds[] = {
        {QStringLiteral("IPTAL Toplam   : "), t.Iptal, Bold, Red},
        {QStringLiteral("IKRAM Toplam   : "), t.Ikram, Bold, Blue},
        {QStringLiteral("PERSONEL Toplam: "), t.Personel, Italic, Black},
        {QStringLiteral("ODENMEZ Toplam : "), t.Odenmez, Underline, Black},
        {QStringLiteral("ZAYII Toplam   : "), t.Zayii, Bold, Black},
    };
    for (const KindTotal& kind : kinds)
        if (!kind.value.isZero())
            write(kind.label + amount(kind.value), kind.style, kind.color);
}

bool TXRaporYazici::openSection(db::DataSet& rows) {
    if (rows.isEmpty())
        return false;
    // Rewinding here lets the callers start their loops without calling first() themselves, even
    // if the rows were read before.
    rows.first();
    write(QString(), Plain, Black);
    return true;
}

void TXRaporYazici::WritePosSection(db::DataSet& rows) {
    if (!openSection(rows))
        return;
    write(QStringLiteral("     POS CİHAZ BAZLI ANALİZİ    "), BoldUnderline, Black);
    // The device's name may come under any of these columns; the first that exists counts.
    int nameColumn = -1;
    for (const QString& field :
         {QStringLiteral("OKCCihazNo"), QStringLiteral("Cihaz"), QStringLiteral("OKCCihazNo ")})
        if (nameColumn < 0)
            nameColumn = rows.fieldIndex(field);
    const std::pair<QString, QString> payments[] = {
        {QStringLiteral("KKart"), QStringLiteral("Kredi Kart  : ")},
        {QStringLiteral("Nakit"), QStringLiteral("Nakit       : ")},
        {QStringLiteral("Ticket"), QStringLiteral("Ticket      : ")},
        {QStringLiteral("AcikHesap"), QStringLiteral("Açık Hesap  : ")},
        {QStringLiteral("MusteriBakiye"), QStringLiteral("Müşteri Bakiye: ")},
        {QStringLiteral("IptalToplam"), QStringLiteral("İptal Toplam: ")},
    };
    for (; !rows.eof(); rows.next()) {
        const db::Value name = nameColumn < 0 ? db::Value() : rows.value(nameColumn);
        write(QStringLiteral("Cihaz  Adı     : ") +
                  (name.isNull() ? QStringLiteral("Bilinmiyor") : name.toString()),
              BoldUnderline, Black);
        for (const auto& [field, label] : payments) {
            // hasField comes first so that money() is not asked for a column the rows lack. A
            // missing column and a zero amount both just leave the line out.
            if (!rows.hasField(field) || rows.money(field).isZero())
                continue;
            const bool cancelled = field == u"IptalToplam";
            write(label + right(amount(rows.money(field)), 15) + QStringLiteral(" TL"),
                  cancelled ? Bold : Plain, cancelled ? Red : WindowText);
        }
    }
}

void TXRaporYazici::WriteProductSalesSection(db::DataSet& rows) {
    if (!openSection(rows))
        return;
    write(QStringLiteral("   ÜRÜN SATIŞI GRUP TOPLAMLI    "), BoldUnderline, Black);
    QString previous;
    Money groupQuantity, groupAmount, quantity, total;
    // Captures by reference, so it prints the sums as they stand at the moment of the call. It
    // must therefore run before they are reset.
    const auto groupTotal = [&] {
        write(QStringLiteral("G.Toplamı:") + number(groupQuantity, 7, 2) + u' ' +
                  right(amount(groupAmount), 14),
              BoldUnderline, Navy);
    };
    for (; !rows.eof(); rows.next()) {
        // By position: group, product, quantity, amount.
        const QString group = rows.value(0).toString();
        const QString product = rows.value(1).toString().left(14);
        const Money q = rows.value(2).toMoney();
        const Money a = rows.value(3).toMoney();
        // The old group is closed before the new heading is written. Rows A 2 / 20.00, A 1 /
        // 10.00, B 4 / 8.00 give the subtotals 3 / 30.00 and 4 / 8.00, then the overall 7 / 38.00.
        if (!previous.isEmpty() && group != previous) {
            groupTotal();
            groupQuantity = groupAmount = Money();
        }
        if (group != previous) {
            write(group, Bold, Navy);
            previous = group;
        }
        // The columns add up to 32 characters: 14 + 1 + 5 + 12. The two total lines come to the
        // same width, so change the widths together.
        write(left(product, 14) + u':' + right(shortNumber(q), 5) + right(amount(a), 12), Plain, Black);
        groupQuantity += q;
        groupAmount += a;
        quantity += q;
        total += a;
    }
    // No further row follows to close the last group, so it is closed here.
    if (!previous.isEmpty())
        groupTotal();
    write(QStringLiteral("G.TOPLAM: ") + number(quantity, 9, 2) + u' ' + right(amount(total), 12), Bold,
          Black);
}

void TXRaporYazici::writeWaiterProducts(db::DataSet& rows, const QString& title, const QColor& color) {
    if (!openSection(rows))
        return;
    write(title, BoldUnderline, color);
    QString previous;
    for (; !rows.eof(); rows.next()) {
        const QString waiter = rows.text(QStringLiteral("GarsonAdi"));
        // There are no subtotals here, so a change of name only needs a new heading. The names
        // stay black while the product lines take the section's colour.
        if (waiter != previous) {
            write(waiter, Bold, Black);
            previous = waiter;
        }
        write(left(rows.text(QStringLiteral("UrunAdi")).left(14), 14) + QStringLiteral(": ") +
                  number(rows.money(QStringLiteral("Adet")), 5, 2) + u' ' +
                  right(amount(rows.money(QStringLiteral("Tutar"))), 10),
              Plain, color);
    }
}

void TXRaporYazici::WriteReturnSection(db::DataSet& rows) {
    writeWaiterProducts(rows, QStringLiteral("       ÜRÜN IADE ANALİZİ        "), Blue);
}

void TXRaporYazici::WriteDeletedSection(db::DataSet& rows) {
    writeWaiterProducts(rows, QStringLiteral("     SİLİNEN ÜRÜN ANALİZİ       "), Red);
}

void TXRaporYazici::WriteAccountSection(db::DataSet& rows) {
    if (!openSection(rows))
        return;
    write(QStringLiteral("       CARİ HESAP ANALİZİ      "), BoldUnderline, Green);
    for (; !rows.eof(); rows.next()) {
        // Each account takes two lines, the name cut to 30 characters and then its debit and
        // credit, since both do not fit on one. Nothing is summed.
        write(left(rows.text(QStringLiteral("Unvan")).left(30), 30), Bold, Green);
        write(QStringLiteral("Borç ") + number(rows.money(QStringLiteral("ToplamBorc")), 9, 2) +
                  QStringLiteral(" Alacak ") + number(rows.money(QStringLiteral("ToplamAlacak")), 9, 2),
              Plain, Green);
    }
}

void TXRaporYazici::WriteDiscountSection(db::DataSet& rows) {
    if (!openSection(rows))
        return;
    write(QStringLiteral("  ÜRÜN BAZINDA İNDİRİM ANALİZİ  "), BoldUnderline, Blue);
    write(QStringLiteral("G.Kodu     Ürün Adı      Tutarı"), Bold, Blue);
    QString previous;
    Money groupSum;
    // Prints previous, the code of the group being closed, so the loop may set previous to the new
    // code only after this has run.
    const auto groupTotal = [&] {
        write(QStringLiteral("G.K. (%1)     Toplam: ").arg(previous) + right(amount(groupSum), 11),
              BoldUnderline, Blue);
    };
    for (; !rows.eof(); rows.next()) {
        const QString code = rows.text(QStringLiteral("GarsonKodu"));
        const Money value = rows.money(QStringLiteral("ToplamTutar"));
        if (!previous.isEmpty() && code != previous) {
            groupTotal();
            write(QString(), Plain, WindowText);
            groupSum = Money();
        }
        // The code is padded to 4 but not cut, so a longer one shifts the rest of the line.
        write(left(code, 4) + u' ' + left(rows.text(QStringLiteral("UrunAdi")).left(14), 14) +
                  QStringLiteral(": ") + right(amount(value), 11),
              Plain, Blue);
        groupSum += value;
        previous = code;
    }
    if (!previous.isEmpty())
        groupTotal();
}

void TXRaporYazici::WriteWaiterPerformanceSection(db::DataSet& rows) {
    if (!openSection(rows))
        return;
    write(QStringLiteral("   GARSON PERFORMANS ANALİZİ    "), BoldUnderline, Purple);
    write(QStringLiteral("G.Adı  Ürün Adı   KDVHaricTutar"), Bold, Purple);
    QString previous;
    Money groupSum;
    const auto groupTotal = [&] {
        // Groups the thousands, as the net column does, so 1234.5 appears as "1.234,50".
        // Quantities are printed per line but not summed.
        write(QStringLiteral("       TOPLAM: ") + number(groupSum, 17, 2, true), BoldUnderline, Purple);
    };
    for (; !rows.eof(); rows.next()) {
        const QString waiter = rows.text(QStringLiteral("GarsonAdi"));
        const Money net = rows.money(QStringLiteral("KDVHaricTutar"));
        if (!previous.isEmpty() && waiter != previous) {
            groupTotal();
            groupSum = Money();
        }
        if (waiter != previous) {
            write(waiter, Bold, Purple);
            previous = waiter;
        }
        write(left(rows.text(QStringLiteral("UrunAdi")).left(12), 12) + u':' +
                  number(rows.money(QStringLiteral("Adet")), 6, 2) + number(net, 13, 2, true),
              Plain, Purple);
        groupSum += net;
    }
    // Needs no check for an open group: openSection has already returned for empty rows, so at
    // least one row was added.
    groupTotal();
}

void TXRaporYazici::WriteWaiterSalesSection(db::DataSet& rows) {
    // The amounts carry the Turkish separators throughout, so there are none to switch here.
    if (!openSection(rows))
        return;
    write(QStringLiteral("G.Adı IndirimTutar KDVHaricTutar"), BoldUnderline, Maroon);
    Money total;
    for (; !rows.eof(); rows.next()) {
        const Money net = rows.money(QStringLiteral("KDVHaricTutar"));
        // The waiter's name is padded to 8 and not cut, so a longer name pushes the amounts right.
        // Only the net amounts go into the closing total.
        write(left(rows.text(QStringLiteral("GarsonAdi")), 8) + QStringLiteral(": ") +
                  right(amount(rows.money(QStringLiteral("IskontaTutar"))), 7) + u' ' +
                  right(amount(net), 14),
              Plain, Maroon);
        total += net;
    }
    write(QStringLiteral("GENEL TOPLAM: ") + right(amount(total), 18), BoldUnderline, Maroon);
}

void TXRaporYazici::WriteWaiterServiceSection(db::DataSet& rows) {
    if (rows.isEmpty()) {
        write(QStringLiteral("Servis ürünü bulunamadı."), Italic, Grey);
        return;
    }
    // The result can be ignored because the rows are known not to be empty; the call is for the
    // rewind and the blank line.
    openSection(rows);
    write(QStringLiteral("    GARSON  SERVIS  SATIŞLARI   "), BoldUnderline, Black);
    write(QStringLiteral("  GARSON  ADET    KDVHaricTutar "), Bold, Black);
    Money count, total;
    for (; !rows.eof(); rows.next()) {
        const Money adet = rows.money(QStringLiteral("SatAdet"));
        const Money net = rows.money(QStringLiteral("KDVHaricTutar"));
        write(left(rows.text(QStringLiteral("GarsonAdi")), 10) + u':' + number(adet, 8, 2) + u' ' +
                  number(net, 12, 2),
              Plain, Black);
        count += adet;
        total += net;
    }
    // The count drops its decimals here to fit 6 characters, while the lines above show two.
    write(QStringLiteral("GENEL TOPLAM:") + number(count, 6, 0) + u' ' + number(total, 12, 2), BoldUnderline,
          Black);
}
