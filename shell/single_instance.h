// One running instance per user: a later start hands its request (open a
// file, or come to the front) to the running instance over a local socket
// in the user's own runtime folder, and ends. The sender makes the path
// absolute; the socket is reachable by this user only and both ends check
// the other's user id, so another user's instance never takes this user's
// start. Requests that arrive before the main window exists are queued.
#pragma once

#include "platform/service_lines.h"

#include <QObject>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace shell {

// The product's fixed identifier, part of the socket's name.
constexpr const char* kInstanceId = "{3f6b2c1e-8d4a-4b7e-9c15-a2e07d5b6f31}";

using platform::SInstanceRequest;

// The socket's path for this user: in $XDG_RUNTIME_DIR when it is a folder
// of this user's, else in the temporary folder with the user id in the name.
std::filesystem::path InstanceSocketPath(const std::string& id = kInstanceId);

using platform::DecodeInstanceRequest;
using platform::EncodeInstanceRequest;

// Hands the request to a running instance; true when one took it (this
// start then ends), false when none runs or it did not answer in time.
// A relative file name is made absolute against the current folder first.
bool HandOverToRunningInstance(SInstanceRequest request, const std::filesystem::path& socketPath,
    int timeoutMilliseconds = 3000);

// The running instance's end: listens, queues requests until a handler is set.
class CInstanceServer final : public QObject {
public:
    using Handler = std::function<void(const SInstanceRequest&)>;

    CInstanceServer();
    ~CInstanceServer() override;

    // Listens at the path, taking over a socket that nobody answers on;
    // false when another live instance listens there.
    bool Listen(const std::filesystem::path& socketPath);
    // Handles the queued requests, then each new one as it comes.
    void SetHandler(Handler handler);
    std::size_t PendingRequests() const { return pending_.size(); }

private:
    void onConnection();
    void onReadable(QLocalSocket* socket);
    void deliver(const SInstanceRequest& request);

    std::unique_ptr<QLocalServer> server_;
    std::deque<SInstanceRequest> pending_;
    Handler handler_;
};

} // namespace shell
