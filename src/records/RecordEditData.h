#pragma once

#include <QString>
#include <QStringList>

class TDM;

// The statements a record edit window runs to decide what a save of its table writes, without its
// widgets.
class TRecordEditData {
public:
    TRecordEditData(TDM& dm, QString table);

    // Whether any of the statements (a COUNT(*) on :KODU) finds rows that refer to the code.
    bool InUse(const QStringList& queries, const QString& code) const;
    // In the caller's unit of work: the code stored in the row's column, the row locked for the rest
    // of it, so that a sale or a delete elsewhere waits for the save or is seen by it. Empty for a
    // row that is gone.
    QString LockedCode(const QString& column, int id) const;

private:
    TDM& dm_;
    const QString table_;
};
