#include "KeepAlive.h"

#include "DMUnit.h"
#include "platform/command/Command.h"
#include "platform/db/DbError.h"

namespace {

// Whether the server answers "SELECT 1" on the check's link, connected first when it is not.
bool answers(db::Connection& link, const QString& connStr) {
    try {
        if (link.connInfo() != connStr) {
            link.closeLink();
            link.setConnInfo(connStr);
        }
        link.exec(QStringLiteral("SELECT 1"));
        return true;
    } catch (const db::DbError&) {
        link.closeLink();
        return false;
    }
}

} // namespace

TKeepAlive::TKeepAlive(TDM& dm, QObject* parent)
    : QObject(parent)
    , dm_(dm)
    , checkLink_(new db::Connection) {
    timer_.setInterval(IntervalMs);
    connect(&timer_, &QTimer::timeout, this, command::slot(this, &TKeepAlive::Tick));
    checkLink_->setConnectTimeout(CheckTimeoutSeconds);
    checkLink_->setReplyTimeout(CheckTimeoutSeconds * 1000);
    checkLink_->moveToThread(&worker_);
    connect(&worker_, &QThread::finished, checkLink_, &QObject::deleteLater);
    worker_.start();
}

TKeepAlive::~TKeepAlive() {
    worker_.quit();
    worker_.wait();
}

void TKeepAlive::start() {
    stopped_ = false;
    timer_.start();
}

void TKeepAlive::stop() {
    timer_.stop();
    stopped_ = true;
    QMetaObject::invokeMethod(checkLink_, &db::Connection::closeLink, Qt::QueuedConnection);
}

void TKeepAlive::Tick() {
    stopped_ = false;
    if (checking_)
        return;
    // A link the server ended, or one a command found lost, is let go at once.
    if (!dm_.Conn.pollLink())
        dropLink();
    checking_ = true;
    QMetaObject::invokeMethod(
        checkLink_,
        [this, link = checkLink_, connStr = dm_.ConnStr] {
            const bool answered = answers(*link, connStr);
            QMetaObject::invokeMethod(this, command::slot([this, answered] { checked(answered); }),
                                      Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TKeepAlive::checked(bool answered) {
    checking_ = false;
    if (stopped_)
        return;
    if (!answered) {
        dropLink();
        setUnreachable(true);
        return;
    }
    setUnreachable(false);
    if (!dm_.Conn.isConnected())
        Reconnect();
}

void TKeepAlive::dropLink() {
    // The windows keep showing the rows they last read while the link is down.
    dm_.Conn.closeLink();
    dm_.QYetki.close();
}

void TKeepAlive::setUnreachable(bool unreachable) {
    dm_.Conn.setServerUnreachable(unreachable);
    dm_.ReportConn.setServerUnreachable(unreachable);
}

void TKeepAlive::Reconnect() {
    try {
        dm_.Conn.setConnInfo(dm_.ConnStr);
        dm_.Conn.connect();
    } catch (const db::DbError&) {
        // Refused, or lost again since the check: commands go on failing at once until a check
        // and a connect both succeed.
        setUnreachable(true);
        return;
    }
    try {
        dm_.QMasa.open();
        dm_.QGarson.open();
        emit reconnected();
    } catch (const db::DbError&) {
        // Lost again meanwhile: the next tick finds it.
    }
}
