/*
 * Runs the data side of the sales screen and keeps its results in members. SignIn comes first,
 * then ReadSaleSettings and RefreshSalesScreen, because each later step reads the user, settings
 * or bill held in bilgiler_. Showing a bill loads its groups, info, totals and lines. Scans and
 * button touches both end in AddLineToBill, which works on the bill on screen.
 */
#include "SalesPath.h"

#include "core/DMUnit.h"
#include "core/WindowPlacement.h"

#include <algorithm>
#include <stdexcept>

using db::Money;

namespace {

// Being noreturn, it lets callers use a pointer or optional right after the check that calls it.
[[noreturn]] void unexpected(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

} // namespace

TSalesPath::TSalesPath(TDM& dm)
    : dm_(dm)
    , satis_(dm) {}

// The code is looked up in the user list first because the password check also takes the user's
// name.
void TSalesPath::SignIn(const QString& kodu, const QString& sifre) {
    const QList<TGarson> users = dm_.SignInUsers();
    const auto user =
        std::find_if(users.begin(), users.end(), [&kodu](const TGarson& user) { return user.Kodu == kodu; });
    if (user == users.end())
        unexpected(QStringLiteral("Kullanıcı yok: ") + kodu);
    if (!dm_.SignIn(kodu, user->Adi, sifre, bilgiler_))
        unexpected(QStringLiteral("Yanlis sifre girdiniz."));
}

void TSalesPath::ReadSaleSettings() {
    // The INI reads of the window's start-up, in its order; the benchmark has no screen to place.
    const QString monitor = QStringLiteral("Monitor");
    // The values of this read and the IniRead calls below are dropped; only the reads themselves
    // are repeated.
    TWindowPlacement::FromIni({QRect(0, 0, 1280, 1024)});
    TDM::IniRead(monitor, QStringLiteral("Sag Menu modu"), QStringLiteral("0"));
    TDM::IniRead(monitor, QStringLiteral("Sanal Klavye"), QStringLiteral("0"));
    // Code 7 with name KASA gives "7: KASA:".
    dm_.UserStamp = QStringLiteral("%1: %2:").arg(bilgiler_.KullaniciKodu, bilgiler_.KullaniciAdi);
    dm_.UserCode = bilgiler_.KullaniciKodu;
    dm_.IsAdmin = bilgiler_.SysAdmin;
    TDM::IniRead(monitor, QStringLiteral("Urun sutun sayisi"), QStringLiteral("4"));
    TDM::IniRead(monitor, QStringLiteral("Urun satir yuksekligi"), QStringLiteral("70"));
    satis_.ReadSaleSettings(bilgiler_);
}

void TSalesPath::RefreshSalesScreen() {
    // The benchmark's INI keeps the default: no new sale is opened when the page shows.
    if (TDM::IniRead(QStringLiteral("HizliSatis"), QStringLiteral("Acildiginda YeniSatis Yap"),
                     QStringLiteral("0")) == u"1")
        unexpected(QStringLiteral("Açılışta yeni satış kıyaslamada kapalı olmalıdır."));
    LoadQuickSales();
}

void TSalesPath::LoadQuickSales() {
    // Kept aside because AdisyonId becomes -1 once the list is reloaded.
    const int onScreen = bilgiler_.AdisyonId;
    satis_.LoadQuickSales();
    bilgiler_.AdisyonId = -1;
    // The bill on screen stays when it is still listed, else the first one is shown.
    const QList<int> ids = quickSaleIds();
    // With bill 12 on screen, the list 15, 12, 9 keeps 12, while 15, 9 shows 15. An empty list
    // gives bill 0.
    const int shown = ids.contains(onScreen) ? onScreen : ids.value(0, 0);
    ShowBill(QString::number(shown), bilgiler_.HizliSatisDepartmani);
}

// The given department holds only while the groups and the bill info load; the quick-sale
// department is back before the totals and lines are read.
void TSalesPath::ShowBill(const QString& adisyonIdText, const QString& departmanKodu) {
    bilgiler_.DepartmanKodu = departmanKodu;
    LoadGroups();
    bilgiler_.AdisyonId = adisyonIdText.toInt();
    infoText_ = satis_.BillInfo(bilgiler_.AdisyonId);
    bilgiler_.DepartmanKodu = bilgiler_.HizliSatisDepartmani;
    ShowBillTotals();
    satis_.LoadBillLines(bilgiler_.AdisyonId);
}

// Loading the groups also loads the first group's products, so a button index from another group
// no longer applies afterwards.
void TSalesPath::LoadGroups() {
    groups_ = satis_.Groups();
    if (!groups_.isEmpty())
        LoadGroupProducts(groups_.first().Kodu);
}

void TSalesPath::LoadGroupProducts(const QString& grupKodu) {
    products_ = satis_.GroupProducts(grupKodu);
}

void TSalesPath::ShowBillTotals() {
    const std::optional<TSatisVerisi::Tutarlar> tutarlar = satis_.BillTotals(bilgiler_.AdisyonId);
    // A bill without totals shows zero.
    toplam_ = tutarlar ? tutarlar->Toplam : Money();
}

TSalesPath::Line TSalesPath::AddLineToBill(const TUrun& urun, Money adet) {
    // Zero and negative quantities stop the run before anything is sent to the server.
    if (adet <= Money())
        unexpected(QStringLiteral("Adet hatalı"));
    // One step on the server: the open-bill check, the line and the recomputed totals.
    const TBillStep step = satis_.AddLine(bilgiler_.KullaniciKodu, urun, adet);
    const Line line{step.Acik, bilgiler_.AdisyonId, step.SatirId, urun.Kodu, adet};
    // The closed bill is reloaded as a whole, and the caller learns from Acik = false that no line
    // was written.
    if (!step.Acik) {
        // The window tells TBillStep::ClosedMessage and shows the bill as it now is.
        ShowBill(QString::number(bilgiler_.AdisyonId), bilgiler_.HizliSatisDepartmani);
        return line;
    }
    satis_.LoadBillLines(bilgiler_.AdisyonId);
    // The step already returned the new total, so ShowBillTotals and its extra query aren't needed
    // here.
    toplam_ = step.TOPLAM;
    return line;
}

TSalesPath::Line TSalesPath::ScanBarcode(const QString& text) {
    // The lookup also supplies the quantity, which is why a scan takes none from its caller.
    const TOkunanUrun found = satis_.FindScanned(text.trimmed());
    if (!found.Urun)
        unexpected(QStringLiteral("Ürün bulunamadı: ") + found.Kod);
    return AddLineToBill(*found.Urun, found.Adet);
}

TSalesPath::Line TSalesPath::TouchProduct(int index, Money adet) {
    // The index must lie within the products last loaded; at() does not handle one outside the
    // list.
    return AddLineToBill(products_.at(index), adet);
}

QList<int> TSalesPath::quickSaleIds() const {
    const TRowSet& list = satis_.HizliSatislar;
    // The column position is found once by name and then used for each row.
    const int id = list.fieldIndex(QStringLiteral("ID"));
    QList<int> ids;
    for (int r = 0; r < list.rawRowCount(); ++r)
        ids.append(list.rawValue(r, id).toInt());
    return ids;
}
