#pragma once

#include "RecordEditWindow.h"

class QLineEdit;
class QPushButton;

// The customer card: shows, changes and (opened by the customer list) adds one customer of
// A_Musteri. Customers are deleted from the list, not here.
class TFMusteriIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TFMusteriIsl(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* TXTKODU;
    QLineEdit* TXTGrup;
    QLineEdit* TXTUNVAN;
    QLineEdit* TXTVD;
    QLineEdit* TXTVDNO;
    QLineEdit* TXTNOTE;
    QLineEdit* TXTTEL;
    QLineEdit* TXTTEL1;
    QLineEdit* TXTTEL2;
    QLineEdit* TXTTEL3;
    QLineEdit* TXTTEL4;
    QLineEdit* TXTADRES1;
    QLineEdit* TXTADRES2;
    QLineEdit* TXTADRES3;
    QLineEdit* TXTADRES4;
    QLineEdit* TXTMAIL;
    QPushButton* btnKlavye;

protected:
    // Group "PAKET" and, as code, the one after the code of the customer added last.
    void SetNewDefaults() override;
};
