/*
 * Runs a minimal HTTPS server on a thread of its own. The constructor makes the certificate and
 * the TLS context, opens a loopback socket and starts the accept loop, which handles one
 * connection after the other. The tables of files and request counts are shared with the test's
 * thread and guarded by the mutex; an atomic flag tells the loop to end.
 */
#include "BundleServer.h"

#include "Engine/Services/SelfSignedCertificate.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace FrameworkTests {

BundleServer::BundleServer() {
    // Trusted by the client as its own bundle, so marked as an authority.
    Engine::SelfSignedCertificate::Options options;
    options.isAuthority = true;
    const Engine::SelfSignedCertificate certificate = Engine::SelfSignedCertificate::Make(options);
    if (certificate.isValid()) {
        _pem = certificate.pem;
        _ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(_ctx, certificate.cert.get());
        SSL_CTX_use_PrivateKey(_ctx, certificate.key.get());
    }
    // On any early return the listening descriptor stays -1, so Running() answers false and no
    // thread is started.
    if (!_ctx) return;

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which is read back below for use in Url.
    addr.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Set before the thread starts, because the accept loop reads it without a lock.
    _listenFd = fd;
    _thread = std::thread([this] { AcceptLoop(); });
}

BundleServer::~BundleServer() {
    // The order matters: the thread uses the socket and the TLS context, so both are released only
    // after it has been joined.
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listenFd >= 0) ::close(_listenFd);
    if (_ctx) SSL_CTX_free(_ctx);
}

std::string BundleServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

void BundleServer::Serve(const std::string& path, std::vector<unsigned char> body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _files[path] = std::move(body);
}

int BundleServer::Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
}

void BundleServer::AcceptLoop() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        // Waits at most 50 ms at a time so that the stop flag is noticed; a bare accept could
        // block the join for good.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(_listenFd, nullptr, nullptr);
        if (fd >= 0) Handle(fd);
    }
}

void BundleServer::Handle(int fd) {
    SSL* ssl = SSL_new(_ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char buf[4096];
        // Reads up to the blank line that ends the headers, which may arrive in several pieces.
        // The size limit ends a request that never gets there.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        std::string path;
        // "GET /t/a.bundle HTTP/1.1" gives "/t/a.bundle": from position 4 to the next space. Any
        // other method leaves the path empty.
        if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
        std::vector<unsigned char> body;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Counted whether or not the file exists, and before the answer is sent, so a client
            // that has its answer finds its request in the count.
            ++_requests[path];
            auto it = _files.find(path);
            if (it != _files.end()) {
                // Copied under the lock, so Serve may replace the file while the old content is
                // being sent.
                body = it->second;
                found = true;
            }
        }
        if (!found) {
            const char* text = "no such bundle";
            body.assign(text, text + std::strlen(text));
        }
        std::string head = std::string("HTTP/1.1 ") + (found ? "200 OK" : "404 Not Found") +
                           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, head.data(), static_cast<int>(head.size()));
        if (!body.empty()) SSL_write(ssl, body.data(), static_cast<int>(body.size()));
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(fd);
}

} // namespace FrameworkTests
