/*
 * Listens on a loopback port picked by the system, records the head of each request and, when
 * answering, sends a fixed reply. Everything runs from socket signals, so the event loop must turn
 * for requests to arrive.
 */
#include "LocalHttpListener.h"

#include <QTcpSocket>
#include <stdexcept>

LocalHttpListener::LocalHttpListener(bool answering)
    : answering_(answering) {
    if (!server_.listen(QHostAddress::LocalHost))
        throw std::runtime_error("local listener not available");
    connect(&server_, &QTcpServer::newConnection, this, &LocalHttpListener::accept);
}

void LocalHttpListener::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A head can arrive in several pieces, so the bytes so far stay on the socket until
            // the blank line comes.
            QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            socket->setProperty("head", head);
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            requests_ << QString::fromLatin1(head.left(end));
            if (answering_)
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        });
    }
}
