#pragma once
// A small HTTPS server on 127.0.0.1 for the asset bundle tests: serves byte blobs by path with a
// self-signed certificate made at start, one request per connection, and counts requests.
// Unknown paths answer 404.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace FrameworkTests {

class BundleServer {
public:
    BundleServer();
    ~BundleServer();
    BundleServer(const BundleServer&) = delete;
    BundleServer& operator=(const BundleServer&) = delete;

    bool Running() const { return _listenFd >= 0; }
    // https://127.0.0.1:<port><path>
    std::string Url(const std::string& path) const;
    // The server's certificate, PEM (to trust it).
    const std::string& CertificatePem() const { return _pem; }

    void Serve(const std::string& path, std::vector<unsigned char> body);
    int Requests(const std::string& path) const;

private:
    void AcceptLoop();
    void Handle(int fd);

    SSL_CTX* _ctx = nullptr;
    std::string _pem;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::map<std::string, std::vector<unsigned char>> _files;
    std::map<std::string, int> _requests;
    std::thread _thread;
};

} // namespace FrameworkTests
