#pragma once

#include <QDialog>

class QLabel;

namespace dialogs {

// A message with the one button "Tamam".
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    enum Kind {
        Info,  // caption "Uyarı", the text as simple HTML
        Plain, // the program's name as caption, the text as it is
    };

    MessageWindow(Kind kind, const QString& text, QWidget* parent = nullptr);

    QLabel* text;
};

} // namespace dialogs
