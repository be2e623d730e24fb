#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>

namespace testing_support {

// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread.
class LocalServer {
public:
    explicit LocalServer(std::unique_ptr<httplib::Server> server) : m_server(std::move(server)) {
        // A client connection kept open must not hold the shutdown up for long.
        m_server->set_keep_alive_timeout(1);
    }
    ~LocalServer() { stop(); }

    httplib::Server& operator*() { return *m_server; }
    httplib::Server* operator->() { return m_server.get(); }

    bool start() {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return false;
        // The socket already listens, so connections queue until the loop runs.
        m_thread = std::thread([this] {
            m_server->listen_after_bind();
            m_loopEnded = true;
        });
        // stop() only reaches a loop that has begun; one stopped before that would
        // wait in accept() for good.
        while (!m_server->is_running() && !m_loopEnded) std::this_thread::yield();
        return m_server->is_running();
    }
    void stop() {
        if (!m_thread.joinable()) return;
        m_server->stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_loopEnded{false};
    int m_port = 0;
};

}  // namespace testing_support
