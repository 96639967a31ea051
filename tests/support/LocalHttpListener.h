#pragma once

#include <QStringList>
#include <QTcpServer>

// A local HTTP endpoint for tests. It records the head of every request (request line and
// headers); when answering it replies "200 OK", otherwise it keeps the connection open and
// silent, as a hung application would.
class LocalHttpListener : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpListener(bool answering);

    quint16 port() const { return server_.serverPort(); }
    const QStringList& requests() const { return requests_; }

private:
    void accept();

    bool answering_;
    QTcpServer server_;
    QStringList requests_;
};
