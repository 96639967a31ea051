#pragma once

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <functional>

class QPushButton;
class TDM;
struct TBilgiler;

// Card payment on the fiscal payment device. The system hands the bill to the bill-integration
// program of the installation ([Entegrasyon] "ExePath"), which talks to the device, writes the
// payment into the bill and ends with an exit code. A payment runs on a worker thread while the
// cashier goes on working; its result is handled here on the main thread: after code 0 the
// amounts the program wrote are checked, the bill is closed and the card-payment slip offered.
// While a run is under way for a bill, that bill takes no second run (payment or refund); the
// windows that would change or pay the bill ask RunningFor first.
class TPosOdeme : public QObject {
    Q_OBJECT
public:
    explicit TPosOdeme(TDM& dm, QObject* parent = nullptr);
    ~TPosOdeme() override;

    // What a run asks of the sales screen: reload it after a payment, and show a status text.
    std::function<void()> RefreshSalesScreen;
    std::function<void(const QString&)> ShowStatus;

    // "Pos Ödeme İste": starts a device payment for the bill, with the user's cash-register right.
    void BtnPavoMasaOdemeAlClick(int adisyonId, const TBilgiler& bilgiler);

    // The active device to pay on: the only one, or the one the cashier picks; empty when none.
    QString SelectPosDevice();

    // A device run (payment or refund) is under way for the bill / for any bill.
    static bool RunningFor(int adisyonId);
    static bool AnyRunning();
    // The message for a command refused because a run is under way for the bill.
    static QString BusyMessage(int adisyonId);

    // Runs the device refund of a bill and waits for its end, with the windows still painting but
    // taking no input. The exit code, -1 when the program could not run or did not end normally.
    static int RunRefund(int adisyonId, const QString& cihazNo);

    // Asked before a device payment of an open bill that already has a device document.
    static const QString SecondDocumentQuestion;

    // The text a payment run's exit code other than 0 is told with.
    static QString ExitCodeMessage(int exitCode);
    // The path of the bill-integration program.
    static QString IntegrationPath();

private:
    void StartIntegrationRun(int adisyonId, const QString& cihazNo);
    void OnIntegrationDone(int adisyonId, const QString& cihazNo, int exitCode);
    // Checks what the program wrote and closes the bill; tells the cashier when it cannot.
    void FinishPaidBill(int adisyonId);
    // Closes a bill that is still open as paid on the device; false when it was not open.
    bool CloseBillAfterPos(int adisyonId);
    void status(const QString& text) const;

    TDM& dm_;
    QList<int> runs_;
};

// The device choice: one button per active device, "name (number)", in a red window.
class TCihazSecimFormu : public QDialog {
    Q_OBJECT
public:
    struct Device {
        QString CihazNo;
        QString CihazAdi;
    };
    explicit TCihazSecimFormu(const QList<Device>& devices, QWidget* parent = nullptr);

    QList<QPushButton*> Buttons;
    // The device numbers of the buttons, in button order.
    QStringList CihazListesi;
    // The number of the pressed button's device.
    QString SecilenCihaz;
};
