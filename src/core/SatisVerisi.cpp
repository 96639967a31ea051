/*
 * Runs the statements behind quick sales, from the list of open bills through the product lookup
 * to the steps that change a bill's lines. Reads of bills, groups and products use a local query
 * and hand over copies, while the info row and the totals go through the data module's shared Q2
 * and Q1, whose rows must be used before the next statement there. The steps that change lines
 * return a TBillStep and do not reload Satirlar here; LoadBillLines does that.
 */
#include "SatisVerisi.h"

#include "DMUnit.h"
#include "platform/grid/DisplayFormat.h"

#include <QHash>
#include <QRegularExpression>

using db::Money;

namespace {

// Passed to IniRead as the default template. Each bracketed name in it must be one that
// FillBillInfo knows, or it would appear on screen literally.
const QString DefaultBillInfo = QStringLiteral(
    "<b><FONT size=\"14\"> HIZLI SATIS - [ID]</FONT></b><br> [MKODU] [MADI] [ASAATI] </br> <br><b> <FONT "
    "size=\"10\"> [ACIKLAMA]</b>");

} // namespace

// dm_ is declared after both row sets, so their initialisers take the connection from the
// parameter dm; dm_ is not bound yet at that point. The LEFT JOIN keeps a line whose product is
// not in URUN, with a Null ADI, and SIRA numbers the lines from 1 in ID order.
TSatisVerisi::TSatisVerisi(TDM& dm)
    : HizliSatislar(dm.Conn)
    , Satirlar(dm.Conn, QStringLiteral(
                            "SELECT row_number() OVER (ORDER BY A.ID) AS SIRA, A.ID AS SATIRID, A.URUNKODU, "
                            "A.ACIKLAMA, A.ADET, A.BIRIMFIYAT, A.TUTAR, U.ADI, A.SIP, A.PARCALIYAZ, "
                            "A.SIPARISTARIHI, A.KdvOran, A.IskontaTutar, A.H FROM A_AdsSatir AS A LEFT JOIN "
                            "URUN AS U ON A.URUNKODU = U.KODU WHERE A.FISID = :FISID ORDER BY A.ID"))
    , dm_(dm) {}

void TSatisVerisi::ReadSaleSettings(TBilgiler& bilgiler) {
    const QString genel = QStringLiteral("POS Genel");
    bilgiler.HizliSatisDepartmani =
        dm_.GetSetting(genel, QStringLiteral("Hizli Satis Departmani"), QStringLiteral("22"));
    bilgiler.IndirimYuzdesi =
        dm_.GetSetting(QStringLiteral("Indirim"), QStringLiteral("Indirim Yuzdesi"), QStringLiteral("10"));
    bilgiler.IndirimKurali = dm_.GetSetting(genel, QStringLiteral("Indirim Kurali"), QStringLiteral("0"));
    // TTeraziLink counts a scale as present only when this text is exactly "1".
    bilgiler.Terazivar = dm_.GetSetting(genel, QStringLiteral("Terazivar"), QStringLiteral("1"));
    // Must follow the read of HizliSatisDepartmani above, whose value it copies.
    bilgiler.DepartmanKodu = bilgiler.HizliSatisDepartmani;
}

void TSatisVerisi::LoadQuickSales() {
    // KSAATI IS NULL picks the bills still open; ID DESC settles the order of bills with the same
    // ASAATI.
    db::Query query(dm_.Conn,
                    QStringLiteral("SELECT ID, DEPKODU, TARIH, ASAATI, STOPLAM, INDTOPLAM, TOPLAM, MODU "
                                   "FROM A_Adisyon WHERE (MASANO = 'HIZLI') AND (KSAATI IS NULL) "
                                   "ORDER BY ASAATI DESC, ID DESC"));
    query.open();
    HizliSatislar.Assign(query);
}

QString TSatisVerisi::BillInfo(int adisyonId) {
    const QString sablon =
        TDM::IniRead(QStringLiteral("Masa Bilgileri HTML"), QStringLiteral("Hizli Satis"), DefaultBillInfo);
    if (adisyonId <= 0)
        return QStringLiteral("Hizli satis");
    dm_.RunQ2(QStringLiteral("SELECT ID, MUSTERIKODU, MUSTERIADI, ACIKLAMA, GARSONKODU, ALAN, ASAATI "
                             "FROM A_Adisyon WHERE ID = :ID"),
              {adisyonId});
    // Q2 is shared, so its row is turned into text at once, before another statement can replace
    // it.
    return FillBillInfo(sablon, dm_.Q2);
}

// Builds the result piece by piece: the text before a match, the escaped value, and at last the
// tail. When ID shows as 7, "No [ID], [X]" becomes "No 7, [X]", since a name outside the pattern
// is left alone; a template without placeholders comes back unchanged.
QString TSatisVerisi::FillBillInfo(const QString& sablon, const db::DataSet& bill) {
    const auto field = [&bill](const char* name) {
        return grid::displayText(bill.value(QString::fromLatin1(name)), grid::Format::Auto);
    };
    // Keep these keys in step with the pattern below: a name found only in the pattern would turn
    // into empty text. MASA, DURUM, KISI and GARSON have empty values, so their placeholders
    // disappear instead of showing in brackets.
    const QHash<QString, QString> values = {
        {QStringLiteral("ID"), field("ID")},           {QStringLiteral("MKODU"), field("MUSTERIKODU")},
        {QStringLiteral("MADI"), field("MUSTERIADI")}, {QStringLiteral("ACIKLAMA"), field("ACIKLAMA")},
        {QStringLiteral("MASA"), QString()},           {QStringLiteral("DURUM"), QString()},
        {QStringLiteral("KISI"), QString()},           {QStringLiteral("GARSON"), QString()},
        {QStringLiteral("TEL"), field("ALAN")},        {QStringLiteral("ASAATI"), field("ASAATI")},
    };
    // One pass: a value that holds a placeholder's name is shown as it is.
    static const QRegularExpression placeholder(
        QStringLiteral("\\[(ID|MKODU|MADI|ACIKLAMA|MASA|DURUM|KISI|GARSON|TEL|ASAATI)\\]"));
    QString filled;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(sablon); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += sablon.mid(from, match.capturedStart() - from);
        // Escaping keeps a value such as "A<B" from being read as markup inside the HTML template.
        filled += values.value(match.captured(1)).toHtmlEscaped();
        from = match.capturedEnd();
    }
    return filled + sablon.mid(from);
}

std::optional<TSatisVerisi::Tutarlar> TSatisVerisi::BillTotals(int adisyonId) {
    if (adisyonId <= 0)
        return std::nullopt;
    dm_.OpenQ1(QStringLiteral("SELECT STOPLAM, TOPLAM, INDTOPLAM, SERVISTUTAR FROM A_Adisyon WHERE ID = :ID"),
               {adisyonId});
    // The amounts are copied out first, because Q1 is closed before they are returned.
    const Tutarlar tutarlar{dm_.Q1.money(QStringLiteral("STOPLAM")), dm_.Q1.money(QStringLiteral("TOPLAM")),
                            dm_.Q1.money(QStringLiteral("INDTOPLAM"))};
    dm_.Q1.close();
    return tutarlar;
}

void TSatisVerisi::LoadBillLines(int adisyonId) {
    Satirlar.Load(adisyonId);
}

QList<TUrunGrubu> TSatisVerisi::Groups() {
    db::Query query(dm_.Conn, QStringLiteral("SELECT KODU, ADI FROM UGRUP ORDER BY KODU ASC"));
    query.open();
    QList<TUrunGrubu> groups;
    for (; !query.eof(); query.next())
        groups.append({query.text(QStringLiteral("KODU")), query.text(QStringLiteral("ADI"))});
    return groups;
}

// Four values fill the first four fields of TUrun in declaration order, which leaves Terazili
// false. ID as the last sort key gives products with equal SIRA and ADI a fixed order.
QList<TUrun> TSatisVerisi::GroupProducts(const QString& grupKodu) {
    // SIRA Null first, as the products were always ordered.
    db::Query query(dm_.Conn,
                    QStringLiteral("SELECT KODU, ADI, FIYAT, KDV FROM URUN WHERE (GOSTER = '1') AND "
                                   "(GRUP = :GRUPKODU) ORDER BY SIRA ASC NULLS FIRST, ADI ASC, ID"));
    query.setParam(QStringLiteral("GRUPKODU"), grupKodu);
    query.open();
    QList<TUrun> products;
    for (; !query.eof(); query.next())
        products.append({query.text(QStringLiteral("KODU")), query.text(QStringLiteral("ADI")),
                         query.money(QStringLiteral("FIYAT")), query.money(QStringLiteral("KDV"))});
    return products;
}

TOkunanUrun TSatisVerisi::FindScanned(const QString& scanned) {
    // Length and first character alone decide: a 13-character code starting with 2 is searched in
    // KODU, never in BARKOD.
    const bool label = scanned.size() == 13 && scanned.startsWith(u'2');
    TOkunanUrun found{scanned, Money::fromInt(1), std::nullopt};
    if (label) {
        found.Kod = scanned.mid(2, 6);
        bool ok = false;
        const int weight = scanned.mid(8, 5).toInt(&ok);
        // For 2012345601257 the product code is 123456 and the weight part is 01257; dividing by
        // 10 drops the check digit 7 and leaves 125 grams, a quantity of 0.125. Scale / 1000 is
        // the number of Money units in one gram. A part that is not a number gives quantity 0.
        found.Adet = Money::fromUnits(int64_t(ok ? weight / 10 : 0) * (Money::Scale / 1000));
    }
    // Several products may carry one barcode: the oldest is taken.
    db::Query product(dm_.Conn,
                      QStringLiteral("SELECT GRUP, KODU, ADI, FIYAT, KDV FROM URUN WHERE %1 = :Barkod "
                                     "ORDER BY ID LIMIT 1")
                          .arg(label ? QStringLiteral("KODU") : QStringLiteral("BARKOD")));
    product.setParam(QStringLiteral("Barkod"), found.Kod);
    product.open();
    if (!product.isEmpty())
        found.Urun = TUrun{product.text(QStringLiteral("KODU")), product.text(QStringLiteral("ADI")),
                           product.money(QStringLiteral("FIYAT")), product.money(QStringLiteral("KDV"))};
    // Without a match Urun stays empty, but Kod and Adet still tell what was looked for.
    return found;
}

// Price and VAT rate are taken from urun as it was read earlier, not read again here. No bill ID
// is passed, unlike in ChangeQuantity and DeleteLine.
TBillStep TSatisVerisi::AddLine(const QString& garsonKodu, const TUrun& urun, Money adet) {
    return dm_.AddBillLine(garsonKodu, QStringLiteral("0"), urun.Kodu, urun.Adi, adet, urun.Fiyat, urun.Kdv);
}

// fark is a difference, not the new quantity: going from 2 to 1.5 takes -0.5.
TBillStep TSatisVerisi::ChangeQuantity(int adisyonId, int satirId, Money fark) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_change_quantity(:FISID, :ID, :FARK)"),
                          {{QStringLiteral("FISID"), adisyonId},
                           {QStringLiteral("ID"), satirId},
                           {QStringLiteral("FARK"), fark}});
}

TBillStep TSatisVerisi::DeleteLine(int adisyonId, int satirId) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_delete_line(:FISID, :ID)"),
                          {{QStringLiteral("FISID"), adisyonId}, {QStringLiteral("ID"), satirId}});
}

// The conditions sit in the DELETE itself, so the caller needs no check of its own beforehand. A
// Null STOPLAM or TOPLAM does not equal 0, so a bill with one stays. ID selects the bill, and a
// row count of 1 means it was removed.
bool TSatisVerisi::DeleteEmptyBill(int adisyonId, const QString& departmanKodu) {
    db::Query remove(
        dm_.Conn, QStringLiteral("DELETE FROM A_Adisyon WHERE ID = :ID AND MASANO = 'HIZLI' AND DEPKODU = "
                                 ":DEPKODU AND KSAATI IS NULL AND STOPLAM = 0 AND TOPLAM = 0 AND NOT EXISTS "
                                 "(SELECT 1 FROM A_AdsSatir S WHERE S.FISID = A_Adisyon.ID)"));
    remove.setParam(QStringLiteral("ID"), adisyonId);
    remove.setParam(QStringLiteral("DEPKODU"), departmanKodu);
    return remove.execute() == 1;
}

// A closed bill is not matched and stays unchanged; the caller is not told whether a row was
// updated.
void TSatisVerisi::ResumeWaitingBill(int adisyonId) {
    dm_.ExecPos(QStringLiteral("UPDATE A_Adisyon SET MODU = 0 WHERE ID = :ID AND KSAATI IS NULL"),
                {adisyonId});
}

TBillStep TSatisVerisi::MarkLinesSent(int adisyonId) {
    return TBillStep::Run(dm_.Conn, QStringLiteral("bill_mark_lines_sent(:ID)"),
                          {{QStringLiteral("ID"), adisyonId}});
}
