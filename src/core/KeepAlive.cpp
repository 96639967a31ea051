#include "KeepAlive.h"

#include "DMUnit.h"
#include "platform/command/Command.h"
#include "platform/db/DbError.h"

#include <QThread>

TKeepAlive::TKeepAlive(TDM& dm, QObject* parent)
    : QObject(parent)
    , dm_(dm) {
    timer_.setInterval(IntervalMs);
    connect(&timer_, &QTimer::timeout, this, command::slot(this, &TKeepAlive::Tick));
}

TKeepAlive::~TKeepAlive() {
    if (probe_) {
        probe_->wait();
        delete probe_;
    }
}

void TKeepAlive::Tick() {
    if (attemptRunning())
        return;
    if (dm_.Conn.isConnected()) {
        try {
            db::Query& test = dm_.QBaglantiTest;
            if (test.isOpen())
                test.requery();
            else
                test.open();
            test.first();
            test.value(0);
            return;
        } catch (const db::DbError&) {
            // A statement error on a live link (an aborted transaction a window is still
            // reporting) is not a lost connection.
            if (dm_.Conn.isConnected())
                return;
        }
    }
    Reconnect();
}

void TKeepAlive::Reconnect() {
    if (attemptRunning())
        return;
    // The windows keep showing the rows they last read while the link is down; the rights are
    // read again on the new link.
    dm_.Conn.closeLink();
    dm_.QYetki.close();
    reachable_ = std::make_shared<std::atomic<bool>>(false);
    probe_ = QThread::create([connStr = dm_.ConnStr, reachable = reachable_] {
        db::Connection probe;
        probe.setConnInfo(connStr);
        probe.setConnectTimeout(ProbeTimeoutSeconds);
        try {
            probe.connect();
            *reachable = true;
        } catch (const db::DbError&) {
            // Still down: the next tick tries again.
        }
    });
    connect(probe_, &QThread::finished, this, command::slot(this, &TKeepAlive::probeFinished));
    probe_->start();
}

void TKeepAlive::probeFinished() {
    delete probe_;
    probe_ = nullptr;
    if (!*reachable_)
        return;
    try {
        // A command may have connected again meanwhile; its link is kept.
        if (!dm_.Conn.isConnected()) {
            dm_.Conn.setConnInfo(dm_.ConnStr);
            dm_.Conn.connect();
        }
        dm_.QMasa.open();
        dm_.QGarson.open();
        emit reconnected();
    } catch (const db::DbError&) {
        // Lost again meanwhile: the next tick tries again.
    }
}
