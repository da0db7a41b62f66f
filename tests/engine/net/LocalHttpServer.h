#pragma once

// A tiny HTTP/1.1 server for tests, listening on 127.0.0.1 on a port the system picks. Each
// connection is answered on its own thread by the handler registered for the request's path
// (query string ignored); unknown paths get a 404. Every answer closes its connection.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace spokes::testing {

class LocalHttpServer {
 public:
  // Writes the whole answer to the connection `fd`; `path` includes any query string.
  using Handler = std::function<void(int fd, const std::string& path)>;

  LocalHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 128) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }

  ~LocalHttpServer() {
    stopping_ = true;
    acceptor_.join();
    std::vector<std::thread> connections;
    {
      std::lock_guard lock(mutex_);
      connections.swap(connections_);
    }
    for (std::thread& connection : connections) connection.join();
    close(listener_);
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Register before the first request to that path.
  void Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
  }

  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  // True once the server is shutting down; slow handlers stop waiting then.
  bool stopping() const { return stopping_; }

  // How many requests reached the server.
  int requestCount() const { return requests_; }

  static void Send(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return;  // the client went away (an abort, a size limit)
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

  // A complete answer with a Content-Length.
  static void Respond(int fd, int status, std::string_view body,
                      std::string_view contentType = "text/plain",
                      std::string_view extraHeaders = "") {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    head += "Content-Type: " + std::string(contentType) + "\r\n";
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += std::string(extraHeaders);
    head += "Connection: close\r\n\r\n";
    Send(fd, head);
    Send(fd, body);
  }

 private:
  static std::string Reason(int status) {
    switch (status) {
      case 200:
        return "OK";
      case 302:
        return "Found";
      case 404:
        return "Not Found";
      default:
        return "Status";
    }
  }

  void Accept() {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    ++requests_;
    // "GET /path?query HTTP/1.1"
    const std::size_t start = request.find(' ');
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    const std::string target =
        end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    const std::string path = target.substr(0, target.find('?'));
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      if (auto found = routes_.find(path); found != routes_.end()) handler = found->second;
    }
    if (handler) {
      handler(fd, target);
    } else {
      Respond(fd, 404, "no such page");
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace spokes::testing
