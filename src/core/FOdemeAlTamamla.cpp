// The payment window's closing commands: the completion with its checks, the customer-account
// movement, the room-account transfer, the close, and the bill slips.
#include "DMUnit.h"
#include "FOdemeAl.h"
#include "MainForm.h"
#include "RoomAccount.h"
#include "platform/dialogs/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using db::Money;

namespace {

const QString AlreadyPaid = QStringLiteral("Bu masanın ödemesi zaten alınmış. Yeni ödeme alınamaz.");

} // namespace

// What the completion writes, read from the window before anything is written.
struct TFOdemeAl::Payment {
    // Rounded to two decimals, as the payment columns keep them.
    std::array<Money, KindCount> amounts;
    QString musteriKodu;
    QString musteriAdi;
    QString aciklama;
    QString funvani;
    QString fvd;
    QString fvdno;
    bool faturali = false;
    bool fisli = false;
    // Free and waste bills need no payment.
    bool needsPayment = true;

    Money sum() const {
        Money total;
        for (const Money amount : amounts)
            total += amount;
        return total;
    }
};

void TFOdemeAl::btnYazdirClick(int tag) {
    if (tag == 2) {
        dm_.QueueBillSlip(AdisyonId);
        accept();
        return;
    }
    if (!CompletePayment())
        return;
    // The payment is booked and the bill closed: a slip that cannot be queued is told, and the
    // window closes all the same.
    try {
        SendSlipAfterPayment();
    } catch (const std::exception& e) {
        TfMainForm::HataAyiklaException(QString::fromUtf8(e.what()));
    }
    accept();
}

bool TFOdemeAl::CompletePayment() {
    const std::optional<Payment> payment = checkedPayment();
    if (!payment)
        return false;
    try {
        if (!bookPayment(*payment))
            return false;
    } catch (const std::exception& e) {
        // The transaction is rolled back: the bill is as it was before the command.
        TfMainForm::HataAyiklaException(QString::fromUtf8(e.what()));
        return false;
    }
    TxAFATURALI->setChecked(payment->faturali);
    TxAFISLI->setChecked(payment->fisli);
    showSwitchCaption();
    return true;
}

std::optional<TFOdemeAl::Payment> TFOdemeAl::checkedPayment() {
    Payment payment;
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
        payment.amounts[k] = amount->rounded(2);
    }
    // Texts are cut to their columns' widths.
    payment.musteriKodu = TxAMUSTERIKODU->text().trimmed().left(30);
    payment.musteriAdi = TxAMUSTERIADI->text().left(250);
    payment.aciklama = TxAACIKLAMA->text().left(250);
    payment.funvani = TxAFUNVANI->text().left(250);
    payment.fvd = TxAFVD->text().left(250);
    payment.fvdno = TxtFVDNO->text().left(50);
    // The two boxes, except that a card payment is always invoiced without a receipt and a bill
    // without an invoice always has a receipt.
    const bool card = !payment.amounts[KrediKarti].isZero();
    payment.faturali = card || TxAFATURALI->isChecked();
    payment.fisli = !card && (TxAFISLI->isChecked() || !TxAFATURALI->isChecked());
    const QString tur = TxATUR->currentText();
    payment.needsPayment = tur != u"IKRAM" && tur != u"ZAYII";
    return payment;
}

bool TFOdemeAl::bookPayment(const Payment& payment) {
    db::Transaction unit(dm_.Conn);
    // Until a refusal below nothing but the bill's recomputed totals is written, and those are
    // kept: the kind buttons then put the right total, and the cashier sees it.
    const auto refuse = [&unit](const QString& message) {
        unit.commit();
        TDM::Info(message);
        return false;
    };
    // The bill's row stays locked until the end: a second completion, here or on another
    // terminal, waits and then finds the bill paid.
    db::Query bill(dm_.Conn, QStringLiteral("SELECT DEPKODU FROM A_Adisyon WHERE ID = :ID FOR UPDATE"));
    bill.setParam(QStringLiteral("ID"), AdisyonId);
    bill.open();
    if (bill.isEmpty())
        return refuse(QStringLiteral("Adisyon bulunamadı: ") + QString::number(AdisyonId));
    if (dm_.PaymentTaken(AdisyonId))
        return refuse(AlreadyPaid);

    dm_.RecalcBill(AdisyonId);
    const Money total =
        dm_.ScalarVar(QStringLiteral("SELECT TOPLAM FROM A_Adisyon WHERE ID = :ID"), {AdisyonId}).toMoney();
    if (payment.needsPayment && payment.sum() != total) {
        // The total may have changed on the server meanwhile.
        TXTTOPLAM->setText(total.toEditText());
        return refuse(QStringLiteral("Yetersiz odeme, lutfen tutarlari kontrol edin"));
    }
    if (!payment.amounts[Cari].isZero() &&
        (payment.musteriKodu.isEmpty() ||
         !dm_.QueryExists(QStringLiteral("SELECT 1 FROM A_Musteri WHERE Kodu = :KODU"),
                          {payment.musteriKodu}))) {
        txtcari->setText(QStringLiteral("0"));
        return refuse(QStringLiteral("Lütfen cari kodunu kontrol edin"));
    }
    if (dm_.HasPendingLines(QString::number(AdisyonId))) {
        const bool quickSale = bill.text(QStringLiteral("DEPKODU")) == bilgiler_.HizliSatisDepartmani;
        if (!quickSale || dm_.GetSetting(QStringLiteral("Odeme Islem"),
                                         QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"),
                                         QStringLiteral("0")) != u"1")
            return refuse(QStringLiteral("Bekleyen Siparişler Var"));
        // The production slip takes the pending lines: they count as sent from now on.
        dm_.QueueOrderSlip(AdisyonId);
        dm_.ExecPos(QStringLiteral("UPDATE A_AdsSatir SET SIP = 1 WHERE FISID = :FISID AND SIP = 0"),
                    {AdisyonId});
    }

    // FADRESI stays as the customer choice wrote it.
    dm_.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET ONAKIT = :ONAKIT, OTICKET = :OTICKET, OKK = :OKK, "
                       "OACIK = :OACIK, MUSTERIBAKIYE = :MUSTERIBAKIYE, MUSTERIKODU = :MUSTERIKODU, "
                       "MUSTERIADI = :MUSTERIADI, ACIKLAMA = :ACIKLAMA, FUNVANI = :FUNVANI, FVD = :FVD, "
                       "FVDNO = :FVDNO, FATURALI = :FATURALI, FISLI = :FISLI WHERE ID = :ID"),
        {payment.amounts[Nakit], payment.amounts[Ticket], payment.amounts[KrediKarti], payment.amounts[Oda],
         payment.amounts[Cari], payment.musteriKodu, payment.musteriAdi, payment.aciklama, payment.funvani,
         payment.fvd, payment.fvdno, payment.faturali ? 1 : 0, payment.fisli ? 1 : 0, AdisyonId});

    if (!payment.amounts[Cari].isZero()) {
        const QDate today = dm_.Clock().date();
        dm_.ExecPos(QStringLiteral("INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, "
                                   "KULLANICI, ACIKLAMA, SonTarihKullanici, MODU) VALUES (:KODU, :TARIH, "
                                   ":ACOUNTER, :DEPT, :ENO, :BORC, :ALACAK, :KULLANICI, :ACIKLAMA, "
                                   ":SonTarihKullanici, :MODU)"),
                    {payment.musteriKodu.left(20), today.startOfDay(), AdisyonId,
                     bilgiler_.DepartmanKodu.left(20),
                     QString::number(AdisyonId) + QStringLiteral(" Nolu Adisyon"), payment.amounts[Cari],
                     Money(), (dm_.UserStamp + u' ' + today.toString(QStringLiteral("dd.MM.yyyy"))).left(70),
                     payment.aciklama, QString(), 0});
    }

    dm_.ExecPos(
        QStringLiteral("UPDATE A_Adisyon SET KSAATI = :KSAATI, MASANO = 'Z' || btrim(COALESCE(MASANO, '')) "
                       "WHERE ID = :ID"),
        {dm_.Clock(), AdisyonId});

    // The room-account library books last, once every statement has gone through; a refusal
    // rolls everything back.
    if (!payment.amounts[Oda].isZero() && !RoomAccountTransfer(AdisyonId, payment.amounts[Oda])) {
        TDM::Info(QStringLiteral("Oda hesabı aktarım sırasında bir sorun oluştu."));
        return false;
    }
    unit.commit();
    return true;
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
