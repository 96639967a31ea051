#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace dialogs {

// The input box: a caption, a prompt and an edit holding the default text.
class InputWindow : public QDialog {
    Q_OBJECT
public:
    InputWindow(const QString& caption, const QString& prompt, const QString& def, QWidget* parent = nullptr);

    // The typed text after "Tamam"; the default otherwise.
    QString answer() const;

    QLabel* prompt;
    QLineEdit* edit;

private:
    QString default_;
};

} // namespace dialogs
