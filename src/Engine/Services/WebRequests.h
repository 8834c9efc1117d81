#pragma once
// Asynchronous HTTP(S) requests on curl's multi interface. Nothing runs in the background of
// its own: the application calls Poll() once per frame, transfers progress inside it and
// completion callbacks are called from it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class HttpMethod { Get, Post };

// The server's own certificate (depth 0 of the chain) as seen during the TLS handshake.
struct ServerCertificate {
    std::vector<unsigned char> der; // the whole certificate, DER encoded
    std::string base64;             // Base64 of der, one line, with padding
    bool chainTrusted = false;      // what standard chain verification said of it
};

// Says whether a server certificate is accepted. When it accepts, the standard chain and host
// name checks are overridden for that request; when it rejects, the request fails. A request
// with a check never reuses a connection or a TLS session, so the check runs for every request,
// and it must use https (a plain-http address with a check fails without being sent).
using CertificateCheck = std::function<bool(const ServerCertificate&)>;

// A check that accepts exactly the certificate whose Base64 DER text equals pinnedBase64.
CertificateCheck PinnedCertificate(std::string pinnedBase64);

struct WebRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // sent in this order
    std::string body;                                         // POST body, sent as given
    std::string contentType;    // POST only; "application/x-www-form-urlencoded" when empty
    double timeoutSeconds = 30; // whole transfer; 0 = none
    double connectTimeoutSeconds = 10;
    bool followRedirects = true;            // never from https to plain http
    CertificateCheck certificateCheck;      // empty: standard verification against the system CAs
    std::string caFile;                     // extra trust anchors (PEM) instead of the system store
    std::uint64_t maxBodyBytes = 64u << 20; // a longer answer fails the request
};

struct WebResponse {
    bool done = false;   // the transfer has ended (any way)
    bool failed = false; // no HTTP answer: refused, resolve, timeout, TLS, certificate, cancel
    bool cancelled = false;
    bool timedOut = false;
    bool certificateRejected = false; // the certificate check (or standard verification) refused
    std::string error;                // transport error text when failed
    long status = 0;                  // HTTP status code, 0 when there was no answer
    std::string statusLine;           // "HTTP/1.1 404 Not Found"
    std::vector<std::pair<std::string, std::string>> headers; // as received (last response)
    std::vector<unsigned char> body;

    std::string text() const { return std::string(body.begin(), body.end()); }
    bool isHttpError() const { return status >= 400; }
    // Transport failure or an HTTP error status.
    bool isError() const { return failed || isHttpError(); }
    // The transport error, or the status line for an HTTP error status, or "" for success.
    std::string errorText() const;
    // Value of the first header with this name (case ignored), "" when absent.
    std::string Header(const std::string& name) const;
};

using WebCompletion = std::function<void(const WebResponse&)>;

// The caller's view of one request; stays valid after the client is gone.
class WebRequestHandle {
public:
    WebRequestHandle() = default; // no request: reads as done and failed
    std::uint64_t id() const;
    bool isDone() const;
    // 0..1 of the download when the size is known, else 0 until done; 1 when done.
    float progress() const;
    std::uint64_t bytesReceived() const;
    const WebResponse& response() const; // complete once isDone()
    // Ends the transfer now; the completion callback is not called; the response is marked
    // cancelled. No effect on a finished request.
    void Cancel();

    struct State;
    explicit WebRequestHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}

private:
    std::shared_ptr<State> _state;
};

class WebRequests {
public:
    WebRequests();
    // Ends every transfer still running; their callbacks are not called, their handles read
    // as cancelled.
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Queues the request; the transfer starts at the next Poll(). A malformed request (empty
    // URL, a scheme other than http/https) completes with failed set at that Poll().
    WebRequestHandle Send(WebRequest request, WebCompletion onDone = {});
    WebRequestHandle Get(const std::string& url, WebCompletion onDone = {});

    // Advances every transfer and calls the callbacks of those that ended. Returns how many
    // requests are still running.
    int Poll();
    // Sleeps until a transfer has something to do or maxMilliseconds pass (for tools and tests
    // that run without frames; a game just polls every frame).
    void WaitForActivity(int maxMilliseconds);
    // Cancels by id (as WebRequestHandle::Cancel).
    void Cancel(std::uint64_t id);
    void CancelAll();
    int running() const;

    // The client the game uses; lives until the end of the process.
    static WebRequests& Default();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    // On the desktop: a non-loopback interface that is up and has an address means reachable
    // (via carrier when every such interface is a mobile-broadband one, wwan/ppp/wwp). The
    // override, or the VELK_REACHABILITY environment variable ("none", "lan", "carrier"),
    // replaces the answer.
    static NetworkReachability reachability();
    static void SetReachabilityOverride(NetworkReachability value);
    static void ClearReachabilityOverride();
};

} // namespace Engine
