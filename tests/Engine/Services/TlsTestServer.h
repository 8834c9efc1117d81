#pragma once
// A small HTTPS server on 127.0.0.1 for the web request tests, serving from its own threads
// (one per connection, keep-alive) with a certificate made in the test.
//   /hello    200 "hello"
//   /missing  404 "no such page"
//   /echo     200: method, the X-* request headers ("name: value" lines), a blank line, the body
//   /big      200 with 1 MiB of 'b'
//   /hang     never answers; holds the connection until the client goes away
//   /redirect 302 to the address given to RedirectTo
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Services/SelfSignedCertificate.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace EngineTests {

using TestCertificate = Engine::SelfSignedCertificate;

class TlsTestServer {
public:
    explicit TlsTestServer(TestCertificate certificate);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool Running() const { return _listenFd >= 0; }
    int Port() const { return _port; }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    int Handshakes() const { return _handshakes.load(); }
    int Requests() const { return _requests.load(); }
    void RedirectTo(const std::string& location);

private:
    void AcceptLoop();
    void Serve(int fd);

    TestCertificate _certificate;
    SSL_CTX* _ctx = nullptr;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _handshakes{0};
    std::atomic<int> _requests{0};
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _connections;
    std::string _redirect;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

} // namespace EngineTests
