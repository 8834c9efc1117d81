#pragma once
// A configuration server for the tests: cpp-httplib over TLS on 127.0.0.1 with a self-signed
// certificate made here. Every path answers what Set() gave it; "/hang" accepts the request and
// never answers until the server stops.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace httplib {
class SSLServer;
}

namespace RemoteTests {

struct ServerIdentity {
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> cert;
    std::vector<unsigned char> der;
    std::string certificatePin; // Base64 of the DER certificate
    std::string keyPin;         // Base64 of SHA-256 of the public key

    // A new key and certificate for 127.0.0.1.
    static ServerIdentity Make();
    // A new certificate for the same key (a renewal).
    ServerIdentity Renewed() const;
};

class HttpsTestServer {
public:
    explicit HttpsTestServer(ServerIdentity identity = ServerIdentity::Make());
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    void Set(const std::string& path, int status, const std::string& body);
    std::string Url(const std::string& path) const;
    int Port() const { return _port; }
    int Requests(const std::string& path) const;
    const ServerIdentity& Identity() const { return _identity; }

private:
    ServerIdentity _identity;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::map<std::string, std::pair<int, std::string>> _answers;
    std::map<std::string, int> _requests;
};

} // namespace RemoteTests
