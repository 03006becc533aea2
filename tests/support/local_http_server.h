#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/scoped_env.h"

namespace gw::test {

// A canned HTTP server on 127.0.0.1 for one test. Every request gets the
// same status line and body (plus a cookie, so a client that keeps cookies
// shows it on its next request); a silent server accepts connections and
// never answers. The request heads are kept for inspection.
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { acceptAll(); });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void answer(const QByteArray &status, const QByteArray &body)
    {
        m_silent = false;
        m_status = status;
        m_body = body;
    }
    void beSilent() { m_silent = true; }

    QList<QByteArray> requests; // request line and headers of each request

private:
    void acceptAll()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket *socket)
    {
        const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        if (!head.contains("\r\n\r\n") || socket->property("seen").toBool())
            return;
        socket->setProperty("seen", true);
        requests << head.left(head.indexOf("\r\n\r\n"));
        if (m_silent)
            return;
        socket->write("HTTP/1.0 " + m_status
                      + "\r\nContent-Type: text/html\r\nSet-Cookie: session=abc123\r\n"
                        "Content-Length: "
                      + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_silent = false;
    QByteArray m_status = "200 OK";
    QByteArray m_body;
};

} // namespace gw::test
