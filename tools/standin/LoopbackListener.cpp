#include "tools/standin/LoopbackListener.h"

#include <httplib.h>

#include <atomic>

namespace standin {

LoopbackListener::LoopbackListener() = default;

LoopbackListener::~LoopbackListener() { stop(); }

std::optional<int> LoopbackListener::start(std::unique_ptr<httplib::Server> http, int port) {
    if (m_http) return std::nullopt;
    // SO_REUSEPORT (cpp-httplib's default) would let a second server share the
    // port and split its requests between two processes; refuse that.
    http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // An idle kept-alive connection holds a worker; keep stop() from waiting long on one.
    http->set_keep_alive_timeout(1);
    const int bound = port == 0 ? http->bind_to_any_port(kAddress) : (http->bind_to_port(kAddress, port) ? port : -1);
    if (bound <= 0) return std::nullopt;
    auto listening = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([h = http.get(), listening] {
        h->listen_after_bind();
        listening->store(true);
    });
    // stop() only reaches a server whose accept loop has begun, so wait for it here.
    while (!http->is_running() && !listening->load()) std::this_thread::yield();
    m_http = std::move(http);
    m_port = bound;
    return bound;
}

void LoopbackListener::stop() {
    if (!m_http) return;
    m_http->stop();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
    m_port = 0;
}

}  // namespace standin
