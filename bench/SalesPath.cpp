#include "SalesPath.h"

#include "core/DMUnit.h"
#include "core/WindowPlacement.h"

#include <stdexcept>

using db::Money;

namespace {

const QString DefaultInfoTemplate = QStringLiteral(
    "<b><FONT size=\"14\"> HIZLI SATIS - [ID]</FONT></b><br> [MKODU] [MADI] [ASAATI] </br> <br><b> "
    "<FONT size=\"10\"> [ACIKLAMA]</b>");

// A state the window would answer with a message is a fault of the benchmark's own data.
[[noreturn]] void unexpected(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

} // namespace

TSalesPath::TSalesPath(TDM& dm)
    : dm_(dm)
    , lines_(dm.Conn) {}

void TSalesPath::SignIn(const QString& kodu, const QString& sifre) {
    db::Query users(dm_.Conn, QStringLiteral("SELECT KODU, ADI FROM korvalis.\"user\" ORDER BY ADI, KODU"));
    users.open();
    if (!users.locate(QStringLiteral("KODU"), kodu))
        unexpected(QStringLiteral("Kullanıcı yok: ") + kodu);
    const QString adi = users.text(QStringLiteral("ADI"));
    if (!dm_.CheckLogin(kodu, sifre))
        unexpected(QStringLiteral("Yanlis sifre girdiniz."));
    bilgiler_.KullaniciAdi = adi;
    bilgiler_.KullaniciKodu = kodu;
    const auto flag = [this, &kodu](const char* column) {
        db::Value value;
        dm_.ScalarVar2(
            QStringLiteral("SELECT %1 FROM korvalis.\"user\" WHERE KODU = :KODU").arg(QLatin1String(column)),
            value, {kodu});
        return value.toInt() == 1;
    };
    bilgiler_.KasaYetkisi = flag("KASAYETKISI");
    bilgiler_.SysAdmin = flag("SYSADMIN");
}

void TSalesPath::ReadSaleSettings() {
    const QString monitor = QStringLiteral("Monitor");
    TWindowPlacement::FromIni({QRect(0, 0, 1280, 1024)});
    TDM::IniRead(monitor, QStringLiteral("Sag Menu modu"), QStringLiteral("0"));
    TDM::IniRead(monitor, QStringLiteral("Sanal Klavye"), QStringLiteral("0"));
    dm_.UserStamp = QStringLiteral("%1: %2:").arg(bilgiler_.KullaniciKodu, bilgiler_.KullaniciAdi);
    dm_.UserCode = bilgiler_.KullaniciKodu;
    dm_.IsAdmin = bilgiler_.SysAdmin;
    TDM::IniRead(monitor, QStringLiteral("Urun sutun sayisi"), QStringLiteral("4"));
    TDM::IniRead(monitor, QStringLiteral("Urun satir yuksekligi"), QStringLiteral("70"));
    const QString genel = QStringLiteral("POS Genel");
    bilgiler_.HizliSatisDepartmani =
        dm_.GetSetting(genel, QStringLiteral("Hizli Satis Departmani"), QStringLiteral("22"));
    bilgiler_.IndirimYuzdesi =
        dm_.GetSetting(QStringLiteral("Indirim"), QStringLiteral("Indirim Yuzdesi"), QStringLiteral("10"));
    bilgiler_.IndirimKurali = dm_.GetSetting(genel, QStringLiteral("Indirim Kurali"), QStringLiteral("0"));
    bilgiler_.Terazivar = dm_.GetSetting(genel, QStringLiteral("Terazivar"), QStringLiteral("1"));
    bilgiler_.DepartmanKodu = bilgiler_.HizliSatisDepartmani;
}

void TSalesPath::RefreshSalesScreen() {
    // The benchmark's INI keeps the default: no new sale is opened when the page shows.
    if (TDM::IniRead(QStringLiteral("HizliSatis"), QStringLiteral("Acildiginda YeniSatis Yap"),
                     QStringLiteral("0")) == u"1")
        unexpected(QStringLiteral("Açılışta yeni satış kıyaslamada kapalı olmalıdır."));
    LoadQuickSales();
}

void TSalesPath::LoadQuickSales() {
    db::Query query(dm_.Conn,
                    QStringLiteral("SELECT ID, DEPKODU, TARIH, ASAATI, STOPLAM, INDTOPLAM, TOPLAM, MODU "
                                   "FROM A_Adisyon WHERE (MASANO = 'HIZLI') AND (KSAATI IS NULL) "
                                   "ORDER BY ASAATI DESC, ID DESC"));
    query.open();
    const int onScreen = bilgiler_.AdisyonId;
    quickSaleIds_.clear();
    for (query.first(); !query.eof(); query.next())
        quickSaleIds_.append(query.value(QStringLiteral("ID")).toInt());
    bilgiler_.AdisyonId = -1;
    const int shown = quickSaleIds_.contains(onScreen) ? onScreen : quickSaleIds_.value(0, 0);
    ShowBill(QString::number(shown), bilgiler_.HizliSatisDepartmani);
}

void TSalesPath::ShowBill(const QString& adisyonIdText, const QString& departmanKodu) {
    QString info = TDM::IniRead(QStringLiteral("Masa Bilgileri HTML"), QStringLiteral("Hizli Satis"),
                                DefaultInfoTemplate);
    bilgiler_.DepartmanKodu = departmanKodu;
    LoadGroups();
    bilgiler_.AdisyonId = adisyonIdText.toInt();
    if (bilgiler_.AdisyonId > 0) {
        dm_.RunQ2(QStringLiteral("SELECT ID, MUSTERIKODU, MUSTERIADI, ACIKLAMA, GARSONKODU, ALAN, ASAATI "
                                 "FROM A_Adisyon WHERE ID = :ID"),
                  {bilgiler_.AdisyonId});
        const auto field = [this](const char* name) { return dm_.Q2.text(QLatin1String(name)); };
        info.replace(QStringLiteral("[ID]"), field("ID"))
            .replace(QStringLiteral("[MKODU]"), field("MUSTERIKODU"))
            .replace(QStringLiteral("[MADI]"), field("MUSTERIADI"))
            .replace(QStringLiteral("[ACIKLAMA]"), field("ACIKLAMA"))
            .replace(QStringLiteral("[TEL]"), field("ALAN"))
            .replace(QStringLiteral("[ASAATI]"), field("ASAATI"));
        infoText_ = info;
    } else {
        infoText_ = QStringLiteral("Hizli satis");
    }
    bilgiler_.DepartmanKodu = bilgiler_.HizliSatisDepartmani;
    ShowBillTotals();
    LoadBillLines();
}

void TSalesPath::LoadGroups() {
    db::Query query(dm_.Conn, QStringLiteral("SELECT KODU, ADI FROM UGRUP ORDER BY KODU ASC"));
    query.open();
    groupCodes_.clear();
    for (query.first(); !query.eof(); query.next())
        groupCodes_.append(query.text(QStringLiteral("KODU")));
    if (!groupCodes_.isEmpty())
        LoadGroupProducts(groupCodes_.first());
}

void TSalesPath::LoadGroupProducts(const QString& grupKodu) {
    db::Query query(dm_.Conn,
                    QStringLiteral("SELECT KODU, ADI, FIYAT, KDV FROM URUN WHERE (GOSTER = '1') AND "
                                   "(GRUP = :GRUPKODU) ORDER BY SIRA ASC NULLS FIRST, ADI ASC, ID"));
    query.setParam(QStringLiteral("GRUPKODU"), grupKodu);
    query.open();
    products_.clear();
    for (query.first(); !query.eof(); query.next())
        products_.append({query.text(QStringLiteral("KODU")), query.text(QStringLiteral("ADI")),
                          query.money(QStringLiteral("FIYAT")), query.money(QStringLiteral("KDV"))});
}

void TSalesPath::ShowBillTotals() {
    if (bilgiler_.AdisyonId <= 0) {
        toplam_ = Money();
        totalTexts_ = {QStringLiteral("0,00"), QStringLiteral("0,00")};
        return;
    }
    dm_.OpenQ1(QStringLiteral("SELECT STOPLAM, TOPLAM, INDTOPLAM, SERVISTUTAR FROM A_Adisyon WHERE ID = :ID"),
               {bilgiler_.AdisyonId});
    toplam_ = dm_.Q1.money(QStringLiteral("TOPLAM"));
    totalTexts_ = {dm_.Q1.money(QStringLiteral("STOPLAM")).toAmountText(), toplam_.toAmountText()};
    dm_.Q1.close();
}

void TSalesPath::LoadBillLines() {
    lines_.close();
    if (bilgiler_.AdisyonId <= 0)
        return;
    lines_.setSql(QStringLiteral(
        "SELECT row_number() OVER (ORDER BY A.ID) AS SIRA, A.ID AS SATIRID, A.URUNKODU, A.ACIKLAMA, A.ADET, "
        "A.BIRIMFIYAT, A.TUTAR, U.ADI, A.SIP, A.PARCALIYAZ, A.SIPARISTARIHI, A.KdvOran, A.IskontaTutar, A.H "
        "FROM A_AdsSatir AS A LEFT JOIN URUN AS U ON A.URUNKODU = U.KODU WHERE A.FISID = :FISID ORDER BY "
        "A.ID"));
    lines_.setParam(QStringLiteral("FISID"), bilgiler_.AdisyonId);
    lines_.open();
}

void TSalesPath::AddLineToBill(const QString& urunKodu, const QString& urunAdi, Money adet, Money birimFiyat,
                               Money kdvOran) {
    if (bilgiler_.DepartmanKodu == bilgiler_.HizliSatisDepartmani && !dm_.IsBillOpen(bilgiler_.AdisyonId))
        unexpected(QStringLiteral("Ekrandaki fiş açık değil: ") + QString::number(bilgiler_.AdisyonId));
    if (adet <= Money())
        unexpected(QStringLiteral("Adet hatalı"));
    dm_.AddBillLine(bilgiler_.KullaniciKodu, QStringLiteral("0"), urunKodu, urunAdi, adet, birimFiyat,
                    kdvOran);
    dm_.RecalcBill();
    LoadBillLines();
    ShowBillTotals();
}

void TSalesPath::ScanBarcode(const QString& text) {
    const QString scanned = text.trimmed();
    const bool label = scanned.size() == 13 && scanned.startsWith(u'2');
    QString code = scanned;
    Money adet = Money::fromInt(1);
    if (label) {
        code = scanned.mid(2, 6);
        bool ok = false;
        const int weight = scanned.mid(8, 5).toInt(&ok);
        adet = Money::fromUnits(int64_t(ok ? weight / 10 : 0) * (Money::Scale / 1000));
    }
    db::Query product(dm_.Conn,
                      QStringLiteral("SELECT GRUP, KODU, ADI, FIYAT, KDV FROM URUN WHERE %1 = :Barkod "
                                     "ORDER BY ID LIMIT 1")
                          .arg(label ? QStringLiteral("KODU") : QStringLiteral("BARKOD")));
    product.setParam(QStringLiteral("Barkod"), code);
    product.open();
    if (product.isEmpty())
        unexpected(QStringLiteral("Ürün bulunamadı: ") + code);
    AddLineToBill(product.text(QStringLiteral("KODU")), product.text(QStringLiteral("ADI")), adet,
                  product.money(QStringLiteral("FIYAT")), product.money(QStringLiteral("KDV")));
}

void TSalesPath::TouchProduct(int index, Money adet) {
    const Product product = products_.at(index);
    AddLineToBill(product.kodu, product.adi, adet, product.fiyat, product.kdv);
}
