// The payment window's discounts: by rate, by amount, and their cancel.
#include "DMUnit.h"
#include "FOdemeAl.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"

#include <QComboBox>
#include <QLineEdit>

using db::Money;

void TFOdemeAl::showDiscount(const TBillStep& step) {
    if (!stepWritten(step))
        return;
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
    showDiscount(kaydi_.GiveRateDiscount(AdisyonId, rate));
}

void TFOdemeAl::TutarIndirimClick() {
    notifyAdDisplay(false);
    const Money amount = Money::parseTyped(txtIndirimTutar->text()).value_or(Money());
    if (amount <= Money())
        return;
    const Money subtotal = dm_.BillSubtotal(AdisyonId);
    if (subtotal <= Money()) {
        // Nothing to discount on an open bill; a bill closed or deleted meanwhile is told.
        if (!dm_.IsBillOpen(AdisyonId))
            showBillNoLongerOpen(TBillStep::ClosedMessage);
        return;
    }
    if (amount > subtotal) {
        TDM::Info(QStringLiteral("İndirim tutarı satış tutarını aşamaz!"));
        return;
    }
    if (!dm_.CheckGivenDiscount(bilgiler_, AdisyonId, amount))
        return;
    cmbIndirim->setEditText(QStringLiteral("0"));
    showDiscount(kaydi_.GiveAmountDiscount(AdisyonId, amount));
}

void TFOdemeAl::IndirimIptalClick() {
    if (!bilgiler_.KasaYetkisi) {
        TDM::Info(QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
        return;
    }
    TBillStep step;
    const bool ran = command::attempt(
        // The service charge goes with the discount.
        [&] { step = kaydi_.CancelDiscount(AdisyonId); },
        [](const QString& message) { dialogs::service().message(QStringLiteral("Hata: ") + message); });
    if (ran)
        showDiscount(step);
}
