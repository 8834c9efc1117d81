/*
 * Runs a small HTTPS server on the loopback address for tests, with one thread that accepts and
 * one more for each connection. The constructor lets the system pick a port and starts the accept
 * loop, which hands each socket to Serve; that does the TLS handshake and answers requests by path
 * until the connection ends. The waiting loops look at _stop about every 20 ms, so the destructor
 * can set it and join the threads. _mutex guards the list of connection threads and the redirect
 * target, which the test and the server threads share.
 */
#include "Engine/Services/TlsTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace EngineTests {

// The port in addr stays 0, so the system picks a free one and getsockname reports which.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd); // bound but never listened: the port refuses connections
    return ntohs(addr.sin_port);
}

TlsTestServer::TlsTestServer(TestCertificate certificate) : _certificate(std::move(certificate)) {
    // A client that hangs up mid-reply must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    _ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(_ctx, _certificate.cert.get());
    SSL_CTX_use_PrivateKey(_ctx, _certificate.key.get());
    // Close-on-exec keeps a program started by a test from inheriting the socket and holding the
    // port.
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listenFd, 16) != 0) {
        ::close(_listenFd);
        // Marks the socket as closed for the destructor. No accept thread was started, so there is
        // none to join either.
        _listenFd = -1;
        return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, because the loop uses the listening socket and its connections use the TLS
    // context.
    _acceptor = std::thread([this] { AcceptLoop(); });
}

TlsTestServer::~TlsTestServer() {
    _stop = true;
    // The acceptor goes first: once it has ended, no connection can be added after the swap below.
    if (_acceptor.joinable()) _acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The threads are joined outside the lock, since a connection answering /redirect needs
        // the same mutex and would otherwise wait forever.
        connections.swap(_connections);
    }
    for (auto& t : connections) t.join();
    if (_listenFd >= 0) ::close(_listenFd);
    SSL_CTX_free(_ctx);
}

std::string TlsTestServer::Url(const std::string& path, const std::string& host) const {
    // The path must bring its own leading slash, as nothing is put between it and the port.
    return "https://" + host + ":" + std::to_string(_port) + path;
}

void TlsTestServer::RedirectTo(const std::string& location) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Read when a /redirect request is answered, so a change applies to later requests, even on an
    // open connection.
    _redirect = location;
}

void TlsTestServer::AcceptLoop() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        // Waits at most 20 ms, so that _stop is noticed; a bare accept could block until the next
        // client.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        _connections.emplace_back([this, fd] { Serve(fd); });
    }
}

namespace {

// Waits until the socket has data (or the peer closed); false when stopping.
bool WaitReadable(SSL* ssl, int fd, const std::atomic<bool>& stop) {
    while (!stop) {
        // Bytes already decrypted sit inside the SSL object, where poll cannot see them; without
        // this check a request that has fully arrived could wait for more traffic.
        if (SSL_pending(ssl) > 0) return true;
        pollfd p{fd, POLLIN, 0};
        // A hang-up or an error also counts as readable; the SSL_read that follows then reports
        // it.
        if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
}

bool WriteAll(SSL* ssl, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const int n = SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done));
        // Reached when the client has gone, or when it takes no data until the send timeout set in
        // Serve runs out.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The extra text must be whole header lines, each with its own line end, because the blank line
// follows directly. The length header lets a client find the end of the body while the connection
// stays open.
std::string Response(int status, const char* reason, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" +
           body;
}

} // namespace

void TlsTestServer::Serve(int fd) {
    // Two seconds for a blocked read or write. The handshake does not look at _stop, so this keeps
    // a silent client from holding up the destructor's join.
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(_ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        // Counted once per connection, while _requests grows with each request, so a test can tell
        // a reused connection from a new one.
        ++_handshakes;
        // Lives across requests: bytes read beyond one request are the start of the next.
        std::string buffer;
        char chunk[16384];
        bool open = true;
        while (open && !_stop) {
            // Read one request: headers, then Content-Length bytes of body.
            size_t headerEnd;
            while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
                if (!WaitReadable(ssl, fd, _stop)) {
                    open = false;
                    break;
                }
                const int n = SSL_read(ssl, chunk, sizeof chunk);
                if (n <= 0) {
                    open = false;
                    break;
                }
                buffer.append(chunk, static_cast<size_t>(n));
            }
            if (!open) break;
            const std::string head = buffer.substr(0, headerEnd);
            size_t contentLength = 0;
            std::string xHeaders;
            // Skips the request line. Without any headers there is no line end in head, and the
            // loop does not run.
            size_t lineStart = head.find("\r\n");
            while (lineStart != std::string::npos) {
                lineStart += 2;
                size_t lineEnd = head.find("\r\n", lineStart);
                const std::string line =
                    head.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
                std::string lower = line;
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // The lower-case copy is for comparing names; the value comes from the original
                // line, after the 15 characters of "content-length:".
                if (lower.rfind("content-length:", 0) == 0) contentLength = std::stoul(line.substr(15));
                // Kept with their original case for /echo; other headers, such as Host, are left
                // out of the reply.
                if (lower.rfind("x-", 0) == 0 || lower.rfind("content-type:", 0) == 0) xHeaders += line + "\n";
                lineStart = lineEnd;
            }
            // The 4 is the blank line that ends the headers. With headerEnd 100 and a length of 5,
            // the request is complete at 109 bytes and its body starts at 104.
            while (buffer.size() < headerEnd + 4 + contentLength) {
                if (!WaitReadable(ssl, fd, _stop)) {
                    open = false;
                    break;
                }
                const int n = SSL_read(ssl, chunk, sizeof chunk);
                if (n <= 0) {
                    open = false;
                    break;
                }
                buffer.append(chunk, static_cast<size_t>(n));
            }
            if (!open) break;
            const std::string body = buffer.substr(headerEnd + 4, contentLength);
            buffer.erase(0, headerEnd + 4 + contentLength);
            ++_requests;
            const std::string requestLine = head.substr(0, head.find("\r\n"));
            const std::string method = requestLine.substr(0, requestLine.find(' '));
            // For "GET /hello HTTP/1.1" the path starts at 4 and the next space is at 10, which
            // gives the 6 characters "/hello". A query string stays part of the path and so leads
            // to the 404.
            const size_t pathStart = requestLine.find(' ') + 1;
            const std::string path = requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);
            std::string reply;
            if (path == "/hello")
                reply = Response(200, "OK", "hello");
            else if (path == "/echo")
                reply = Response(200, "OK", method + "\n" + xHeaders + "\n" + body);
            else if (path == "/big")
                reply = Response(200, "OK", std::string(1 << 20, 'b'));
            else if (path == "/redirect") {
                std::lock_guard<std::mutex> lock(_mutex);
                reply = Response(302, "Found", "", "Location: " + _redirect + "\r\n");
            } else if (path == "/hang") {
                // Hold the connection until the client gives up.
                while (WaitReadable(ssl, fd, _stop) && SSL_read(ssl, chunk, sizeof chunk) > 0) {}
                // Leaves without a reply; what the client sent meanwhile was read and dropped.
                break;
            } else
                reply = Response(404, "Not Found", "no such page");
            open = WriteAll(ssl, reply);
        }
        SSL_shutdown(ssl);
    }
    // The SSL object does not own a socket given by SSL_set_fd, so the socket is closed separately
    // afterwards.
    SSL_free(ssl);
    ::close(fd);
}

} // namespace EngineTests
