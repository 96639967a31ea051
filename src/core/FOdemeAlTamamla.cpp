// The payment window's closing commands: the completion with its checks, the customer-account
// movement, the room-account transfer, the close, and the bill slips.
#include "DMUnit.h"
#include "FOdemeAl.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "shared/Routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using db::Money;

void TFOdemeAl::btnYazdirClick(int tag) {
    if (tag == 2) {
        // A closed bill still gets its slip; a deleted one gets none and is left.
        if (kaydi_.QueueBillSlip(AdisyonId))
            accept();
        else
            showBillNoLongerOpen(TBillStep::ClosedMessage);
        return;
    }
    if (!CompletePayment())
        return;
    // The payment is booked and the bill closed: a slip that cannot be queued is told, and the
    // window closes all the same.
    command::attempt([this] { SendSlipAfterPayment(); });
    accept();
}

bool TFOdemeAl::CompletePayment() {
    const std::optional<TOdemeKaydi::Odeme> payment = checkedPayment();
    if (!payment)
        return false;
    try {
        if (!bookPayment(*payment))
            return false;
    } catch (...) {
        // The transaction is rolled back: the bill is as it was before the command.
        command::reportCurrent();
        return false;
    }
    TxAFATURALI->setChecked(payment->Faturali);
    TxAFISLI->setChecked(payment->Fisli);
    showSwitchCaption();
    return true;
}

std::optional<TOdemeKaydi::Odeme> TFOdemeAl::checkedPayment() {
    TOdemeKaydi::Odeme payment;
    for (int k = 0; k < KindCount; ++k) {
        const std::optional<Money> amount = amountOf(amountEdits[k]);
        if (!amount) {
            TDM::Info(QStringLiteral("Gecersiz para birimi girildi."));
            return std::nullopt;
        }
        if (*amount < Money()) {
            TDM::Info(QStringLiteral("Ödeme tutarı sıfırdan küçük olamaz."));
            return std::nullopt;
        }
        payment.Tutarlar[k] = amount->rounded(2);
    }
    // Texts are cut to their columns' widths.
    payment.MusteriKodu = TrimCode(TxAMUSTERIKODU->text()).left(30);
    payment.MusteriAdi = TxAMUSTERIADI->text().left(250);
    payment.Aciklama = TxAACIKLAMA->text().left(250);
    payment.Funvani = TxAFUNVANI->text().left(250);
    payment.Fvd = TxAFVD->text().left(250);
    payment.Fvdno = TxtFVDNO->text().left(50);
    // The two boxes, except that a card payment is always invoiced without a receipt and a bill
    // without an invoice always has a receipt.
    const bool card = !payment.Tutarlar[KrediKarti].isZero();
    payment.Faturali = card || TxAFATURALI->isChecked();
    payment.Fisli = !card && (TxAFISLI->isChecked() || !TxAFATURALI->isChecked());
    const QString tur = TxATUR->currentText();
    payment.OdemeGerekli = tur != u"IKRAM" && tur != u"ZAYII";
    return payment;
}

bool TFOdemeAl::bookPayment(const TOdemeKaydi::Odeme& payment) {
    TOdemeKaydi booking(dm_, bilgiler_);
    switch (booking.Kaydet(AdisyonId, payment)) {
    case TOdemeKaydi::Kaydedildi:
        return true;
    case TOdemeKaydi::AdisyonYok:
    case TOdemeKaydi::OdemeAlinmis:
        // Closed or deleted meanwhile, on another terminal.
        showBillNoLongerOpen(TBillStep::PaidMessage);
        break;
    case TOdemeKaydi::TutarTutmuyor:
        TXTTOPLAM->setText(booking.AdisyonToplami().toEditText());
        TDM::Info(QStringLiteral("Yetersiz odeme, lutfen tutarlari kontrol edin"));
        break;
    case TOdemeKaydi::CariYok:
        txtcari->setText(QStringLiteral("0"));
        TDM::Info(QStringLiteral("Lütfen cari kodunu kontrol edin"));
        break;
    case TOdemeKaydi::BekleyenSiparis:
        TDM::Info(QStringLiteral("Bekleyen Siparişler Var"));
        break;
    case TOdemeKaydi::OdaAktarilamadi:
        TDM::Info(booking.OdaHatasi());
        TDM::Info(QStringLiteral("Oda hesabı aktarım sırasında bir sorun oluştu."));
        break;
    }
    return false;
}

void TFOdemeAl::SendSlipAfterPayment() {
    const QString setting =
        TDM::IniRead(QStringLiteral("Odeme"),
                     QStringLiteral("Odeme sonrasi fis gonderimi (0:HAYIR,1:SOR,2:GÖNDER)"),
                     QStringLiteral("1"))
            .trimmed();
    if (setting == u"2" ||
        (setting == u"1" && TDM::Choose2(QStringLiteral("Fiş gönderilsin mi?"), QStringLiteral("Evet"),
                                         QStringLiteral("Hayır"), true) == dialogs::First))
        dm_.QueueBillSlip(AdisyonId);
}
