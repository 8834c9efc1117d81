/*
 * Runs a TLS listener on a loopback port from a background thread and answers connections one at a
 * time out of an in-memory table of bodies. The constructor builds the key, certificate, TLS
 * context and socket before it starts the thread, so the thread reads those without a lock. The
 * two maps are shared with the calling thread and are touched only under _mutex. The destructor
 * raises _stop and joins the thread before it closes the socket and frees the context.
 */
#include "BundleServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace FrameworkTests {

namespace {

// The caller owns the returned certificate and must free it. The key stays the caller's, since the
// certificate takes its own reference.
X509* SelfSigned(EVP_PKEY* key) {
    X509* cert = X509_new();
    // Versions count from zero in X.509, so 2 means v3, the version that allows the extensions
    // added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The start lies an hour back, so the certificate is already valid when a client checks it;
    // the end is 86400 seconds ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients check an IP host against an IP entry here, and Url() always uses 127.0.0.1.
    // X509_add_ext stores a copy, hence the free.
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_basic_constraints, "critical,CA:TRUE")) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers everything set above, so signing has to come last.
    X509_sign(cert, key, EVP_sha256());
    return cert;
}

} // namespace

BundleServer::BundleServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = key ? SelfSigned(key) : nullptr;
    if (cert) {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        long n = BIO_get_mem_data(bio, &data);
        // The data pointer leads into the BIO's own buffer, so the text is copied out before
        // BIO_free.
        _pem.assign(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        _ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(_ctx, cert);
        SSL_CTX_use_PrivateKey(_ctx, key);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!_ctx) return;

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _listenFd = fd;
    _thread = std::thread([this] { AcceptLoop(); });
}

BundleServer::~BundleServer() {
    _stop = true;
    // After an early return in the constructor there is no thread to join. Otherwise the wait
    // lasts for the current poll or connection.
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

// Requests for unknown paths count too, because Handle counts before it looks the path up.
int BundleServer::Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
}

void BundleServer::AcceptLoop() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        // The 50 ms timeout brings the loop back to check _stop even when nobody connects.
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
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        std::string path;
        // For "GET /a HTTP/1.1" the second space is at 6, so two characters from 4 give "/a".
        if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
        std::vector<unsigned char> body;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_requests[path];
            auto it = _files.find(path);
            if (it != _files.end()) {
                // The body is copied under the lock, so the writes to the client below run without
                // holding it.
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
