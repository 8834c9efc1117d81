#include "Game/Remote/HttpsTestServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <csignal>

#include "Game/RSA/Base64.h"
#include "Game/WebServices/CertificatesSigned.h"

namespace RemoteTests {

namespace {

ServerIdentity Certify(std::shared_ptr<EVP_PKEY> key)
{
    // A fresh serial each time lets a renewal differ from the certificate before it.
    static long serial = 5000;
    ServerIdentity out;
    out.key = std::move(key);
    out.cert.reset(X509_new(), X509_free);
    X509* x = out.cert.get();
    // The field counts from zero: 2 means X.509 v3, the version that allows the extension added
    // below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, out.key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("velk test"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field set above.
    X509_sign(x, out.key.get(), EVP_sha256());
    unsigned char* der = nullptr;
    // With a null pointer i2d_X509 allocates the buffer itself, hence OPENSSL_free after the copy.
    const int len = i2d_X509(x, &der);
    out.der.assign(der, der + len);
    OPENSSL_free(der);
    out.certificatePin = Cryptography::ToBase64(out.der);
    out.keyPin = ZAdService::CertificatesSigned::PublicKeyPin(out.der);
    return out;
}

} // namespace

ServerIdentity ServerIdentity::Make() { return Certify(std::shared_ptr<EVP_PKEY>(EVP_EC_gen("P-256"), EVP_PKEY_free)); }

// The key is shared, so keyPin stays the same while certificatePin changes.
ServerIdentity ServerIdentity::Renewed() const { return Certify(key); }

HttpsTestServer::HttpsTestServer(ServerIdentity identity) : _identity(std::move(identity))
{
    // Writing to a connection the client has dropped, as after a timeout, would otherwise end the
    // test process.
    std::signal(SIGPIPE, SIG_IGN);
    _server = std::make_unique<httplib::SSLServer>(_identity.cert.get(), _identity.key.get());
    _server->set_keep_alive_max_count(1);
    // Registered before the catch-all, since httplib takes the first pattern that matches.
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
    // No thread exists after a failed bind, which is why the destructor asks joinable().
    if (_port <= 0) return;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsTestServer::~HttpsTestServer()
{
    // A "/hang" handler leaves its loop only on this flag, and the join below waits for it.
    _stopping = true;
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

void HttpsTestServer::Set(const std::string& path, int status, const std::string& body)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _answers[path] = {status, body};
}

std::string HttpsTestServer::Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(_port) + path; }

int HttpsTestServer::Requests(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _requests.find(path);
    return it == _requests.end() ? 0 : it->second;
}

} // namespace RemoteTests
