#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;
class TDM;

// A count of the rows that still refer to a record, with the text it adds to the refusal.
struct TUsageGuard {
    QString sql;
    QString message;
};

// Pieces the record edit windows and the record list windows share.
namespace records {

inline const QString NoRightMessage = QStringLiteral("Bu işlem için yetkiniz bulunmamaktadır.");
inline const QString LockedMessage =
    QStringLiteral("Kayıt şu anda başka bir kullanıcı tarafından İşlem Modunda!");
// A record that another terminal deleted while it was on this screen.
inline const QString RecordGoneMessage =
    QStringLiteral("Kayıt bulunamadı. Başka bir kullanıcı tarafından silinmiş olabilir.");

// The texts of the guards that find rows referring to the code (every parameter of a guard gets
// the code), joined in the guards' order; empty when nothing refers to it.
QString usageRefusal(TDM& dm, const QList<TUsageGuard>& guards, const QString& code);

// A column's name as a statement writes it. Column names are the program's own; the few that are
// SQL keywords are stored quoted.
QString sqlName(const QString& column);

// The key of a record shown as text; none for an empty or unreadable text.
std::optional<int> keyOf(const QString& idText);

// The edit lock of a row: false, after telling the user, when another terminal (or this window)
// has marked it. An empty ID and "0" pass without reading anything, and so does a missing row.
bool checkNotLocked(TDM& dm, const QString& table, const QString& idText);
// Sets the row's MODU; the number of rows changed.
int setLock(TDM& dm, const QString& table, int id, int modu);

// The audit stamp of the columns KULLANICI and SonTarihKullanici: the user stamp and today.
QString auditStamp(TDM& dm);

// A keypad key typed into an edit: "Sil" removes the last character, any other key is appended.
void typeKey(QLineEdit* edit, const QString& caption);

// A touch-sized command button that never acts as the window's default button.
QPushButton* commandButton(const QString& caption, QWidget* parent);
// A search box of a list, as large and in the same font as the list's commands.
QLineEdit* searchBox(const QString& name, QWidget* parent);

} // namespace records
