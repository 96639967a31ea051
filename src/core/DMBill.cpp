/*
 * Works on bills for the data module: opens a quick sale, adds and changes lines, closes and
 * deletes bills, and holds discounts to their limit. The current bill lives in the sales screen's
 * TBilgiler: NewQuickSale sets its AdisyonId, and AddBillLine and CloseCurrentBill read it back,
 * so Screen must be set before they are called. Line and customer changes go through
 * TBillStep::Run and come back with the bill's totals, or as a refusal with Acik false. The
 * discount amount checks compute in Money's integer units.
 */
#include "DMUnit.h"
#include "platform/db/ColumnLimit.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

using db::Money;

namespace {

const QString PosGenel = QStringLiteral("POS Genel");
const QString DefaultDayEnd = QStringLiteral("06:00:00");

// Throws when no sales screen is bound, so callers can use the reference without a null test of
// their own.
TSalesScreen& screenOf(const TDM& dm) {
    if (!dm.Screen)
        throw std::logic_error("Satış ekranı bağlı değil: adisyon işlemleri yapılamaz.");
    return *dm.Screen;
}

// An end-of-day time as stored in AYAR ("06:00:00", also "6:00"); invalid when unreadable.
QTime parseDayEnd(const QString& text) {
    // The form with seconds is tried first; "6:00" fails it and is read by the second. H takes an
    // hour of one or two digits.
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return {};
}

// rate percent of base at the kuruş, an exact half away from zero as the server rounds a rate
// discount; exact for every amount a column holds (never through a rounded rate).
Money percentAtKurus(Money rate, Money base) {
    // rate × base carries eight decimals; a kuruş is 10^6 of them, and the percent takes two more.
    const __int128 num = __int128(rate.units()) * base.units();
    // Scale is 10^4, so den is 10^8: the 10^6 for a kuruş times the 100 of the percent.
    const __int128 den = __int128(Money::Scale) * Money::Scale;
    // Doubling and adding den rounds a half up, and working on the magnitude makes that away from
    // zero for negative amounts too. 10 percent of 12.35 is 100000 × 123500 = 12350000000; doubled
    // plus den is 24800000000, and divided by 200000000 gives 124 kuruş, where the exact value was
    // 123.5.
    const __int128 magnitude = ((num < 0 ? -num : num) * 2 + den) / (2 * den);
    const int64_t kurus = int64_t(num < 0 ? -magnitude : magnitude);
    // Back from kuruş to Money units, 100 to a kuruş: 124 becomes 12400, which is 1.24.
    return Money::fromUnits(kurus * (Money::Scale / 100));
}

// "%.2f" of the Turkish settings: two decimals, decimal comma, no group separator (the
// quantity text's third decimal is always 0 after rounding to two and is dropped).
QString twoDecimals(Money amount) {
    return amount.rounded(2).toQuantityText().chopped(1);
}

// The discount limit in percent, or nothing when discounts are not limited.
std::optional<Money> discountLimit(const TBilgiler& bilgi) {
    if (bilgi.IndirimKurali != u"1")
        return std::nullopt;
    // A percentage that cannot be read counts as zero, and zero or less means no limit rather than
    // no discount allowed.
    const Money limit = Money::parseTyped(bilgi.IndirimYuzdesi).value_or(Money());
    if (limit <= Money())
        return std::nullopt;
    return limit;
}

// "İndirim oranı %10 değerini aşamaz!": the limit as a whole number.
QString limitText(Money limit) {
    // arg replaces only the %1, and the percent sign before it stays, so a limit of 10 reads
    // "%10".
    return QStringLiteral("İndirim oranı %%1 değerini aşamaz!").arg(limit.rounded(0).toPlainString());
}

using ColumnValues = QList<std::pair<QString, db::Value>>;

// INSERT of one row, each value bound to a parameter named after its column; returns the new ID.
int insertReturningId(db::Connection& conn, const QString& table, const ColumnValues& columns) {
    // The names are joined twice, once plain and once with colons: columns A and B give "(A, B)
    // VALUES (:A, :B)". They become part of the SQL text itself, so they must be fixed names from
    // the code, never user input; only the values are bound.
    QStringList names;
    for (const auto& column : columns)
        names.append(column.first);
    db::Query query(conn,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3) RETURNING ID")
                        .arg(table, names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :"))));
    for (const auto& [name, value] : columns)
        query.setParam(name, value);
    // Opened like a SELECT, because RETURNING answers with a row that holds the new ID.
    query.open();
    return query.value(0).toInt();
}

} // namespace

// Sales after midnight belong to the day before until the day ends. With an end of 06:00, 02:30 on
// 5 March gives 4 March, while 06:00:00 exactly already gives 5 March.
QDate TDM::BusinessDay() {
    QTime dayEnd = parseDayEnd(GetSetting(PosGenel, QStringLiteral("GunSonuSaat"), DefaultDayEnd));
    if (!dayEnd.isValid()) {
        dayEnd = QTime(6, 0);
        // The unreadable setting is overwritten with the default, so later calls read a valid
        // time.
        SetSetting(PosGenel, QStringLiteral("GunSonuSaat"), DefaultDayEnd);
    }
    // The clock is read once, so the time compared and the date returned belong to the same moment
    // even around midnight.
    const QDateTime now = Clock();
    return now.time() >= dayEnd ? now.date() : now.date().addDays(-1);
}

// Stores an empty bill first and then shows it. TARIH and ASAATI take the clock's moment but
// PTARIH the business day, so a sale at 02:30 can carry two different dates.
void TDM::NewQuickSale(const QString& garsonKodu) {
    TSalesScreen& screen = screenOf(*this);
    const QDate day = BusinessDay();
    const QString department =
        GetSetting(PosGenel, QStringLiteral("Hizli Satis Departmani"), QStringLiteral("22"));
    const QDateTime now = Clock();
    const QString quick = QStringLiteral("HIZLI");
    const Money zero;
    const int id = insertReturningId(Conn, QStringLiteral("A_Adisyon"),
                                     {{"DEPKODU", department},
                                      {"MASANO", quick},
                                      {"TARIH", now},
                                      {"ASAATI", now},
                                      {"FISNO", QString()},
                                      {"ODERNO", QStringLiteral("0")},
                                      {"ADISYONNO", 0},
                                      {"GARSONKODU", garsonKodu},
                                      {"YETKILIKODU", garsonKodu},
                                      {"TUR", QStringLiteral("SATIS")},
                                      {"MUSTERIKODU", quick},
                                      {"MUSTERIADI", QStringLiteral("Hızlı Satış")},
                                      {"MUSTERIBAKIYE", zero},
                                      {"INDORAN", zero},
                                      {"INDTOPLAM", zero},
                                      {"SERVISORAN", zero},
                                      {"SERVISTUTAR", zero},
                                      {"TOPLAM", zero},
                                      {"FVDNO", QStringLiteral("11111111111")},
                                      {"KDV", zero},
                                      {"MATRAH", zero},
                                      {"ONAKIT", zero},
                                      {"OKK", zero},
                                      {"OTICKET", zero},
                                      {"OTICKET2", zero},
                                      {"OTICKET3", zero},
                                      {"OTICKET4", zero},
                                      {"OACIK", zero},
                                      {"YTOPLAM", zero},
                                      {"ITOPLAM", zero},
                                      {"DTOPLAM", zero},
                                      {"KISI", 1},
                                      {"MODANO", QString()},
                                      {"MKNO", 0},
                                      {"FISLI", 1},
                                      {"STOPLAM", zero},
                                      {"FATURALI", 0},
                                      {"ACIKLAMA", QString()},
                                      {"FADRESI", QString()},
                                      {"INDIRIMLI", 0},
                                      {"KREDILI", 0},
                                      {"PTARIH", day},
                                      {"MODU", 0},
                                      {"OKCCihazNo", QString()}});
    TBilgiler& bilgi = screen.bilgiler();
    // From here the new bill is the current one, which AddBillLine, CloseCurrentBill and
    // RecalcBill(0) work on; it must be set before any of them runs.
    bilgi.AdisyonId = id;
    if (screen.LcdAktif())
        screen.LcdYeniAdisyon();
    screen.ShowBill(QString::number(id), bilgi.HizliSatisDepartmani);
}

// Checks both factors and then their product, since two values that each fit their column can
// multiply to one that does not.
void TDM::CheckLineValues(Money adet, Money birimFiyat) {
    const QString table = QStringLiteral("A_AdsSatir");
    db::checkFits(Conn, table, QStringLiteral("ADET"), adet, QStringLiteral("Adet"));
    db::checkFits(Conn, table, QStringLiteral("BIRIMFIYAT"), birimFiyat, QStringLiteral("Birim fiyat"));
    // A product beyond what a Money holds is beyond every amount column too.
    const std::optional<Money> amount = adet.timesChecked(birimFiyat);
    // When the multiplication overflows, the largest Money stands in for the product, so the same
    // check and the same field name cover that case.
    db::checkFits(Conn, table, QStringLiteral("TUTAR"), amount.value_or(Money::fromUnits(INT64_MAX)),
                  QStringLiteral("Satır tutarı (adet × birim fiyat)"));
}

TBillStep TDM::AddBillLine(const QString& garsonKodu, const QString& h, const QString& urunKodu,
                           [[maybe_unused]] const QString& urunAdi, Money adet, Money birimFiyat,
                           Money kdvOran) {
    TBilgiler& bilgi = screenOf(*this).bilgiler();
    // Rounded before the check, so the price checked is the very price sent to the server.
    const Money price = birimFiyat.rounded(2);
    CheckLineValues(adet, price);
    const TBillStep step = TBillStep::Run(
        Conn,
        QStringLiteral("bill_add_line(:FISID, :URUNKODU, :ADET, :BIRIMFIYAT, :GARSONKODU, :H, :PTARIH, "
                       ":KdvOran)"),
        {{QStringLiteral("FISID"), bilgi.AdisyonId},
         {QStringLiteral("URUNKODU"), urunKodu},
         {QStringLiteral("ADET"), adet},
         {QStringLiteral("BIRIMFIYAT"), price},
         {QStringLiteral("GARSONKODU"), garsonKodu},
         {QStringLiteral("H"), h},
         {QStringLiteral("PTARIH"), BusinessDay()},
         {QStringLiteral("KdvOran"), kdvOran}});
    // A refused step leaves SatirId on the line it named before.
    if (step.Acik)
        bilgi.SatirId = step.SatirId;
    return step;
}

// Works on the bill and line given, not on the screen's current ones, and leaves the screen's
// SatirId alone.
TBillStep TDM::ChangeLinePrice(int adisyonId, int satirId, Money birimFiyat, const QString& kullanici) {
    return TBillStep::Run(Conn,
                          QStringLiteral("bill_set_line_price(:FISID, :ID, :BIRIMFIYAT, :SonTarihKullanici)"),
                          {{QStringLiteral("FISID"), adisyonId},
                           {QStringLiteral("ID"), satirId},
                           {QStringLiteral("BIRIMFIYAT"), birimFiyat},
                           {QStringLiteral("SonTarihKullanici"), kullanici}});
}

// All customer fields go in one step, so an empty field in musteri is sent as empty rather than
// left out.
TBillStep TDM::SetBillCustomer(int adisyonId, const TBillCustomer& musteri) {
    return TBillStep::Run(
        Conn,
        QStringLiteral("bill_set_customer(:ID, :MUSTERIKODU, :MUSTERIADI, :FUNVANI, :FADRESI, :FVD, :FVDNO)"),
        {{QStringLiteral("ID"), adisyonId},
         {QStringLiteral("MUSTERIKODU"), musteri.Kodu},
         {QStringLiteral("MUSTERIADI"), musteri.Adi},
         {QStringLiteral("FUNVANI"), musteri.Unvan},
         {QStringLiteral("FADRESI"), musteri.Adres},
         {QStringLiteral("FVD"), musteri.Vd},
         {QStringLiteral("FVDNO"), musteri.VdNo}});
}

void TDM::RecalcBill(int adisyonId) {
    // Zero stands for the current bill; only then is a sales screen needed, and without one the
    // call throws.
    const int id = adisyonId == 0 ? screenOf(*this).bilgiler().AdisyonId : adisyonId;
    ExecPos(QStringLiteral("SELECT * FROM up_AdisyonTutarHesapla(:ID)"), {id});
}

// False for a bill that is not stored as well as for a closed one, so the answer cannot tell the
// two apart. TBillRefusal::Tell does that.
bool TDM::IsBillOpen(int adisyonId) {
    return ScalarVar(QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE ID = :ID AND KSAATI IS NULL"),
                     {adisyonId})
               .toInt64() == 1;
}

bool TDM::HasPendingLines(const QString& fisId) {
    // Uses the shared Q1 and leaves the lines open in it, so a caller must not still be reading
    // another result there.
    OpenQ1(QStringLiteral("SELECT ID FROM A_AdsSatir WHERE FISID = :FISID AND SIP = 0 ORDER BY ID"), {fisId});
    return !Q1.isEmpty();
}

bool TDM::PaymentTaken(int adisyonId) {
    db::Query query(Conn, QStringLiteral("SELECT * FROM sp_OdemeAlindiMi(:AdisyonId)"));
    query.setParam(QStringLiteral("AdisyonId"), adisyonId);
    query.open();
    // No answer row counts as not taken.
    return !query.isEmpty() && query.toInt(QStringLiteral("OdemeAlindi")) == 1;
}

Money TDM::BillSubtotal(int adisyonId) {
    return ScalarVar(QStringLiteral("SELECT STOPLAM FROM A_Adisyon WHERE ID = :ID LIMIT 1"), {adisyonId})
        .toMoney();
}

// Refuses while lines with SIP = 0 remain. Otherwise it puts a "Z" before the trimmed table
// number, " 12 " becoming "Z12", which Reopen later strips again. COALESCE is needed because
// joining "Z" to a null would leave the table number null.
void TDM::CloseCurrentBill() {
    const int id = screenOf(*this).bilgiler().AdisyonId;
    if (HasPendingLines(QString::number(id))) {
        Info(QStringLiteral("Bekleyen Siparişler Var"));
        return;
    }
    // One statement reads and writes the table number; a bill closed meanwhile elsewhere keeps
    // its closing time and does not get a second "Z".
    ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET KSAATI = :KSAATI, MASANO = 'Z' || btrim(COALESCE(MASANO, '')) "
                       "WHERE ID = :ID AND KSAATI IS NULL"),
        {Clock(), id});
}

bool TDM::CheckDiscountRate(const TBilgiler& bilgi, Money rate) {
    const std::optional<Money> limit = discountLimit(bilgi);
    // The limit itself passes: with a limit of 10, a rate of 10 is accepted and 10.01 is refused.
    if (!limit || rate <= *limit)
        return true;
    ShowMessageForm(limitText(*limit), false, 3);
    return false;
}

bool TDM::CheckDiscountAmount(const TBilgiler& bilgi, int adisyonId, Money rate) {
    // The rate is turned into an amount only inside checkDiscount, so both sides of the comparison
    // use the same reading of the subtotal.
    return checkDiscount(bilgi, adisyonId, [rate](Money subtotal) { return percentAtKurus(rate, subtotal); });
}

bool TDM::CheckGivenDiscount(const TBilgiler& bilgi, int adisyonId, Money amount) {
    // The amount is already fixed, so the subtotal handed to the function is ignored.
    return checkDiscount(bilgi, adisyonId, [amount](Money) { return amount; });
}

bool TDM::checkDiscount(const TBilgiler& bilgi, int adisyonId, const std::function<Money(Money)>& kept) {
    const std::optional<Money> limit = discountLimit(bilgi);
    if (!limit)
        return true;
    const Money subtotal = BillSubtotal(adisyonId);
    // With nothing on the bill there is no share to measure against, so the check passes.
    if (subtotal <= Money())
        return true;
    // Compared as amounts: the discount the bill would keep against the limit's share of the
    // subtotal at the kuruş, the maximum the message shows; that maximum passes, a kuruş more not.
    const Money allowed = percentAtKurus(*limit, subtotal);
    // With a limit of 10 and a subtotal of 12.35, allowed is 1.24: a discount of 1.24 passes, and
    // 1.25 is refused with "1,24 TL" in the message.
    if (kept(subtotal) <= allowed)
        return true;
    ShowMessageForm(limitText(*limit) +
                        QStringLiteral("\r\nMaksimum indirim: %1 TL").arg(twoDecimals(allowed)),
                    false, 3);
    return false;
}

void TDM::RemoveBillAccountMovement(int adisyonId) {
    // The movement is found by the bill's ID in ACOUNTER. No transaction is opened here;
    // DeleteBill and Reopen call this inside theirs, so the removal and the change to the bill are
    // committed together.
    DeleteWithLog(QStringLiteral("A_MusIslem"), QStringLiteral("ACOUNTER"), UserCode,
                  QString::number(adisyonId));
}

bool TDM::DeleteBill(int adisyonId) {
    // The bill's account movement leaves with it, logged, in the same unit of work.
    db::Transaction unit(Conn);
    RemoveBillAccountMovement(adisyonId);
    db::Query query(Conn, QStringLiteral("SELECT * FROM up_AdisyonSil(:SILEN, :ID)"));
    query.setParam(QStringLiteral("SILEN"), screenOf(*this).bilgiler().KullaniciKodu);
    query.setParam(QStringLiteral("ID"), adisyonId);
    query.open();
    // Anything but "OK" leaves before the commit, so the account movement removed above is not
    // committed without its bill.
    if (query.isEmpty() || query.text(QStringLiteral("RES")) != u"OK")
        return false;
    unit.commit();
    return true;
}

void TDM::UpdateCost(const QString& urunKodu) {
    db::Query query(Conn, QStringLiteral("SELECT * FROM up_UrunMaliyetGuncelle(:URUNKODU)"));
    // An empty code is bound as an empty Value instead of an empty text, so the server function
    // can tell the two apart.
    query.setParam(QStringLiteral("URUNKODU"), urunKodu.isEmpty() ? db::Value() : db::Value(urunKodu));
    query.open();
    // A failed update is only told to the user; the caller gets no sign of it.
    if (query.isEmpty() || query.value(0).toString() != u"OK")
        Info(QStringLiteral("Maliyetler guncellenemedi"));
}

// "AZ-9" becomes "BA-0": 9 wraps to 0, the dash is passed over, Z wraps to A and A moves up to B.
// The length never grows, so "99" comes back as "00".
QString TDM::NextCode(const QString& code) {
    // Digits and letters count up from the end with a carry (9 → 0, Z → A); any other
    // character, such as a separator, is kept and passes the carry on to its left.
    static const std::pair<char16_t, char16_t> ranges[] = {{u'0', u'9'}, {u'A', u'Z'}, {u'a', u'z'}};
    QString next = code;
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        const char16_t c = next[i].unicode();
        const auto range = std::find_if(std::begin(ranges), std::end(ranges),
                                        [c](auto r) { return c >= r.first && c <= r.second; });
        if (range == std::end(ranges))
            continue;
        // A character below the end of its range takes the carry, and nothing to its left changes.
        if (c < range->second) {
            next[i] = QChar(char16_t(c + 1));
            break;
        }
        next[i] = QChar(range->first);
    }
    return next;
}

QString TDM::ReverseString(const QString& s) {
    // Reversed by code point, because turning the UTF-16 units around would swap the halves of a
    // surrogate pair and break characters such as emoji.
    QList<uint> codePoints = s.toUcs4();
    std::reverse(codePoints.begin(), codePoints.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
}
