#pragma once

#include "RecordEditWindow.h"

class QLineEdit;

// A product group of UGRUP: its code and name. A group that products or group properties refer
// to keeps its code when edited.
class TfUrunGrupIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TfUrunGrupIsl(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* TXTKODU;
    QLineEdit* TXTADI;
};
