// The payment window's discounts: by rate, by amount, and their cancel.
#include "DMUnit.h"
#include "FOdemeAl.h"
#include "platform/dialogs/DialogService.h"

#include <QComboBox>
#include <QLineEdit>

using db::Money;

void TFOdemeAl::giveDiscount(const QString& sql, Money value) {
    {
        db::Transaction unit(dm_.Conn);
        dm_.ExecPos(
            QStringLiteral("UPDATE A_AdsSatir SET IskontaOran = 0, IskontaTutar = 0 WHERE FISID = :FISID"),
            {AdisyonId});
        dm_.ExecPos(sql, {AdisyonId, value});
        dm_.RecalcBill(AdisyonId);
        unit.commit();
    }
    LoadBill(QString::number(AdisyonId));
    LoadLines();
    notifyAdDisplay(true);
}

void TFOdemeAl::OranIndirimClick() {
    notifyAdDisplay(false);
    const Money rate = Money::parseTyped(cmbIndirim->currentText()).value_or(Money());
    if (rate <= Money())
        return;
    // More than the whole bill is never a discount, whatever the limit rule says.
    if (rate > Money::fromInt(100)) {
        TDM::Info(QStringLiteral("İndirim oranı %100 değerini aşamaz!"));
        return;
    }
    if (!dm_.CheckDiscountAmount(bilgiler_, AdisyonId, rate))
        return;
    txtIndirimTutar->setText(QStringLiteral("0"));
    giveDiscount(QStringLiteral("SELECT * FROM up_AdisyonIndirimOranEkle(:AdisyonID, :Yuzde)"), rate);
}

void TFOdemeAl::TutarIndirimClick() {
    notifyAdDisplay(false);
    const Money amount = Money::parseTyped(txtIndirimTutar->text()).value_or(Money());
    if (amount <= Money())
        return;
    const Money subtotal = dm_.BillSubtotal(AdisyonId);
    if (subtotal <= Money())
        return;
    if (amount > subtotal) {
        TDM::Info(QStringLiteral("İndirim tutarı satış tutarını aşamaz!"));
        return;
    }
    if (!dm_.CheckDiscountAmount(bilgiler_, AdisyonId, amount * Money::fromInt(100) / subtotal))
        return;
    cmbIndirim->setEditText(QStringLiteral("0"));
    giveDiscount(QStringLiteral("SELECT * FROM up_AdisyonIndirimTutarEkle(:AdisyonID, :Tutar)"), amount);
}

void TFOdemeAl::IndirimIptalClick() {
    if (!bilgiler_.KasaYetkisi) {
        TDM::Info(QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
        return;
    }
    try {
        // The service charge goes with the discount.
        db::Transaction unit(dm_.Conn);
        dm_.ExecPos(QStringLiteral("UPDATE A_Adisyon SET INDTOPLAM = 0, INDORAN = 0, SERVISORAN = 0, "
                                   "SERVISTUTAR = 0 WHERE ID = :ID"),
                    {AdisyonId});
        dm_.ExecPos(
            QStringLiteral("UPDATE A_AdsSatir SET IskontaOran = 0, IskontaTutar = 0 WHERE FISID = :FISID"),
            {AdisyonId});
        dm_.RecalcBill(AdisyonId);
        unit.commit();
    } catch (const std::exception& e) {
        dialogs::service().message(QStringLiteral("Hata: ") + QString::fromUtf8(e.what()));
        return;
    }
    LoadBill(QString::number(AdisyonId));
    LoadLines();
    notifyAdDisplay(true);
}
