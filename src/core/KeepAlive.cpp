#include "KeepAlive.h"

#include "DMUnit.h"
#include "platform/command/Command.h"
#include "platform/db/DbError.h"

#include <QTimer>

// The checks, on the worker thread: each on the check's own link, its answer stamped on the
// heartbeat at once and its verdict handed to the screen's thread.
class TKeepAlive::Checker : public QObject {
public:
    explicit Checker(TKeepAlive& keepAlive)
        : keepAlive_(keepAlive) {
        link_.setConnectTimeout(CheckTimeoutSeconds);
        link_.setReplyTimeout(CheckTimeoutSeconds * 1000);
        ticks_.setSingleShot(true);
        ticks_.setInterval(IntervalMs);
        connect(&ticks_, &QTimer::timeout, this, [this] {
            ++keepAlive_.pending_;
            check();
        });
    }

    // Checks the server that connStr names a second from now and a second after each check's end.
    void startTicks(const QString& connStr) {
        ticking_ = true;
        setConnStr(connStr);
        if (!ticks_.isActive())
            ticks_.start();
    }
    // No more ticks, and the check's link is ended.
    void stopTicks() {
        ticking_ = false;
        ticks_.stop();
        link_.closeLink();
    }

    // Checks the server that connStr names at once, counted in pending_ by the caller.
    void check(const QString& connStr) {
        setConnStr(connStr);
        check();
    }

private:
    void check() {
        const bool answered = answers();
        if (answered)
            keepAlive_.heartbeat_.answered();
        else
            keepAlive_.heartbeat_.unanswered();
        QMetaObject::invokeMethod(
            &keepAlive_, command::slot([keepAlive = &keepAlive_, answered] { keepAlive->checked(answered); }),
            Qt::QueuedConnection);
        if (ticking_)
            ticks_.start();
    }

    void setConnStr(const QString& connStr) {
        if (link_.connInfo() != connStr) {
            link_.closeLink();
            link_.setConnInfo(connStr);
        }
    }

    // Whether the server answers "SELECT 1" on the check's link, connected first when it is not.
    bool answers() {
        try {
            link_.exec(QStringLiteral("SELECT 1"));
            return true;
        } catch (const db::DbError&) {
            link_.closeLink();
            return false;
        }
    }

    TKeepAlive& keepAlive_;
    db::Connection link_{this};
    QTimer ticks_{this};
    bool ticking_ = false;
};

TKeepAlive::TKeepAlive(TDM& dm, QObject* parent)
    : QObject(parent)
    , dm_(dm)
    , checker_(new Checker(*this)) {
    checker_->moveToThread(&worker_);
    connect(&worker_, &QThread::finished, checker_, &QObject::deleteLater);
    worker_.start();
}

TKeepAlive::~TKeepAlive() {
    worker_.quit();
    worker_.wait();
    for (db::Connection* conn : {&dm_.Conn, &dm_.ReportConn})
        conn->setHeartbeat(nullptr);
}

void TKeepAlive::start() {
    for (db::Connection* conn : {&dm_.Conn, &dm_.ReportConn})
        conn->setHeartbeat(&heartbeat_);
    heartbeat_.setBeating(true);
    active_ = true;
    stopped_ = false;
    QMetaObject::invokeMethod(checker_,
                              [checker = checker_, connStr = dm_.ConnStr] { checker->startTicks(connStr); });
}

void TKeepAlive::stop() {
    heartbeat_.setBeating(false);
    active_ = false;
    stopped_ = true;
    QMetaObject::invokeMethod(checker_, [checker = checker_] { checker->stopTicks(); });
}

void TKeepAlive::Tick() {
    stopped_ = false;
    if (pending_ > 0)
        return;
    ++pending_;
    QMetaObject::invokeMethod(checker_,
                              [checker = checker_, connStr = dm_.ConnStr] { checker->check(connStr); });
}

void TKeepAlive::checked(bool answered) {
    --pending_;
    if (stopped_)
        return;
    // A link the server ended, or one a command found lost or gave up on, is let go at once.
    if (!answered || !dm_.Conn.pollLink())
        dropLink();
    if (answered && !dm_.Conn.isConnected())
        Reconnect();
}

void TKeepAlive::dropLink() {
    // The windows keep showing the rows they last read while the link is down.
    dm_.Conn.closeLink();
    dm_.QYetki.close();
}

void TKeepAlive::Reconnect() {
    try {
        dm_.Conn.setConnInfo(dm_.ConnStr);
        dm_.Conn.connect();
    } catch (const db::DbError&) {
        // Refused, or lost again since the check: commands go on failing at once until a check
        // and a connect both succeed.
        heartbeat_.unanswered();
        return;
    }
    try {
        dm_.QMasa.open();
        dm_.QGarson.open();
        emit reconnected();
    } catch (const db::DbError&) {
        // Lost again meanwhile: the next check finds it.
    }
}
