#include "PosOdeme.h"

#include "BillStep.h"
#include "DMUnit.h"
#include "OkcThread.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QEventLoop>
#include <QPushButton>
#include <QSet>
#include <exception>

namespace {

// The exit code the payment run reports when the program could not run or gave no code.
constexpr int PaymentFailureCode = 99;
// The same for the refund.
constexpr int RefundFailureCode = -1;

// The bills with a device run under way; used on the main thread only.
QSet<int>& running() {
    static QSet<int> bills;
    return bills;
}

// Marks a bill as having a run under way for as long as the guard lives.
class RunGuard {
public:
    explicit RunGuard(int adisyonId)
        : adisyonId_(adisyonId) {
        running().insert(adisyonId_);
    }
    ~RunGuard() { running().remove(adisyonId_); }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    int adisyonId_;
};

// A run's result is logged after the device has acted: a log that cannot be written must not
// keep the result from being handled, so its failure goes to the error log instead.
void logResult(const QString& line) {
    try {
        TDM::AppendExeLog(line);
    } catch (const std::exception& e) {
        TDM::LogError(QString::fromUtf8(e.what()), QStringLiteral("Pos ödeme"));
    }
}

QString notOpenMessage(int adisyonId) {
    return QStringLiteral("Adisyon %1 açık değil, kapatılamadı. Lütfen kontrol edin.").arg(adisyonId);
}

} // namespace

TPosOdeme::TPosOdeme(TDM& dm, QObject* parent)
    : QObject(parent)
    , dm_(dm) {}

TPosOdeme::~TPosOdeme() {
    // Results of runs still under way no longer reach this object: their bills are free again.
    for (int adisyonId : runs_)
        running().remove(adisyonId);
}

bool TPosOdeme::RunningFor(int adisyonId) {
    return running().contains(adisyonId);
}

bool TPosOdeme::AnyRunning() {
    return !running().isEmpty();
}

QString TPosOdeme::BusyMessage(int adisyonId) {
    return QStringLiteral("Adisyon %1 için cihaz işlemi sürüyor. Lütfen bitmesini bekleyin.").arg(adisyonId);
}

QString TPosOdeme::IntegrationPath() {
    return TDM::IniRead(QStringLiteral("Entegrasyon"), QStringLiteral("ExePath"),
                        QStringLiteral("C:\\Korvalis\\Kartelon\\Kartelon.exe"));
}

QString TPosOdeme::ExitCodeMessage(int exitCode) {
    switch (exitCode) {
    case 25:
        return QStringLiteral("Geçersiz indirim oranı. (Kod 25)");
    case 26:
        return QStringLiteral("Geçersiz artırım oranı. (Kod 26)");
    case 27:
        return QStringLiteral("İskonto tipi bulunamadı. (Kod 27)");
    case 28:
        return QStringLiteral("Sepet boş olamaz. (Kod 28)");
    case 29:
        return QStringLiteral("Kısmi ürün yalnızca nihai tüketiciye satılabilir. (Kod 29)");
    case 30:
        return QStringLiteral("Devam eden satış var. (Kod 30)");
    case 31:
        return QStringLiteral("Doküman tipi boş olamaz. (Kod 31)");
    case 32:
        return QStringLiteral("Doküman tipi ve satış uygulaması uyuşmaz. (Kod 32)");
    case 33:
        return QStringLiteral("Harici uygulama ismi boş olamaz / POS işlem hatası. (Kod 33)");
    case 44:
        return QStringLiteral("İade işlemi başarısız. (Kod 44)");
    case 70:
        return QStringLiteral("Bilinmeyen satış kontrol hatası. (Kod 70)");
    case 71:
        return QStringLiteral("Seri numarası uyuşmazlığı. (Kod 71)");
    case 72:
        return QStringLiteral("POS ve cihaz zaman uyuşmazlığı. (Kod 72)");
    case 73:
        return QStringLiteral("İşlem sıra numarası hatası. (Kod 73)");
    case 74:
        return QStringLiteral("FingerPrint uyuşmazlığı. (Kod 74)");
    case 75:
        return QStringLiteral("Bilinmeyen satış başlatma hatası. (Kod 75)");
    case 76:
        return QStringLiteral("Bilinmeyen satış tamamlama hatası. (Kod 76)");
    case 77:
        return QStringLiteral("Sistem hatası. (Kod 77)");
    case 99:
        return QStringLiteral("Kartelon.exe genel hata verdi. (Kod 99)");
    default:
        return QStringLiteral("Bilinmeyen hata kodu: ") + QString::number(exitCode);
    }
}

const QString TPosOdeme::SecondDocumentQuestion =
    QStringLiteral("Bu adisyon için cihazda daha önce belge düzenlenmiş. Yeni bir belge için cihaza "
                   "gönderilsin mi?");

void TPosOdeme::BtnPavoMasaOdemeAlClick(int adisyonId, const TBilgiler& bilgiler) {
    if (!bilgiler.KasaYetkisi)
        return;
    if (adisyonId <= 0) {
        TDM::Info(QStringLiteral("Geçerli bir ID bulunamadı."));
        return;
    }
    if (RunningFor(adisyonId)) {
        TDM::Info(BusyMessage(adisyonId));
        return;
    }
    if (!dm_.IsBillOpen(adisyonId)) {
        // Paid or deleted at another counter meanwhile: the sales screen is read again either way.
        TBillRefusal{.ShowAsItNowIs = RefreshSalesScreen, .Leave = RefreshSalesScreen}.Tell(
            dm_.Conn, adisyonId, TBillStep::PaidMessage);
        return;
    }
    // An open bill with a device document was paid on the device and reopened: a second document
    // for it goes only when the cashier asks for it.
    if (dm_.PaymentTaken(adisyonId) && !TDM::Confirm(SecondDocumentQuestion))
        return;
    const QString cihazNo = SelectPosDevice();
    if (cihazNo.isEmpty())
        return;
    StartIntegrationRun(adisyonId, cihazNo);
    // Texts with a device number are filled in one pass, so that a number holding "%1" stays as is.
    status(
        QStringLiteral("Fiş %1 için ödeme başlatıldı. Cihaz: %2").arg(QString::number(adisyonId), cihazNo));
}

QString TPosOdeme::SelectPosDevice() {
    db::Query query(dm_.Conn, QStringLiteral("SELECT PavoCihazNo, CihazAdi FROM PosCihazlar WHERE Aktif = 1 "
                                             "ORDER BY ID"));
    query.open();
    QList<TCihazSecimFormu::Device> devices;
    for (query.first(); !query.eof(); query.next())
        devices.append({query.text(QStringLiteral("PavoCihazNo")), query.text(QStringLiteral("CihazAdi"))});
    if (devices.isEmpty()) {
        dialogs::service().message(QStringLiteral("Aktif cihaz bulunamadı."));
        return {};
    }
    if (devices.size() == 1)
        return devices.first().CihazNo;
    TCihazSecimFormu CihazSecimFormu(devices);
    if (dialogs::service().execModal(CihazSecimFormu) != QDialog::Accepted)
        return {};
    return CihazSecimFormu.SecilenCihaz;
}

void TPosOdeme::StartIntegrationRun(int adisyonId, const QString& cihazNo) {
    // Logged before the start: a run that cannot be logged does not start.
    TDM::AppendExeLog(QStringLiteral("Pos odeme denemesi: AdisyonID=%1, Cihaz=%2")
                          .arg(QString::number(adisyonId), cihazNo));
    running().insert(adisyonId);
    runs_.append(adisyonId);
    TOkcThread::Create(IntegrationPath(), {QString::number(adisyonId), cihazNo}, adisyonId, cihazNo,
                       PaymentFailureCode, this, command::slot([this, adisyonId, cihazNo](int exitCode) {
                           OnIntegrationDone(adisyonId, cihazNo, exitCode);
                       }));
}

void TPosOdeme::OnIntegrationDone(int adisyonId, const QString& cihazNo, int exitCode) {
    // The bill is free again whatever happens below.
    running().remove(adisyonId);
    runs_.removeOne(adisyonId);
    logResult(QStringLiteral("Pos odeme sonucu: AdisyonID=%1, Cihaz=%2, Kod=%3")
                  .arg(QString::number(adisyonId), cihazNo, QString::number(exitCode)));
    if (exitCode != 0) {
        TDM::Info(ExitCodeMessage(exitCode));
        return;
    }
    FinishPaidBill(adisyonId);
}

void TPosOdeme::FinishPaidBill(int adisyonId) {
    // A Null payment column counts as nothing paid on that kind; a Null total never matches.
    db::Query bill(dm_.Conn, QStringLiteral("SELECT CASE WHEN COALESCE(ONAKIT, 0) + COALESCE(OKK, 0) + "
                                            "COALESCE(OTICKET, 0) + COALESCE(OACIK, 0) + "
                                            "COALESCE(MUSTERIBAKIYE, 0) = TOPLAM THEN 1 ELSE 0 END AS TAMAM, "
                                            "CASE WHEN KSAATI IS NULL THEN 1 ELSE 0 END AS ACIK "
                                            "FROM A_Adisyon WHERE ID = :ID"));
    bill.setParam(QStringLiteral("ID"), adisyonId);
    bill.open();
    if (bill.isEmpty()) {
        TDM::Info(notOpenMessage(adisyonId));
        return;
    }
    if (bill.toInt(QStringLiteral("TAMAM")) != 1) {
        TDM::Info(QStringLiteral("Yetersiz ödeme. Lütfen tutarları kontrol edin."));
        return;
    }
    if (bill.toInt(QStringLiteral("ACIK")) != 1 || !CloseBillAfterPos(adisyonId)) {
        TDM::Info(notOpenMessage(adisyonId));
        return;
    }
    if (RefreshSalesScreen)
        RefreshSalesScreen();
    dm_.AfterPos(adisyonId);
    status(QStringLiteral("POS ödeme tamamlandı. Adisyon: %1").arg(adisyonId));
}

bool TPosOdeme::CloseBillAfterPos(int adisyonId) {
    // A bill paid on the device is recorded as invoiced; the payment columns are the program's.
    // One statement reads and writes the table number, and only an open bill is closed, so a
    // bill closed meanwhile keeps its closing time and does not get a second "Z".
    db::Query close(
        dm_.Conn,
        QStringLiteral("UPDATE A_Adisyon SET KSAATI = :KSAATI, MASANO = 'Z' || btrim(COALESCE(MASANO, "
                       "'')), FATURALI = 1, FISLI = 0 WHERE ID = :ID AND KSAATI IS NULL"));
    close.setParams({dm_.Clock(), adisyonId});
    return close.execute() == 1;
}

void TPosOdeme::status(const QString& text) const {
    if (ShowStatus)
        ShowStatus(text);
}

int TPosOdeme::RunRefund(int adisyonId, const QString& cihazNo) {
    TDM::AppendExeLog(
        QStringLiteral("Iade denemesi: AdisyonID=%1, Cihaz=%2").arg(QString::number(adisyonId), cihazNo));
    int exitCode = RefundFailureCode;
    {
        const RunGuard guard(adisyonId);
        QEventLoop wait;
        TOkcThread::Create(IntegrationPath(), {QString::number(adisyonId), cihazNo, QStringLiteral("iade")},
                           adisyonId, cihazNo, RefundFailureCode, &wait, [&](int code) {
                               exitCode = code;
                               wait.quit();
                           });
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    logResult(QStringLiteral("Iade sonucu: AdisyonID=%1, Cihaz=%2, Kod=%3")
                  .arg(QString::number(adisyonId), cihazNo, QString::number(exitCode)));
    return exitCode;
}

TCihazSecimFormu::TCihazSecimFormu(const QList<Device>& devices, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("POS tan Ödeme İçin Cihaz Seçiniz"));
    setFixedSize(480, 70 * int(devices.size()) + 60);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(255, 49, 38));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(dialogs::touch::font(16, true));
    for (const Device& device : devices) {
        const int tag = int(CihazListesi.size());
        CihazListesi.append(device.CihazNo);
        auto* button = new QPushButton(device.CihazAdi + QStringLiteral(" (") + device.CihazNo + u')', this);
        button->setGeometry(20, 10 + 70 * tag, width() - 20, 60);
        QPalette text = button->palette();
        text.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, tag] {
            SecilenCihaz = CihazListesi.at(tag);
            accept();
        });
        Buttons.append(button);
    }
    dialogs::screen::fit(*this);
}
