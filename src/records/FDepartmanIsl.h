#pragma once

#include "RecordEditWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The department window: shows, adds and changes one department of DEPARTMAN. A department in
// use (stock movements, banquets, bills) keeps its code through an edit.
class TfDepartmanIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TfDepartmanIsl(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* TXTKODU;
    QLineEdit* TXTADI;
    QComboBox* CBTUR;
    QComboBox* cbISLEMTURU;
    QLineEdit* TXTKDV;
    QLineEdit* TXTGELIRGRUP;
    QComboBox* TXTY1S;
    QComboBox* TXTY2S;
    QCheckBox* CBADISYON;
    QCheckBox* CBBANKET;
    QCheckBox* CBYI;

protected:
    void SetNewDefaults() override;
    // The debit/credit kind must read "B" or "A".
    bool PreCheck() override;
};
