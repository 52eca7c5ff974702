/*
 * Lets a second start of the program pass its request to the instance already running, over a
 * local socket. Both sides take the path from InstanceSocketPath. A new process first tries
 * HandOverToRunningInstance, and if that fails it can Listen on the same path itself. The server
 * reads requests line by line, answers each with "ok" or "bad" and gives the decoded ones to the
 * handler. Those that come before SetHandler wait in pending_. Both ends check that the other
 * process runs as the same user.
 */
#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace shell {
namespace {

// 65536 bytes, used both as the most that one readLine takes and as the limit for data waiting
// without a line end.
constexpr qint64 kMaxRequestLength = 64 * 1024;

// True when the process at the other end of the socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return false;
    // SO_PEERCRED makes the kernel report the peer's user id, so the peer cannot simply claim one.
    // A closed socket or a failed query counts as another user.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

// Accepts an absolute path to a folder owned by this user with no rights for group or others. Mode
// 0700 passes, but 0750 does not, since 0750 & 077 leaves 050.
bool isOwnPrivateFolder(const char* path)
{
    struct stat info {};
    return path != nullptr && *path == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

} // namespace

// Both instances must arrive at the same path, or they will not find each other. The temporary
// folder is shared between users, so there the user id is added to the name: id "x" and user 1000
// give "tirvonote-x-1000".
std::filesystem::path InstanceSocketPath(const std::string& id)
{
    const std::string name = "tirvonote-" + id;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); isOwnPrivateFolder(runtime))
        return std::filesystem::path(runtime) / name;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    return temp / (name + "-" + std::to_string(getuid()));
}

// Returns true only if the other instance answered "ok". The timeout applies to connecting,
// writing and waiting for the answer separately, so the call may take up to three times as long.
bool HandOverToRunningInstance(SInstanceRequest request, const std::filesystem::path& socketPath,
    int timeoutMilliseconds)
{
    // A relative name is resolved here because the running instance may have a different working
    // directory. If that fails, the name is sent as given.
    if (!request.file.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(request.file, error);
        if (!error)
            request.file = absolute.lexically_normal();
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath.string()));
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    if (!peerIsThisUser(socket))
        return false;
    socket.write(QByteArray::fromStdString(EncodeInstanceRequest(request)));
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    QElapsedTimer clock;
    clock.start();
    // Data may arrive in pieces, so the loop goes on until a whole line is there. Each wait gets
    // only the time left: of 1000 ms, 700 remain after 300.
    while (!socket.canReadLine() && clock.elapsed() < timeoutMilliseconds)
        if (!socket.waitForReadyRead(static_cast<int>(timeoutMilliseconds - clock.elapsed())))
            break;
    return socket.canReadLine() && socket.readLine() == "ok\n";
}

CInstanceServer::CInstanceServer() = default;

CInstanceServer::~CInstanceServer()
{
    if (server_ != nullptr)
        server_->close();
}

bool CInstanceServer::Listen(const std::filesystem::path& socketPath)
{
    const QString path = QString::fromStdString(socketPath.string());
    // Listening replaces a socket file at the path: a live instance must be
    // asked first. One that answers keeps its socket; a socket nobody answers
    // on was left by an instance that ended without closing it.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    // Must be set before listen, which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path))
        return false;
    connect(server_.get(), &QLocalServer::newConnection, this, &CInstanceServer::onConnection);
    return true;
}

void CInstanceServer::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
    while (!pending_.empty() && handler_) {
        // The request is copied and taken off the queue before the handler runs, so that a nested
        // call cannot deliver it twice.
        const SInstanceRequest request = pending_.front();
        pending_.pop_front();
        handler_(request);
    }
}

void CInstanceServer::onConnection()
{
    // One signal may stand for several connections, so all that are waiting are taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Data that arrived before readyRead was connected may not raise the signal again, so it
        // is read here.
        if (socket->canReadLine())
            onReadable(socket);
    }
}

void CInstanceServer::onReadable(QLocalSocket* socket)
{
    // Every line is a request of its own and gets its own answer; the sender
    // closes the connection when it has what it waited for.
    // Opening a file runs the event loop, in which the connection may end.
    const QPointer<QLocalSocket> alive(socket);
    while (alive && socket->canReadLine()) {
        const std::string line = socket->readLine(kMaxRequestLength).toStdString();
        const std::optional<SInstanceRequest> request = DecodeInstanceRequest(line);
        // The answer goes out before the request is delivered, because opening a file could
        // outlast the sender's timeout. "ok" therefore means understood, not opened.
        socket->write(request ? "ok\n" : "bad\n");
        socket->flush();
        if (request)
            deliver(*request);
    }
    // What is left here has no line end yet. A sender that exceeds the limit without one is cut
    // off, so the buffer cannot grow without end.
    if (alive && socket->bytesAvailable() > kMaxRequestLength)
        socket->abort();
}

void CInstanceServer::deliver(const SInstanceRequest& request)
{
    if (handler_)
        handler_(request);
    else
        pending_.push_back(request);
}

} // namespace shell
