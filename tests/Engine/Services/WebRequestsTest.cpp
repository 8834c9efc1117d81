/*
 * Drives WebRequests end to end against servers that live inside the test process: an HTTPS one
 * shared by the suite, and, where a test needs them, a plain-http one and a CONNECT proxy. A
 * request is sent, then advanced by Poll until its handle is done, and the outcome is compared
 * with the expected status, body and error flags. What the client reports is also held against
 * what the servers counted, so a request that leaked out before a certificate was accepted shows
 * up. The shared server keeps its counters and redirect target from test to test, so tests compare
 * counts with a value taken just before and set the redirect before asking for it. The last tests
 * cover the reachability override and exceptions thrown from user code.
 */
#include "Engine/Services/WebRequests.h"
#include "Engine/Base/Log.h"

#include "Engine/Services/TlsTestServer.h"
#include "Support/TempFolder.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Engine;
using namespace EngineTests;
using namespace Support;

namespace {

// Polls like frames do until the request ends (with a generous guard against a hang).
WebResponse RunToEnd(WebRequests& client, const WebRequestHandle& handle) {
    // The round limit turns a stuck request into a failed expectation. Poll is what moves requests
    // on, so a test that only waited on the handle would get nowhere.
    for (int i = 0; i < 2000 && !handle.isDone(); ++i) {
        client.Poll();
        client.WaitForActivity(5);
    }
    // EXPECT and not ASSERT, because googletest's fatal assertions need a function that returns
    // void. After a failure the caller still gets whatever response the handle holds.
    EXPECT_TRUE(handle.isDone()) << "request did not end";
    return handle.response();
}

// A plain-http server on 127.0.0.1 answering /hello, counting what reaches it.
class PlainHttpServer {
public:
    // Binding happens on the calling thread, so the port is known before any Url is built. The
    // constructor then waits until the listen loop is running, because a stop() that came earlier
    // would have nothing to stop and the join in the destructor could wait forever.
    PlainHttpServer() {
        _server.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++_requests;
            res.set_content("plain hello", "text/plain");
        });
        _server.set_keep_alive_max_count(1); // no kept-alive connection holds up stop()
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) ::usleep(1000);
    }
    // listen_after_bind returns only once the server is stopped, so stop() has to come before the
    // join.
    ~PlainHttpServer() {
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int Requests() const { return _requests.load(); }

private:
    httplib::Server _server;
    int _port = 0;
    // Atomic because the handler counts on the server's threads while the test reads on its own.
    std::atomic<int> _requests{0};
    std::thread _thread;
};

// A proxy that opens CONNECT tunnels, the way a network's web proxy does, one client at a time.
class TunnelProxy {
public:
    // The socket is already listening when the thread starts, so a client may connect as soon as
    // the constructor returns; the kernel queues it until Run accepts.
    TunnelProxy() {
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroing the address leaves sin_port at 0, which asks the kernel for a free port.
        // getsockname then reads back the one it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 4);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Run(); });
    }
    // The thread notices _stop after a poll of at most 20 ms, both while waiting for clients and
    // while relaying. The listening socket is closed after the join so the thread does not poll a
    // closed descriptor.
    ~TunnelProxy() {
        _stop = true;
        _thread.join();
        ::close(_listen);
    }
    int Port() const { return _port; }
    int Tunnels() const { return _tunnels.load(); }

private:
    // Tunnel runs on this same thread, so a second client stays in the listen queue until the
    // first tunnel has closed.
    void Run() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            // A timeout gives 0 and an error gives -1; both go back to the loop condition, which
            // is how _stop gets looked at when no client comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(_listen, nullptr, nullptr);
            if (client >= 0) Tunnel(client);
        }
    }
    // Reads the CONNECT head, connects to the named port, answers 200 and then copies bytes both
    // ways until one side closes. The head is read one byte at a time so that nothing after the
    // blank line is swallowed; those bytes would belong to the tunnelled connection.
    void Tunnel(int client) {
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos && ::read(client, &c, 1) == 1) head += c;
        int port = 0;
        if (std::sscanf(head.c_str(), "CONNECT 127.0.0.1:%d", &port) == 1) {
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(port));
            if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                // Counted before the 200 goes out, so a client that has its answer is already
                // included in Tunnels().
                ++_tunnels;
                // The write below sends sizeof ok - 1 bytes to leave out the terminating zero,
                // which the client would otherwise take as the first byte of the server's TLS
                // stream.
                const char ok[] = "HTTP/1.1 200 Connection established\r\n\r\n";
                (void)!::write(client, ok, sizeof ok - 1);
                char buffer[16384];
                // The 20 ms poll lets an idle tunnel notice _stop. The loop ends when either side
                // closes, and both sockets are then closed together.
                for (bool open = true; open && !_stop;) {
                    pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
                    if (::poll(p, 2, 20) <= 0) continue;
                    for (int i = 0; i < 2 && open; ++i) {
                        // Hang-up and error count as readable, because the read that follows is
                        // what reports the end: it gives 0 or -1 and clears open.
                        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                        const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
                        // Index 0 is the client, so its bytes go to the server, and the other way
                        // round for index 1. A short write also ends the tunnel, since the rest of
                        // the buffer would be lost from the stream.
                        open = n > 0 && ::write(i == 0 ? server : client, buffer, static_cast<size_t>(n)) == n;
                    }
                }
            }
            ::close(server);
        }
        ::close(client);
    }

    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _tunnels{0};
    std::thread _thread;
};

// The certificates, the HTTPS server and the folder are made once for the suite, while googletest
// builds a new fixture, and with it a new client, for each test.
class WebRequestsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Both certificates are made for the same IP address, so a test that tells them apart must
        // do so by the certificate itself and not by the name in it.
        serverCert = new TestCertificate(TestCertificate::Make({"velk test server", "IP:127.0.0.1"}));
        otherCert = new TestCertificate(TestCertificate::Make({"someone else", "IP:127.0.0.1"}));
        server = new TlsTestServer(*serverCert);
        folder = new TempFolder();
        caFile = folder->File("server.pem");
        // The server's certificate is self-signed, so the certificate itself serves as the CA
        // file: a request with caFile set to this path trusts the server's chain.
        WriteWholeFile(caFile, serverCert->pem);
    }
    static void TearDownTestSuite() {
        delete server;
        delete folder;
        delete serverCert;
        delete otherCert;
    }
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // server that could not listen.
    void SetUp() override { ASSERT_TRUE(server->Running()); }

    static TestCertificate* serverCert;
    static TestCertificate* otherCert;
    static TlsTestServer* server;
    static TempFolder* folder;
    static std::string caFile;
    WebRequests client;
};

TestCertificate* WebRequestsTest::serverCert = nullptr;
TestCertificate* WebRequestsTest::otherCert = nullptr;
TlsTestServer* WebRequestsTest::server = nullptr;
TempFolder* WebRequestsTest::folder = nullptr;
std::string WebRequestsTest::caFile;

// Shows which input decides. With a pin, the pin's answer is final in both directions: a match
// outweighs an untrusted chain or a wrong host name, and a mismatch outweighs a trusted chain.
// Without a pin, both the chain and the host name must hold.
TEST_F(WebRequestsTest, CertificateDecisions) {
    enum class Pin { Server, Other, None };
    struct Case {
        const char* name;
        const char* host;
        Pin pin;
        // Hands the server's own certificate to the request as its CA file. In the pinned rows it
        // is also the value expected in chainTrusted.
        bool trustServerCa;
        bool succeeds;
    };
    const Case cases[] = {
        {"pinned to the server's certificate", "127.0.0.1", Pin::Server, false, true},
        {"pin overrides a host name the certificate lacks", "localhost", Pin::Server, false, true},
        {"pinned to another certificate", "127.0.0.1", Pin::Other, false, false},
        {"pinned to another certificate, even when the chain is trusted", "127.0.0.1", Pin::Other, true, false},
        {"no pin, self-signed server", "127.0.0.1", Pin::None, false, false},
        {"no pin, server trusted", "127.0.0.1", Pin::None, true, true},
        {"no pin, trusted but the host name does not match", "localhost", Pin::None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int checks = 0;
        ServerCertificate seen;
        WebRequest r;
        r.url = server->Url("/hello", c.host);
        if (c.trustServerCa) r.caFile = caFile;
        if (c.pin != Pin::None) {
            CertificateCheck pinned = PinnedCertificate(c.pin == Pin::Server ? serverCert->base64 : otherCert->base64);
            // The pinned check is captured by value because it goes out of scope at the end of
            // this block, before the request runs. The counters are captured by reference and
            // outlive the request, which RunToEnd finishes within the same pass.
            r.certificateCheck = [&, pinned](const ServerCertificate& cert) {
                ++checks;
                seen = cert;
                return pinned(cert);
            };
        }
        // The server is shared with the other rows and tests, so only the change in its count says
        // something about this request.
        const int requestsBefore = server->Requests();
        const WebResponse res = RunToEnd(client, client.Send(r));
        if (c.succeeds) {
            EXPECT_FALSE(res.isError()) << res.errorText();
            EXPECT_EQ(res.status, 200);
            EXPECT_EQ(res.text(), "hello");
        } else {
            EXPECT_TRUE(res.failed);
            // The rows without a pin expect this flag too: a chain or host name that fails the
            // ordinary verification is reported the same way as a refusing check.
            EXPECT_TRUE(res.certificateRejected) << res.error;
            EXPECT_FALSE(res.error.empty());
            EXPECT_TRUE(res.body.empty());
            EXPECT_EQ(server->Requests(), requestsBefore) << "a request reached a server that was not accepted";
        }
        // Only the pinned rows install the counting check, so checks and seen mean nothing without
        // a pin.
        if (c.pin != Pin::None) {
            EXPECT_EQ(checks, 1);
            EXPECT_EQ(seen.base64, serverCert->base64); // the check sees the server's own certificate
            EXPECT_FALSE(seen.der.empty());
            // The check is told the chain's verdict but is not bound by it: in the row with
            // another certificate and a trusted chain, chainTrusted is true and the request is
            // still refused.
            EXPECT_EQ(seen.chainTrusted, c.trustServerCa);
        }
    }
}

TEST_F(WebRequestsTest, EveryPinnedRequestRunsItsCheckOnAFreshConnection) {
    // A trusted request first leaves a kept-alive connection and a TLS session behind.
    WebRequest plain;
    plain.url = server->Url("/hello");
    plain.caFile = caFile;
    ASSERT_EQ(RunToEnd(client, client.Send(plain)).status, 200);
    const int handshakesBefore = server->Handshakes();

    int checks = 0;
    // The copy keeps caFile, so the chain would pass without the check. A skipped check would
    // therefore let the request succeed unnoticed, which is why the checks are counted.
    WebRequest pinned = plain;
    pinned.certificateCheck = [&](const ServerCertificate& cert) {
        ++checks;
        return cert.base64 == serverCert->base64;
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(RunToEnd(client, client.Send(pinned)).status, 200);
    EXPECT_EQ(checks, 3);
    // Three requests must cost three handshakes; a smaller difference would mean that one of them
    // rode on a connection kept open from before.
    EXPECT_EQ(server->Handshakes() - handshakesBefore, 3);

    // Once one pinned request is accepted, a rejecting check is still asked and still refuses.
    pinned.certificateCheck = [&](const ServerCertificate&) {
        ++checks;
        return false;
    };
    EXPECT_TRUE(RunToEnd(client, client.Send(pinned)).certificateRejected);
    // The counter runs on from the three accepted requests, so 3 + 1 shows that the rejecting
    // check was asked exactly once.
    EXPECT_EQ(checks, 4);
}

// Separates the two error notions: a 404 is a complete answer, so failed stays false and the body
// and headers are there, while isError is true because of the status.
TEST_F(WebRequestsTest, HttpErrorStatusIsReportedWithItsBody) {
    WebRequest r;
    r.url = server->Url("/missing");
    r.caFile = caFile;
    int calls = 0;
    long statusInCallback = 0;
    const WebRequestHandle h = client.Send(r, [&](const WebResponse& res) {
        ++calls;
        statusInCallback = res.status;
    });
    const WebResponse res = RunToEnd(client, h);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(statusInCallback, 404);
    EXPECT_FALSE(res.failed);
    EXPECT_TRUE(res.isError());
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.errorText(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(res.text(), "no such page");
    EXPECT_EQ(res.Header("content-type"), "text/plain");
}

// Each row must end with exactly one callback, failed set and status 0, whatever the stage at
// which the request broke off.
TEST_F(WebRequestsTest, TransportFailuresEndWithAnError) {
    struct Case {
        const char* name;
        std::string url;
        double timeout;
        bool timedOut;
        bool pinned = false;
        // The members with defaults let most rows stop after timedOut. This default is 64 MiB, far
        // above the 1 MiB that /big sends, so only the row that lowers it to 1000 bytes runs into
        // the limit.
        std::uint64_t maxBody = 64u << 20;
        const char* errorHas = "";
    };
    const Case cases[] = {
        {"connection refused", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello", 5, false},
        {"no answer in time", server->Url("/hang"), 0.3, true},
        {"empty address", "", 5, false},
        {"unsupported scheme", "ftp://127.0.0.1/hello", 5, false},
        {"no scheme", "127.0.0.1/hello", 5, false},
        {"certificate check on plain http", "http://127.0.0.1:" + std::to_string(server->Port()) + "/hello", 5, false,
         true, 64u << 20, "https"},
        {"answer longer than allowed", server->Url("/big"), 5, false, false, 1000, "longer than 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest r;
        r.url = c.url;
        r.caFile = caFile;
        r.timeoutSeconds = c.timeout;
        r.maxBodyBytes = c.maxBody;
        if (c.pinned) r.certificateCheck = PinnedCertificate(serverCert->base64);
        int calls = 0;
        const WebResponse res = RunToEnd(client, client.Send(r, [&](const WebResponse&) { ++calls; }));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(res.failed);
        EXPECT_TRUE(res.isError());
        // This holds for the /big row as well: the server answers it with 200, but an answer cut
        // off at the limit is not reported with its status.
        EXPECT_EQ(res.status, 0);
        EXPECT_FALSE(res.errorText().empty());
        EXPECT_EQ(res.timedOut, c.timedOut) << res.error;
        EXPECT_NE(res.error.find(c.errorHas), std::string::npos) << res.error;
        // None of these failures is a certificate refusal, not even the row with a check on plain
        // http, which fails because of its scheme.
        EXPECT_FALSE(res.certificateRejected);
    }
}

TEST_F(WebRequestsTest, HttpsIsNeverRedirectedToPlainHttp) {
    PlainHttpServer plain;
    // The plain server itself answers, so only the redirect rule can stop the request.
    ASSERT_EQ(RunToEnd(client, client.Get(plain.Url("/hello"))).text(), "plain hello");
    // Taken after the direct request above, which raised the count itself.
    const int reachedBefore = plain.Requests();
    server->RedirectTo(plain.Url("/hello"));
    // Ordinary verification and a pinned check are both tried, since the redirect rule must hold
    // whichever of them accepted the first server.
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "trusted");
        WebRequest r;
        r.url = server->Url("/redirect");
        r.caFile = caFile;
        if (pinned) r.certificateCheck = PinnedCertificate(serverCert->base64);
        const WebResponse res = RunToEnd(client, client.Send(r));
        EXPECT_TRUE(res.failed);
        EXPECT_EQ(res.status, 0);
        EXPECT_TRUE(res.body.empty());
    }
    EXPECT_EQ(plain.Requests(), reachedBefore) << "an https request was answered over plain http";
    // Plain http may still follow a redirect to https.
    WebRequest up;
    up.url = plain.Url("/hello");
    EXPECT_EQ(RunToEnd(client, client.Send(up)).status, 200);
}

// A pinned request that its server redirects to another server: the other server's handshake
// runs the check again, and its own answer decides. OpenSSL often gives the second connection's
// TLS object the address of the first one, so this repeats enough to catch a decision that
// was remembered by address.
TEST_F(WebRequestsTest, ARedirectedPinnedRequestChecksTheNextServerToo) {
    TlsTestServer other(*otherCert);
    ASSERT_TRUE(other.Running());
    server->RedirectTo(other.Url("/hello"));
    int checks = 0;
    std::vector<std::string> seen;
    WebRequest r;
    r.url = server->Url("/redirect");
    // No caFile is set and both servers are self-signed, so acceptance rests on this check alone.
    // It accepts the first server and refuses the one the redirect leads to.
    r.certificateCheck = [&](const ServerCertificate& cert) {
        ++checks;
        seen.push_back(cert.base64);
        return cert.base64 == serverCert->base64;
    };
    constexpr int tries = 30;
    int answeredByOther = 0;
    for (int i = 0; i < tries; ++i) {
        const WebResponse res = RunToEnd(client, client.Send(r));
        if (!res.failed) ++answeredByOther;
        EXPECT_TRUE(res.certificateRejected) << res.error;
        EXPECT_TRUE(res.body.empty());
    }
    EXPECT_EQ(answeredByOther, 0);
    // The refusal has to fall during the handshake, before the redirected request is sent, or the
    // other server would have counted it.
    EXPECT_EQ(other.Requests(), 0) << "a request reached a server whose certificate was refused";
    // Each try makes two handshakes, one per server, so 30 tries give 60 checks.
    EXPECT_EQ(checks, 2 * tries);
    // Fatal on purpose: the loop below indexes up to 2 * tries - 1 and would read past the end of
    // a shorter list.
    ASSERT_EQ(seen.size(), 2u * tries);
    for (int i = 0; i < tries; ++i) {
        // The checks of one try are neighbours in the list: for i = 4, entry 8 is the redirecting
        // server and entry 9 the target.
        EXPECT_EQ(seen[2 * i], serverCert->base64);
        EXPECT_EQ(seen[2 * i + 1], otherCert->base64);
    }
}

// A redirect to the same server: the second connection must neither resume the first one's TLS
// session nor ride on its connection without a check of its own; every handshake runs the check
// and the answer arrives.
TEST_F(WebRequestsTest, APinnedRedirectToTheSameServerChecksEveryHandshake) {
    server->RedirectTo(server->Url("/hello"));
    int checks = 0;
    WebRequest r;
    r.url = server->Url("/redirect");
    r.certificateCheck = [&](const ServerCertificate& cert) {
        ++checks;
        return cert.base64 == serverCert->base64;
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int handshakesBefore = server->Handshakes();
        const int checksBefore = checks;
        const WebResponse res = RunToEnd(client, client.Send(r));
        EXPECT_FALSE(res.isError()) << res.errorText();
        EXPECT_EQ(res.text(), "hello");
        const int handshakes = server->Handshakes() - handshakesBefore;
        // How many connections the client uses is left open, so one or two handshakes both pass;
        // what must match is the number of checks.
        EXPECT_GE(handshakes, 1);
        EXPECT_EQ(checks - checksBefore, handshakes) << "a handshake went without the check";
    }
}

// Through a web proxy the proxy's own answer to CONNECT comes first; the pinned request still
// checks the server at the end of the tunnel and takes its answer.
TEST_F(WebRequestsTest, APinnedRequestThroughAProxyChecksTheServer) {
    // Serves one client at a time, so the first request's tunnel has to close before the second
    // CONNECT is even read. A pinned connection that was kept open would hold up the second
    // request.
    TunnelProxy proxy;
    ::setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);
    ::setenv("no_proxy", "", 1);
    int checks = 0;
    WebRequest r;
    r.url = server->Url("/hello");
    r.certificateCheck = [&](const ServerCertificate& cert) {
        ++checks;
        return cert.base64 == serverCert->base64;
    };
    // Both requests run before any result is judged, so the proxy variables can be removed first.
    // They belong to the whole process, and left in place they would send later tests to a proxy
    // that is gone.
    const WebResponse res = RunToEnd(client, client.Send(r));
    r.certificateCheck = PinnedCertificate(otherCert->base64);
    const WebResponse refused = RunToEnd(client, client.Send(r));
    ::unsetenv("https_proxy");
    ::unsetenv("no_proxy");
    EXPECT_FALSE(res.isError()) << res.errorText();
    EXPECT_EQ(res.text(), "hello");
    // Only the first request uses the counting check; the second one carries a pin to the other
    // certificate.
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(refused.certificateRejected);
    EXPECT_EQ(proxy.Tunnels(), 2) << "the requests went through the proxy";
}

TEST_F(WebRequestsTest, PostSendsHeadersInOrderAndTheBody) {
    WebRequest r;
    r.method = HttpMethod::Post;
    r.url = server->Url("/echo");
    r.caFile = caFile;
    // X-Second is given ahead of X-First, so a client that sorted its headers by name would fail
    // the comparison below.
    r.headers = {{"X-Second", "2"}, {"X-First", "1"}, {"X-Empty", ""}};
    r.body = "a=1&b=two";
    const WebResponse res = RunToEnd(client, client.Send(r));
    ASSERT_EQ(res.status, 200) << res.errorText();
    // The Content-Type line is not among the headers set above; the client adds it for a POST with
    // a body. The GET below sets no body and expects no such line.
    EXPECT_EQ(res.text(),
              "POST\nX-Second: 2\nX-First: 1\nX-Empty:\nContent-Type: application/x-www-form-urlencoded\n\na=1&b=two");

    WebRequest get;
    get.url = server->Url("/echo");
    get.caFile = caFile;
    EXPECT_EQ(RunToEnd(client, client.Send(get)).text(), "GET\n\n");
}

TEST_F(WebRequestsTest, LargeBodyArrivesWholeWithProgress) {
    WebRequest r;
    r.url = server->Url("/big");
    r.caFile = caFile;
    const WebRequestHandle h = client.Send(r);
    float last = 0;
    bool monotonic = true;
    // Polls by hand and not through RunToEnd, because the progress has to be sampled after each
    // step.
    while (!h.isDone()) {
        client.Poll();
        const float p = h.progress();
        // Once false, the flag stays false, so a single step backwards or a value above 1 is still
        // seen after the loop.
        monotonic = monotonic && p >= last && p <= 1.0f;
        last = p;
        ::usleep(250);
    }
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(h.progress(), 1.0f);
    EXPECT_EQ(h.bytesReceived(), 1u << 20);
    EXPECT_EQ(h.response().body.size(), 1u << 20);
}

TEST_F(WebRequestsTest, CancelEndsTheRequestWithoutItsCallback) {
    WebRequest r;
    r.url = server->Url("/hang");
    r.caFile = caFile;
    int calls = 0;
    // Cancelled before the first Poll, while the next request gets 50 rounds of polling first.
    // That covers a request that is still waiting and one that is under way.
    WebRequestHandle queued = client.Send(r, [&](const WebResponse&) { ++calls; });
    queued.Cancel(); // before it ever started
    WebRequestHandle running = client.Send(r, [&](const WebResponse&) { ++calls; });
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        ::usleep(1000);
    }
    // The server does not answer /hang, so a request that is already done here ended for some
    // other reason and the cancel below would prove nothing.
    ASSERT_FALSE(running.isDone());
    running.Cancel();
    for (const WebRequestHandle* h : {&queued, &running}) {
        EXPECT_TRUE(h->isDone());
        EXPECT_TRUE(h->response().cancelled);
        EXPECT_TRUE(h->response().failed);
    }
    EXPECT_EQ(client.running(), 0);
    // Further polls give a callback that was merely postponed the chance to show up.
    for (int i = 0; i < 10; ++i) client.Poll();
    EXPECT_EQ(calls, 0);
}

// Destroys the client while one request hangs, one may be in the middle of its body and one has
// not seen a Poll. The handles outlive the client and must still report an end, without a
// callback.
TEST_F(WebRequestsTest, DestroyingTheClientWithRequestsInFlightIsSafe) {
    auto owned = std::make_unique<WebRequests>();
    WebRequest r;
    r.caFile = caFile;
    r.url = server->Url("/hang");
    int calls = 0;
    WebRequestHandle hanging = owned->Send(r, [&](const WebResponse&) { ++calls; });
    r.url = server->Url("/big");
    WebRequestHandle big = owned->Send(r);
    for (int i = 0; i < 20; ++i) {
        owned->Poll();
        ::usleep(1000);
    }
    r.url = server->Url("/hello");
    WebRequestHandle queued = owned->Send(r, [&](const WebResponse&) { ++calls; });
    owned.reset();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(big.isDone()); // finished or cancelled, either way over
    for (const WebRequestHandle* h : {&hanging, &queued}) {
        EXPECT_TRUE(h->isDone());
        EXPECT_TRUE(h->response().cancelled);
    }
    hanging.Cancel(); // after the client is gone: nothing happens
}

TEST_F(WebRequestsTest, ACallbackMaySendTheNextRequest) {
    WebRequest r;
    r.url = server->Url("/hello");
    r.caFile = caFile;
    std::string second;
    WebRequestHandle next;
    // The returned handle is dropped, so the request has to run to its callback without anyone
    // holding one.
    client.Send(r, [&](const WebResponse&) {
        r.url = server->Url("/missing");
        next = client.Send(r, [&](const WebResponse& res) { second = res.text(); });
    });
    // Waits for the text and not for a handle, because next refers to a request only after the
    // first callback has run. The sleeps alone add up to 10 seconds (40000 * 250 microseconds)
    // before it gives up.
    for (int i = 0; i < 40000 && second.empty(); ++i) {
        client.Poll();
        ::usleep(250);
    }
    EXPECT_EQ(second, "no such page");
}

// The override set in code goes before the environment variable, and clearing it brings the
// variable back. In the "none" row both say the same, so the other two rows are the ones that
// prove the order. The variable changes from row to row, so a value remembered from the first read
// would fail.
TEST(Network, ReachabilityOverrides) {
    struct Case {
        const char* env;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"none", NetworkReachability::NotReachable},
        {"lan", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        ::setenv("VELK_REACHABILITY", c.env, 1);
        EXPECT_EQ(Network::reachability(), c.expected);
        Network::SetReachabilityOverride(NetworkReachability::NotReachable);
        EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable); // the setting wins
        Network::ClearReachabilityOverride();
        EXPECT_EQ(Network::reachability(), c.expected);
    }
    ::unsetenv("VELK_REACHABILITY");
}

} // namespace

TEST_F(WebRequestsTest, ThrowingChecksAndCallbacksAreLoggedAndTheRestGoesOn) {
    LogCapture log;
    WebRequest pinned;
    pinned.url = server->Url("/hello");
    // Throws an int, which a handler for std::exception would not catch. A check that throws must
    // count as a refusal and not as consent.
    pinned.certificateCheck = [](const ServerCertificate&) -> bool { throw 7; };
    const WebResponse res = RunToEnd(client, client.Send(pinned));
    EXPECT_TRUE(res.certificateRejected) << res.error;
    EXPECT_TRUE(log.Contains(LogType::Error, "certificate check threw"));

    int laterCalls = 0;
    // This callback throws while a second request is pending. The second one must still complete
    // and call back, so the exception may not break off the client's work on the remaining
    // requests.
    client.Get("", [](const WebResponse&) { throw 7; });
    const WebRequestHandle later = client.Get("", [&](const WebResponse&) { ++laterCalls; });
    RunToEnd(client, later);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "completion callback threw"));
}
