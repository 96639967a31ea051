#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dialogs {

// The two-choice window "Seçim Form": a title, two large choice buttons and "Vazgeç".
class TFTelCari : public QDialog {
    Q_OBJECT
public:
    // An empty choice2 hides the second button; "Vazgeç" is shown only when showCancel.
    TFTelCari(const QString& title, const QString& choice1, const QString& choice2, bool showCancel,
              QWidget* parent = nullptr);

    // Closing the window by its close box answers like the second choice.
    void reject() override;

    QLabel* pnlCapt;
    QPushButton* F1;
    QPushButton* F2;
    QPushButton* btnKapat;
};

} // namespace dialogs
