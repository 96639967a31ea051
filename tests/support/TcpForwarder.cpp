/*
 * Relays TCP connections from a local port to the server in a thread of its own. The constructor
 * starts that thread and waits until the relay listens; from then on the thread's event loop
 * handles the sockets. conninfo() points libpq at the local port and writes a password file to
 * match. setSilent() blocks the event loop with two semaphores: halted_ reports that it has
 * stopped, resumed_ lets it go on.
 */
#include "TcpForwarder.h"

#include "platform/db/ConnParams.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <stdexcept>

namespace {

// The fields of a password file line ("host:port:database:user:password"), ':' and '\' escaped by
// a backslash; each field keeps its escapes.
QList<QByteArray> passFields(const QByteArray& line) {
    QList<QByteArray> fields{{}};
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Four colons split at most, so the password keeps its own: "h:5432:d:u:p:q" gives h,
        // 5432, d, u and p:q.
        if (line[i] == ':' && fields.size() < 5) {
            fields.append(QByteArray());
            continue;
        }
        // Takes the backslash here and the character after it below, so that an escaped colon does
        // not split.
        if (line[i] == '\\' && i + 1 < line.size())
            fields.last() += line[i++];
        fields.last() += line[i];
    }
    return fields;
}

QByteArray param(const db::ConnParams& params, const char* key, const char* absent) {
    for (const auto& [k, v] : params)
        if (k == key)
            return v;
    return absent;
}

QString passFilePath() {
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : named;
}

} // namespace

// Lives in the forwarder's thread: takes the connections and relays their bytes.
class TcpForwarder::Relay : public QObject {
public:
    Relay(const QHostAddress& host, quint16 port)
        : host_(host)
        , port_(port) {}

    quint16 listen() {
        if (!server_.listen(QHostAddress::LocalHost))
            return 0;
        connect(&server_, &QTcpServer::newConnection, this, &Relay::accept);
        return server_.serverPort();
    }

    // Counted in the relay's thread and read from the test's, hence atomic.
    std::atomic<int> connections{0};

private:
    void accept() {
        while (QTcpSocket* client = server_.nextPendingConnection()) {
            client->setParent(this);
            ++connections;
            auto* server = new QTcpSocket(this);
            server->connectToHost(host_, port_);
            // Joined before the server has answered: what the client sends until then waits in the
            // server socket's write buffer.
            pass(client, server);
            pass(server, client);
        }
    }

    // Bytes from one side go to the other; an end closes both.
    void pass(QTcpSocket* from, QTcpSocket* to) {
        connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
        connect(from, &QTcpSocket::disconnected, to, &QTcpSocket::disconnectFromHost);
        connect(from, &QTcpSocket::disconnected, from, &QObject::deleteLater);
        // A refused connect raises an error without disconnected; this ends the client's side
        // then.
        connect(from, &QTcpSocket::errorOccurred, to, &QTcpSocket::disconnectFromHost);
    }

    // A child of the relay, so that moveToThread takes it along.
    QTcpServer server_{this};
    QHostAddress host_;
    quint16 port_;
};

TcpForwarder::TcpForwarder(const QString& serverConninfo)
    : serverConninfo_(serverConninfo) {
    if (!passDir_.isValid())
        throw std::runtime_error("TcpForwarder: no temporary folder");
    const db::ConnParams params = db::connParams(serverConninfo, 0);
    serverPort_ = param(params, "port", "5432");
    relay_ = new Relay(QHostAddress(QString::fromUtf8(param(params, "host", "127.0.0.1"))),
                       serverPort_.toUShort());
    relay_->moveToThread(&thread_);
    // The relay is deleted in its own thread as that finishes, together with its sockets.
    QObject::connect(&thread_, &QThread::finished, relay_, &QObject::deleteLater);
    thread_.start();
    // Runs in the relay's thread, where its sockets belong; blocking, so that port_ is set before
    // it is tested below.
    QMetaObject::invokeMethod(
        relay_, [this] { port_ = relay_->listen(); }, Qt::BlockingQueuedConnection);
    if (!port_) {
        thread_.quit();
        thread_.wait();
        throw std::runtime_error("TcpForwarder: no free local port");
    }
}

TcpForwarder::~TcpForwarder() {
    // A halted relay could not quit until its wait ran out, and wait() would stand as long.
    setSilent(false);
    thread_.quit();
    thread_.wait();
}

QString TcpForwarder::conninfo() const {
    QFile source(passFilePath());
    QFile copy(passDir_.filePath(QStringLiteral("pgpass")));
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error("TcpForwarder: the password file's copy cannot be written");
    if (source.open(QIODevice::ReadOnly))
        for (const QByteArray& line : source.readAll().split('\n')) {
            QList<QByteArray> fields = passFields(line);
            if (fields.size() == 5 && fields[1] == serverPort_)
                fields[1] = QByteArray::number(port_);
            copy.write(fields.join(':') + '\n');
        }
    copy.close();
    return db::connInfoWith(serverConninfo_,
                            {{"port", QString::number(port_)}, {"passfile", copy.fileName()}});
}

void TcpForwarder::setSilent(bool silent) {
    if (silent == silent_)
        return;
    silent_ = silent;
    if (!silent) {
        resumed_.release();
        return;
    }
    // A release that came after the relay went on by itself.
    while (resumed_.tryAcquire())
        ;
    // The relay's thread stands still from here on, until resumed_ is released.
    QMetaObject::invokeMethod(relay_, [this] {
        halted_.release();
        resumed_.tryAcquire(1, LongestSilenceMs);
    });
    // Returns once the relay has stopped, so nothing is passed on after setSilent(true) until it
    // resumes.
    halted_.acquire();
}

int TcpForwarder::connections() const {
    return relay_->connections;
}
