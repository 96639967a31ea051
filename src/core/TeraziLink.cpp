/*
 * Carries scale readings from the serial port to the window's signals. Arriving bytes pass the
 * checks in ComPort1RxChar and go to core_, which calls back with a weight; TeraziDataGeldi stores
 * it and ShowWeight announces it. Two flags steer this path: TeraziAktif_ decides whether bytes
 * are read at all, and TeraziSifirlaniyor_ drops finished readings during a reset.
 */
#include "TeraziLink.h"

#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"

#include <QApplication>
#include <QDebug>
#include <algorithm>

namespace {

void debugText(const QString& text) {
    qDebug().noquote() << text;
}

void plainMessage(const QString& text) {
    dialogs::service().message(text);
}

} // namespace

// bilgiler is kept by reference and must outlive this object. The port is only set up here;
// OpenPort opens it.
TTeraziLink::TTeraziLink(const TBilgiler& bilgiler, const QString& portName, QObject* parent)
    : QObject(parent)
    , bilgiler_(bilgiler)
    , port_(portName, ScaleSettings()) {
    core_.OnWeight = [this](const QString& raw, db::Money weight) { TeraziDataGeldi(raw, weight); };
    connect(&port_, &device::SerialLink::readyRead, this, command::slot(this, &TTeraziLink::ComPort1RxChar));
}

device::SerialSettings TTeraziLink::ScaleSettings() {
    return {.baudRate = 9600,
            .dataBits = QSerialPort::Data8,
            .parity = QSerialPort::NoParity,
            .stopBits = QSerialPort::OneStop,
            .flowControl = QSerialPort::NoFlowControl,
            .dataTerminalReady = false,
            .requestToSend = false};
}

// Only ever switches input off: with a scale configured, TeraziAktif_ keeps its value until the
// port is opened or a weighed product is chosen.
bool TTeraziLink::ApplyScaleSwitch() {
    if (!TeraziVar())
        TeraziAktif_ = false;
    return TeraziVar();
}

void TTeraziLink::btnPortAcClick() {
    if (port_.isOpen()) {
        TeraziAktif_ = false;
        port_.close();
        emit PortCaptionChanged(QStringLiteral("Terazi Portu Aç"));
        plainMessage(QStringLiteral("Seri Port Kapatıldı."));
        debugText(QStringLiteral("Terazi port kapandı → TeraziAktif=FALSE"));
        return;
    }
    OpenPort();
}

// When all attempts fail, TeraziAktif_ and the button's caption stay as they were.
void TTeraziLink::OpenPort() {
    const bool opened =
        port_.openWithRetries(OpenAttempts, OpenRetryWait, [](int attempt, const QString& error) {
            plainMessage(QStringLiteral("Terazi Port Açma Hatası: ") + error);
            // Attempt 5 gets no retry notice; the final error message below follows instead.
            if (attempt < OpenAttempts)
                plainMessage(QStringLiteral("Tekrar denenecek... (%1/%2)").arg(attempt).arg(OpenAttempts));
        });
    if (!opened) {
        plainMessage(
            QStringLiteral("HATA! %1 portu %2 denemede açılamadı.").arg(port_.portName()).arg(OpenAttempts));
        return;
    }
    TeraziAktif_ = true;
    emit PortCaptionChanged(QStringLiteral("Terazi Portu Kapat"));
    debugText(QStringLiteral("Terazi port açıldı → TeraziAktif=TRUE"));
}

void TTeraziLink::ClosePort() {
    TeraziAktif_ = false;
    port_.close();
}

void TTeraziLink::ComPort1RxChar() {
    // Otherwise the bytes stay in the port until input is accepted again.
    if (!TeraziVar() || !TeraziAktif_)
        return;
    // Latin-1 maps every byte to one character, so a piece never splits a character.
    const QString text = QString::fromLatin1(port_.readAll());
    if (!text.isEmpty())
        core_.Feed(text);
}

void TTeraziLink::TeraziDataGeldi(const QString& raw, db::Money weight) {
    if (TeraziSifirlaniyor_)
        return;
    SonAgirlik_ = weight;
    SonHamSatir_ = raw;
    ShowWeight(SonHamSatir_, SonAgirlik_);
}

void TTeraziLink::ShowWeight(const QString& raw, db::Money weight) {
    const db::Money difference = weight - OncekiAgirlik_;
    // The reference moves only with a beep, so slow drift adds up: from 1.000, a reading of 1.003
    // is silent, then 1.006 differs by 0.006, beeps and becomes the new reference. A difference of
    // exactly 50 units (0.005) stays silent.
    if (std::max(difference, -difference) > db::Money::fromUnits(50)) {
        QApplication::beep();
        OncekiAgirlik_ = weight;
        emit Beeped();
    }
    const QString adetText = weight.toEditText();
    emit WeightChanged(weight, adetText);
    emit LogLine(QStringLiteral("RAW: ") + raw);
    debugText(QStringLiteral("UI TAdet yazildi: ") + adetText);
}

void TTeraziLink::SendScaleZeroCommand() {
    if (!port_.isOpen())
        return;
    if (!port_.write(QByteArrayLiteral("T\r"))) {
        plainMessage(QStringLiteral("Teraziye Sıfırlama Komutu Gönderme Hatası: ") + port_.errorText());
        return;
    }
    emit LogLine(QStringLiteral("TERAZİ SIFIRLAMA KOMUTU GÖNDERİLDİ: T + CR"));
}

// Sends the ASCII bell character; a failed write is not reported, unlike that of the zero command.
void TTeraziLink::TeraziBip() {
    if (port_.isOpen() && TeraziVar())
        port_.write(QByteArrayLiteral("\x07"));
}

// The port stays open, so arriving bytes wait there unread.
void TTeraziLink::LockScale() {
    TeraziAktif_ = false;
    debugText(QStringLiteral("TERAZI KILITLENDI"));
}

// The guard covers the whole reset, so a reading handled meanwhile, for instance while a write
// error is shown, cannot bring the old weight back. The values are cleared even when the port is
// closed and no command is sent.
void TTeraziLink::ResetScale() {
    TeraziSifirlaniyor_ = true;
    SendScaleZeroCommand();
    // With the reference at zero, the next load above 0.005 beeps again.
    OncekiAgirlik_ = {};
    SonAgirlik_ = {};
    SonHamSatir_.clear();
    emit WeightChanged({}, QStringLiteral("0,000"));
    debugText(QStringLiteral("Terazi ve UI güvenli şekilde sıfırlandı"));
    TeraziSifirlaniyor_ = false;
}

void TTeraziLink::UrunSecildi(bool terazili) {
    if (!TeraziVar())
        return;
    if (terazili) {
        // Lifts an earlier LockScale, but does not open a closed port.
        TeraziAktif_ = true;
        debugText(QStringLiteral("Terazi AKTIF (ürün terazili)"));
    } else {
        debugText(QStringLiteral("Terazi PASIF (ürün adetli)"));
    }
}
