#pragma once

#include "RecordEditWindow.h"

#include <QTime>

class QDateEdit;
class QLineEdit;
class QPushButton;

// One movement of a customer's account (A_MusIslem): shown and changed here, added by the
// customer statement, which gives a new movement its customer and department. The document
// text of a movement written by the payment is shown and never changed.
class TFMusteriHareketIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TFMusteriHareketIsl(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* TXTKODU;
    QLineEdit* TXTACOUNTER;
    QDateEdit* TXTTARIH;
    QLineEdit* TXTDEPT;
    QLineEdit* TXTENO;
    QLineEdit* TXTBORC;
    QLineEdit* TXTALACAK;
    QLineEdit* TXTACIKLAMA;
    QPushButton* btnKlavye;

protected:
    void SetNewDefaults() override;

private:
    // The date column: the date typed; the time of day the movement had (midnight for a new one).
    TRecordField dateField();

    QTime storedTime_;
};
