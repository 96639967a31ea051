#pragma once

#include <QDialog>

class QPushButton;

namespace dialogs {

// The question with up to three answers: the message in a caption area, the caller's two buttons
// and "Vazgec", which is disabled unless asked for.
class ConfirmWindow : public QDialog {
    Q_OBJECT
public:
    ConfirmWindow(const QString& message, const QString& button1, const QString& button2, bool button3Enabled,
                  QWidget* parent = nullptr);

    // The pressed button as 1, 2 or 3; any other result counts as 1.
    int answer() const;

    // Closing the window answers the second button.
    void reject() override;
};

} // namespace dialogs
