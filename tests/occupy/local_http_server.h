/*
 * Serves the online-pull tests from a background thread that handles one connection at a time. The
 * constructor opens the listening socket and learns its port before starting the thread, so
 * BaseUrl is valid at once and early connections wait in the queue. The thread polls, reads a
 * request up to the blank line, answers and closes. Only the two atomics change while both threads
 * run.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace sc {

// A one-thread HTTP/1.0 server on 127.0.0.1 that answers GET with fixed bodies by path, and
// 404 for any other path, for tests of the online pull.
class LocalHttpServer {
  public:
    explicit LocalHttpServer(std::map<std::string, std::string> bodies)
        : bodies_(std::move(bodies)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so tests running side by side do not collide;
        // getsockname reads the choice back.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        // Joined before the socket is closed, so the thread never polls a closed descriptor.
        thread_.join();
        ::close(fd_);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/sheets"; }
    int Requests() const { return requests_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout is what lets the loop notice stop_ when no client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buf[4096];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // Counted before the reply is sent, so a client that has its answer is already
            // included.
            ++requests_;
            // The path lies between the first two spaces of the request line and stays
            // percent-encoded, as the keys of bodies_ must be.
            const std::size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            const auto it = bodies_.find(path);
            const std::string body = it == bodies_.end() ? "not found" : it->second;
            const std::string head = std::string("HTTP/1.0 ") +
                                     (it == bodies_.end() ? "404 Not Found" : "200 OK") +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n";
            const std::string reply = head + body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::map<std::string, std::string> bodies_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace sc
