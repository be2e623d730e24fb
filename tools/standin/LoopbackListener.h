#pragma once

#include <memory>
#include <optional>
#include <thread>

namespace httplib {
class Server;
}  // namespace httplib

namespace standin {

// Runs one cpp-httplib server on 127.0.0.1 in a thread of its own: the bind,
// the accept loop's thread and its orderly end, shared by the stand-in's
// servers. The owner sets its routes and options before start().
class LoopbackListener {
public:
    // The servers are for this machine only; nothing else may reach them.
    static constexpr const char* kAddress = "127.0.0.1";

    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Binds kAddress:port (0 takes a free port) with a lone SO_REUSEADDR and
    // a one-second keep-alive, then serves in a new thread. Returns once the
    // accept loop has begun, so a stop() right after reaches it. The bound
    // port, or nothing when the port is taken or a server already runs.
    [[nodiscard]] std::optional<int> start(std::unique_ptr<httplib::Server> http, int port);
    // Stops the server and waits for its thread; nothing when none runs.
    void stop();
    bool running() const { return m_http != nullptr; }
    int port() const { return m_port; }

private:
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace standin
