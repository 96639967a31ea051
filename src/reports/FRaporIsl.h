#pragma once

#include "records/RecordEditWindow.h"

class QCheckBox;
class QLineEdit;

// "Rapor Tanımlama İşlemleri": one report definition of RAPOR. A new definition takes its
// number (FISID) as its ID, and with it the name of its layout file.
class TfRaporIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TfRaporIsl(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* TXTFISID;
    QLineEdit* TXTRAPORADI;
    QLineEdit* TXTRAPORICERIK;
    QLineEdit* TXTSIRA;
    QCheckBox* CBAKTIF;

    // The required fields, then the number as a whole number.
    bool Validate() override;

protected:
    // Active, and as number the one after the greatest number of every definition.
    void SetNewDefaults() override;
};
