/*
 * Serves canned HTTP answers from within the test's own Qt event loop, so nothing is received or
 * sent while a test blocks without turning that loop. Each connection gathers bytes until the
 * headers are complete, records the request and only then looks its path up in answers, so an
 * answer has to be set before its request arrives.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

namespace whiskerly::testing {

// An HTTP server on 127.0.0.1 for the look tests: each path answers with fixed bytes, with
// headers and then silence, or not at all; every request is kept with its headers.
class LoopbackServer {
public:
    struct Request {
        QByteArray path;
        QByteArray head;  // the request line and headers
        QByteArray header(const QByteArray& name) const {
            for (const QByteArray& line : head.split('\n')) {
                const int colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
    };

    LoopbackServer() {
        // Port 0 lets the system pick a free port, so servers in parallel tests do not collide.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // A request may arrive in several pieces, so the bytes are kept between signals
                // and freed together with their socket.
                auto* buffer = new QByteArray;
                QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    // For "GET /live/catalog.json HTTP/1.1" the second word is the path; a
                    // malformed line gives an empty one.
                    Request request{buffer->split(' ').value(1), buffer->left(end)};
                    // Clearing lets a connection that stays open carry another request.
                    buffer->clear();
                    requests.push_back(request);
                    const auto answer = answers.find(request.path);
                    if (answer == answers.end()) return;  // silence
                    QByteArray bytes = answer->second;
                    if (bytes.startsWith(stallMark)) {
                        socket->write(bytes.mid(stallMark.size()));
                        return;
                    }
                    socket->write(bytes);
                    // Qt closes the connection only after the pending bytes are written, so the
                    // answer is not cut off.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    QString url(const QByteArray& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QString::fromLatin1(path));
    }
    static QByteArray ok(const QByteArray& body, const QByteArray& extraHeaders = {}) {
        // The blank line follows extraHeaders directly, so each extra header must bring its own
        // "\r\n".
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }
    // No length: the body ends when the connection closes.
    static QByteArray okWithoutLength(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray status(int code, const QByteArray& extraHeaders = {}) {
        return "HTTP/1.1 " + QByteArray::number(code) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n" +
               extraHeaders + "\r\n";
    }
    // Sends `head` (and part of a body) and then nothing more.
    static QByteArray stall(const QByteArray& head) { return stallMark + head; }

    // Gives one entry for each matching request, so the size tells how often a path was asked for.
    std::vector<QByteArray> paths(const QByteArray& path) const {
        std::vector<QByteArray> found;
        for (const Request& r : requests)
            if (r.path == path) found.push_back(r.path);
        return found;
    }

    std::map<QByteArray, QByteArray> answers;
    std::vector<Request> requests;

private:
    // Marks an answer inside the map and is cut off before sending, so clients do not see it.
    static inline const QByteArray stallMark = "\x01stall\x01";
    QTcpServer server_;
};

}  // namespace whiskerly::testing
