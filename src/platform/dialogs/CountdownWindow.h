#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace dialogs {

// A message on black with "TAMAM" and, when asked, "HAYIR". With a number of seconds a bar counts
// them, one step a second, and the window closes itself with "TAMAM"'s result when they are over.
class CountdownWindow : public QDialog {
    Q_OBJECT
public:
    enum Result { Tamam = 1, Hayir = 2 };

    CountdownWindow(const QString& message, bool yesNo, int seconds, QWidget* parent = nullptr);

    // Any answer stops the count.
    void done(int result) override;
    // Closing the window by its close box answers like "HAYIR".
    void reject() override;

    QLabel* label;
    QProgressBar* bar = nullptr; // only with seconds
    QTimer* timer = nullptr;     // only with seconds; runs while the window is shown
    QPushButton* btnTamam;
    QPushButton* btnHayir = nullptr; // only with yesNo

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();

    int elapsed_ = 0;
};

} // namespace dialogs
