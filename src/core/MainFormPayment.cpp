// The payment commands of the sales screen: "Parçalı Ödeme Al" and "Pos Ödeme İste".
#include "DMUnit.h"
#include "FOdemeAl.h"
#include "MainForm.h"

#include <QLabel>

void TfMainForm::wirePayment() {
    Pos = new TPosOdeme(dm_, this);
    Pos->RefreshSalesScreen = [this] { RefreshSalesScreen(1); };
    // The run's texts stay in the info panel's status line; the window's status bar keeps its panels.
    Pos->ShowStatus = [this](const QString& text) { StatusBar1->setText(text); };
}

void TfMainForm::DevicePayment(int adisyonId) {
    Bilgiler.AdisyonId = adisyonId;
    Pos->BtnPavoMasaOdemeAlClick(adisyonId, Bilgiler);
}

void TfMainForm::BtnPavoMasaOdemeAlClick() {
    Pos->BtnPavoMasaOdemeAlClick(Bilgiler.AdisyonId, Bilgiler);
}

void TfMainForm::Btn_OdemeAlClick() {
    const int bill = Bilgiler.AdisyonId;
    const bool quickSale = Bilgiler.DepartmanKodu == Bilgiler.HizliSatisDepartmani;
    if (!PaketSatisYaDaNormalAdisyonVarMi())
        return;
    if (dm_.GetSetting(QStringLiteral("Odeme Islem"), QStringLiteral("Odeme alirken fis yazmadiysa sorma"),
                       QStringLiteral("0")) == u"1" &&
        !satis_.MarkLinesSent(bill).Acik) {
        showBillNoLongerOpen();
        return;
    }
    if (dm_.HasPendingLines(QString::number(bill))) {
        // In quick mode the completion itself queues the production slip together with the
        // lines it marks sent, so the kitchen gets it once.
        const bool slipOnPayment =
            quickSale && dm_.GetSetting(QStringLiteral("Odeme Islem"),
                                        QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"),
                                        QStringLiteral("0")) == u"1";
        if (!slipOnPayment) {
            TDM::Info(quickSale ? QStringLiteral("Bekleyen siparişler var")
                                : QStringLiteral("Bekleyen siparişler var?"));
            return;
        }
    }
    if (bill <= 0) {
        TDM::Info(QStringLiteral("Geçerli bir Adisyon ID si seçilemedi."));
        return;
    }
    dm_.RecalcBill();
    ShowBillTotals();
    TFOdemeAl::Open(dm_, Bilgiler, bill, this);
    NotifyAdDisplay(false);
    if (quickSale)
        RefreshSalesScreen(1);
}
