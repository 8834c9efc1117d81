/*
 * Runs a TLS server on a background thread of the test process and counts the requests for each
 * path. The constructor registers the handlers, binds a free port and, if that works, waits until
 * the server runs, so a test can connect at once. Handlers and test share the answers and counts
 * under _mutex.
 */
#include "Game/Remote/HttpsTestServer.h"

#include <httplib.h>

#include <chrono>
#include <csignal>

#include "Engine/Services/SelfSignedCertificate.h"
#include "Game/WebServices/CertificatesSigned.h"

namespace RemoteTests {

namespace {

// A null key asks for a new one. With a given key the certificate pin changes, while the key pin,
// taken from the public key, stays.
ServerIdentity Certify(std::shared_ptr<EVP_PKEY> key) {
    const Engine::SelfSignedCertificate made =
        Engine::SelfSignedCertificate::Make({"velk test", "IP:127.0.0.1"}, std::move(key));
    ServerIdentity out;
    out.key = made.key;
    out.cert = made.cert;
    out.der = made.der;
    out.certificatePin = made.base64;
    out.keyPin = ZAdService::CertificatesSigned::PublicKeyPin(out.der);
    return out;
}

} // namespace

ServerIdentity ServerIdentity::Make() { return Certify(nullptr); }

ServerIdentity ServerIdentity::Renewed() const { return Certify(key); }

HttpsTestServer::HttpsTestServer(ServerIdentity identity) : _identity(std::move(identity)) {
    // Process-wide: writing to a connection the client has closed would otherwise end the test
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    _server = std::make_unique<httplib::SSLServer>(_identity.cert.get(), _identity.key.get());
    // One request per connection, so each request brings its own TLS handshake.
    _server->set_keep_alive_max_count(1);
    // Registered before the catch-all, as httplib takes the first pattern that matches. The lock
    // is released before the wait, or Set() and Requests() would block.
    _server->Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_requests["/hang"];
        }
        while (!_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = 503;
    });
    _server->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_requests[req.path];
        auto it = _answers.find(req.path);
        if (it == _answers.end()) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "text/plain");
    });
    _port = _server->bind_to_any_port("127.0.0.1");
    // No thread is started in this case, hence the joinable() check in the destructor.
    if (_port <= 0) return;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsTestServer::~HttpsTestServer() {
    // Set before stopping, because the join would otherwise wait for a handler still held in
    // "/hang".
    _stopping = true;
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

void HttpsTestServer::Set(const std::string& path, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _answers[path] = {status, body};
}

std::string HttpsTestServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

int HttpsTestServer::Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
}

} // namespace RemoteTests
