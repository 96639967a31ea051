// The devices of the sales screen: the serial scale, the customer display library and the
// advertising application.
#include "DMUnit.h"
#include "LcdEkran.h"
#include "MainForm.h"
#include "ReklamEkrani.h"
#include "TeraziLink.h"
#include "TeraziLog.h"

#include <QLineEdit>
#include <QPushButton>

// Links the sales screen to the scale, the customer display and the advertising application.
// LcdAktif answers false without a display object, whereas LcdYeniAdisyon needs one. AttachScale
// has to run before ApplyScaleSwitch, which uses the link it creates, and after the widgets it
// connects exist.
bool TfMainForm::LcdAktif() const {
    return Lcd && Lcd->LcdAktif();
}

void TfMainForm::LcdYeniAdisyon() {
    Lcd->LcdYeniAdisyon();
}

void TfMainForm::NotifyAdDisplay(bool flag) {
    Reklam->NotifyAdDisplay(flag, TDM::IniRead(QStringLiteral("Entegrasyon"),
                                               QStringLiteral("Harici ekran reklam uygulamasi"),
                                               QStringLiteral("0")));
}

void TfMainForm::AttachScale(const QString& portName) {
    // Deleting the old link also ends its signal connections, so after a repeated call only the
    // new one writes to the quantity edit.
    delete Terazi;
    Terazi = new TTeraziLink(Bilgiler, portName, this);
    connect(Terazi, &TTeraziLink::WeightChanged, TAdet,
            [this](db::Money, const QString& adetText) { TAdet->setText(adetText); });
    connect(Terazi, &TTeraziLink::PortCaptionChanged, btnPortAc, &QPushButton::setText);
    connect(Terazi, &TTeraziLink::LogLine, Memo1, &TTeraziLog::AppendLine);
}

void TfMainForm::ApplyScaleSwitch() {
    const bool shown = Terazi->ApplyScaleSwitch();
    PnlTerazi->setVisible(shown);
    Memo1->setVisible(shown);
}
