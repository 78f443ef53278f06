/*
 * Runs a listening socket and one thread that accepts a connection, parses the request, sends back
 * the handler's string as it stands and closes the connection. The handler runs on that thread, so
 * whatever it shares with the test needs its own synchronisation. The two threads share the gate
 * flag, guarded by the mutex, and an atomic count of answered requests. Destruction opens the
 * gate, wakes the thread and joins it.
 */
#pragma once
// A tiny HTTP server on the loopback address for tests that talk to the web
// client: one connection at a time on 127.0.0.1 and an ephemeral port, each
// request answered by the test's handler. A handler may wait for the gate,
// which the test (or the destructor) opens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace testing_support {

// The path is the raw request target, query included; contentType stays empty if the header is
// absent.
struct HttpRequest {
    std::string method, path, contentType, body;
};

// Each extra header must bring its own line end, as in "X-A: 1\r\n", because the blank line that
// closes the header follows directly.
inline std::string Reply(int status, const std::string& reason, const std::string& body,
                         const std::string& extraHeaders = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

class TinyServer {
public:
    explicit TinyServer(std::function<std::string(const HttpRequest&, TinyServer&)> handler)
        : handler_(std::move(handler)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below for Url.
        addr.sin_port = 0;
        EXPECT_EQ(bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(listen(listen_, 8), 0);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the body, when all members exist: thread_ is declared before the mutex, gate
        // and counter that the thread uses.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: a handler waiting at the gate would hold up the join, and the descriptor
    // is closed only once the thread can no longer use it.
    ~TinyServer() {
        OpenGate();
        shutdown(listen_, SHUT_RDWR);  // wakes accept
        thread_.join();
        close(listen_);
    }
    // The thread keeps a pointer to this object, so it must not be copied or moved.
    TinyServer(const TinyServer&) = delete;
    TinyServer& operator=(const TinyServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void OpenGate() {
        {
            // Set under the mutex so that a waiter can't miss the change between its test and its
            // sleep. The gate never closes again, so later waits return at once.
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        gate_.notify_all();
    }
    /// Handler side: true when the gate opened within `seconds`.
    bool WaitForGate(double seconds) {
        std::unique_lock lock(mutex_);
        return gate_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return gateOpen_; });
    }
    [[nodiscard]] int Served() const { return served_.load(); }

private:
    void Serve() {
        for (;;) {
            const int fd = accept(listen_, nullptr, nullptr);
            // Shutting down the listener makes accept fail, which is how the loop ends.
            if (fd < 0) return;
            HttpRequest request;
            if (ReadRequest(fd, request)) {
                const std::string answer = handler_(request, *this);
                std::size_t sent = 0;
                // One send may take only part of the answer. MSG_NOSIGNAL turns a client that hung
                // up into an error return instead of a SIGPIPE that would end the test program.
                while (sent < answer.size()) {
                    const auto n =
                        send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<std::size_t>(n);
                }
                // Counted after sending, so a client can hold its answer before Served rises.
                // Requests cut short aren't counted.
                ++served_;
            }
            close(fd);
        }
    }
    static bool ReadRequest(int fd, HttpRequest& out) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        // A recv may end in mid-header or already carry part of the body; the surplus is kept for
        // out.body.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const auto n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string head = data.substr(0, headerEnd);
        const auto firstSpace = head.find(' ');
        out.method = head.substr(0, firstSpace);
        // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so this takes 7 - 4 - 1 = 2 characters
        // from 5: "/a".
        out.path = head.substr(firstSpace + 1, head.find(' ', firstSpace + 1) - firstSpace - 1);
        std::size_t length = 0;
        std::size_t pos = 0;
        // The first match ends the request line, so parsing starts at the first header. On the
        // last one find gives npos, and the huge count takes the rest.
        while ((pos = head.find("\r\n", pos)) != std::string::npos) {
            pos += 2;
            const std::string line = head.substr(pos, head.find("\r\n", pos) - pos);
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string value = line.substr(line.find_first_not_of(' ', colon + 1));
            if (name == "content-length") length = std::stoul(value);
            if (name == "content-type") out.contentType = value;
        }
        out.body = data.substr(headerEnd + 4);
        // Bytes that came with the header count towards length, which stays 0 without a
        // Content-Length.
        while (out.body.size() < length) {
            const auto n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            out.body.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    std::function<std::string(const HttpRequest&, TinyServer&)> handler_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::atomic<int> served_{0};
};

}  // namespace testing_support
