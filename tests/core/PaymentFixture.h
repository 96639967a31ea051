/*
 * Prepares a payment window for the tests and reads back what it did. SetUp writes 0 or an empty
 * name to the optional payment settings, so a test starts from a plain payment and turns on what
 * it needs before calling open. open hands out a loaded window, setAmounts and editTexts work on
 * its amount edits, and payments reads the same five kinds from the bill's row.
 */
#pragma once

#include "core/FOdemeAl.h"
#include "core/PaymentLinks.h"
#include "platform/hooks/Hooks.h"
#include "support/BillFixture.h"

#include <QLineEdit>
#include <memory>

// The payment window over quick bills; slips off, no room library, no production slips unless a
// test switches them on.
class PaymentFixture : public BillFixture {
protected:
    void SetUp() override {
        BillFixture::SetUp();
        TDM::IniWrite(QStringLiteral("Odeme"), SlipKey, QStringLiteral("0"));
        TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Kredi kartiyla satislar faturali olsun"),
                      QStringLiteral("0"));
        TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Indirim Goster"), QStringLiteral("0"));
        TDM::IniWrite(QStringLiteral("Odeme"), QStringLiteral("Pavo Entegrasyonu"), QStringLiteral("0"));
        TDM::IniWrite(QStringLiteral("Entegrasyon"), QStringLiteral("Oda Hesabi Entegrasyon DLL adi"),
                      QString());
        dm.SetSetting(QStringLiteral("Odeme Islem"),
                      QStringLiteral("Hizli mod Odeme alirken uretim fisi gonder"), QStringLiteral("0"));
    }

    // The window as the main window fills it, not shown.
    std::unique_ptr<TFOdemeAl> open(int adisyonId) {
        // The window works on the fixture's own screen.Bilgiler, so a test can see when it changes
        // the bill on screen.
        auto window = std::make_unique<TFOdemeAl>(dm, screen.Bilgiler);
        window->SetBillId(adisyonId);
        window->LoadBill(QString::number(adisyonId));
        return window;
    }

    // Adding the same code twice keeps the first row with its first title.
    void addCustomer(const char* kodu, const char* unvan) {
        dm.ExecPos(QStringLiteral("INSERT INTO A_Musteri (Kodu, Unvan, VD, VDNO) VALUES (:K, :U, 'Kadıköy', "
                                  "'1234567890') ON CONFLICT (Kodu) DO NOTHING"),
                   {QString::fromUtf8(kodu), QString::fromUtf8(unvan)});
    }

    // ONAKIT|OKK|OTICKET|OACIK|MUSTERIBAKIYE of the bill.
    QString payments(int id) {
        return row(
            QStringLiteral("SELECT ONAKIT, OKK, OTICKET, OACIK, MUSTERIBAKIYE FROM A_Adisyon WHERE ID = :ID"),
            {id});
    }

    static QStringList editTexts(const TFOdemeAl& window) {
        QStringList texts;
        for (const QLineEdit* edit : window.amountEdits)
            texts << edit->text();
        return texts;
    }

    // The list follows the order of Kind. value(k) gives an empty text past the end, so a list of
    // three amounts clears the last two edits.
    static void setAmounts(TFOdemeAl& window, const QStringList& texts) {
        for (int k = 0; k < TFOdemeAl::KindCount; ++k)
            window.amountEdits[k]->setText(texts.value(k));
    }

    // Info texts arrive as simple HTML: line breaks as <br>.
    static QString html(const QString& plain) { return dialogs::toHtml(plain); }

    inline static const QString SlipKey =
        QStringLiteral("Odeme sonrasi fis gonderimi (0:HAYIR,1:SOR,2:GÖNDER)");
};
