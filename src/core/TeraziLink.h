#pragma once

#include "platform/db/Money.h"
#include "platform/device/SerialLink.h"
#include "shared/STDTipler.h"
#include "uTeraziCore.h"

#include <QObject>
#include <chrono>

// The weighing scale on the sales screen: its serial port, the readings it sends and the zero
// and beep commands. The window shows what the signals carry; every message goes through the
// dialog service. Readings are accepted only while a scale is configured (TBilgiler.Terazivar
// is "1") and input is active (the port was opened, or a weighed product was chosen).
class TTeraziLink : public QObject {
    Q_OBJECT
public:
    static constexpr int OpenAttempts = 5;
    static constexpr std::chrono::milliseconds OpenRetryWait{500};

    // portName is the scale's port, "COM3" as installed; bilgiler is read at every use.
    explicit TTeraziLink(const TBilgiler& bilgiler, const QString& portName = QStringLiteral("COM3"),
                         QObject* parent = nullptr);

    // The line settings of the scale: 9600 baud, 8 data bits, no parity, one stop bit, no flow
    // control, DTR and RTS off.
    static device::SerialSettings ScaleSettings();

    bool TeraziVar() const { return bilgiler_.Terazivar == u"1"; }
    // After sign-in: without a configured scale, input is not accepted. Returns TeraziVar(), which
    // tells whether the scale panel and the scale log are shown.
    bool ApplyScaleSwitch();

    bool PortOpen() const { return port_.isOpen(); }
    bool TeraziAktif() const { return TeraziAktif_; }
    bool TeraziSifirlaniyor() const { return TeraziSifirlaniyor_; }
    // The reset guard: readings that arrive while it is set are dropped.
    void SetTeraziSifirlaniyor(bool on) { TeraziSifirlaniyor_ = on; }
    db::Money SonAgirlik() const { return SonAgirlik_; }
    const QString& SonHamSatir() const { return SonHamSatir_; }

    // The port button: closes an open port, otherwise opens it (with retries and messages).
    void btnPortAcClick();
    // The window closes: the port is closed without a message.
    void ClosePort();
    void SendScaleZeroCommand();
    void TeraziBip();
    void LockScale();
    void ResetScale();
    void UrunSecildi(bool terazili);

signals:
    // The port button's new caption.
    void PortCaptionChanged(const QString& caption);
    // A new weight for the quantity edit, with the text it shows ("1,25"; "0,000" after a reset).
    void WeightChanged(db::Money weight, const QString& adetText);
    // The weight moved by more than 0.005 kg; the default beep has sounded.
    void Beeped();
    // A line for the scale log.
    void LogLine(const QString& line);

private:
    void ComPort1RxChar();
    void TeraziDataGeldi(const QString& raw, db::Money weight);
    void ShowWeight(const QString& raw, db::Money weight);
    void OpenPort();

    const TBilgiler& bilgiler_;
    device::SerialLink port_;
    TTeraziCore core_;
    bool TeraziAktif_ = false;
    bool TeraziSifirlaniyor_ = false;
    db::Money SonAgirlik_;
    QString SonHamSatir_;
    db::Money OncekiAgirlik_;
};
