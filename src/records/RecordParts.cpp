/*
 * Holds the helpers behind the record windows: reading a key from text, counting references, the
 * edit lock in the MODU column, the audit stamp and the touch controls. checkNotLocked and setLock
 * meet in MODU, where 1 refuses and any other value passes. Table names are written into the
 * statement text, so they have to be the program's own; values travel as parameters.
 */
#include "RecordParts.h"

#include "core/DMUnit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace records {

QString sqlName(const QString& column) {
    static const QStringList keywords = {QStringLiteral("LIMIT"), QStringLiteral("USER"),
                                         QStringLiteral("ORDER"), QStringLiteral("GROUP"),
                                         QStringLiteral("OFFSET")};
    // The match ignores case but the quotes keep the spelling given: limit becomes "limit", ADI
    // stays bare.
    return keywords.contains(column, Qt::CaseInsensitive) ? u'"' + column + u'"' : column;
}

std::optional<int> keyOf(const QString& idText) {
    bool ok = false;
    // Blanks around the number are ignored, while letters or a value beyond int give no key: " 12
    // " is 12, "12a" is none.
    const int id = idText.trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

QString usageRefusal(TDM& dm, const QList<TUsageGuard>& guards, const QString& code) {
    QString refusal;
    for (const TUsageGuard& guard : guards) {
        db::Query count(dm.Conn, guard.sql);
        for (const QString& name : count.paramNames())
            count.setParam(name, code);
        count.open();
        // Only the first column of the first row is read, so a guard's statement has to return its
        // count there. Messages are joined without a separator; a guard's text brings its own
        // blank or line break.
        if (!count.isEmpty() && count.value(0).toInt() > 0)
            refusal += guard.message;
    }
    return refusal;
}

bool checkNotLocked(TDM& dm, const QString& table, const QString& idText) {
    const QString id = idText.trimmed();
    if (id.isEmpty() || id == u"0")
        return true;
    const std::optional<int> key = keyOf(id);
    // A text that is not a number cannot name a row, so it passes without a read.
    if (!key)
        return true;
    if (dm.ScalarStr(QStringLiteral("SELECT MODU FROM %1 WHERE ID = :ID").arg(table), {*key}) != u"1")
        return true;
    TDM::Info(LockedMessage);
    return false;
}

int setLock(TDM& dm, const QString& table, int id, int modu) {
    db::Query lock(dm.Conn, QStringLiteral("UPDATE %1 SET MODU = :MODU WHERE ID = :ID").arg(table));
    lock.setParams({modu, id});
    return lock.execute();
}

QString auditStamp(TDM& dm) {
    return dm.UserStamp + u' ' + dm.Clock().date().toString(QStringLiteral("dd.MM.yyyy"));
}

void typeKey(QLineEdit* edit, const QString& caption) {
    // chopped() must not be asked for more characters than the text has, so an empty edit chops 0.
    // "Sil" turns "123" into "12".
    edit->setText(caption == u"Sil" ? edit->text().chopped(edit->text().isEmpty() ? 0 : 1)
                                    : edit->text() + caption);
}

QPushButton* commandButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(dialogs::touch::font(12, true));
    button->setMinimumSize(dialogs::touch::ButtonWidth, dialogs::touch::ButtonHeight);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* searchBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(dialogs::touch::font(12, true));
    box->setMinimumHeight(dialogs::touch::ButtonHeight);
    return box;
}

} // namespace records
