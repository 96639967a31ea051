#pragma once

#include <QByteArray>

struct pg_conn;

namespace bench {

// The last bill, line, account movement and change-log row before a run, read when it is made;
// remove() deletes what came after them, so that the next run starts from the generated data.
class RunRows {
public:
    explicit RunRows(pg_conn* raw);

    int lastBill() const { return lastBill_.toInt(); }
    int lastLine() const { return lastLine_.toInt(); }
    int lastMovement() const { return lastMovement_.toInt(); }
    const QByteArray& lastLog() const { return lastLog_; }

    void remove() const;

private:
    pg_conn* raw_;
    QByteArray lastBill_;
    QByteArray lastLine_;
    QByteArray lastMovement_;
    QByteArray lastLog_;
};

} // namespace bench
