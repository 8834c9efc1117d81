/*
 * Runs HTTP and HTTPS requests over one curl multi handle per client, driven by repeated calls to
 * Poll. Send only queues a shared State; Poll starts the queued transfers, lets curl advance them,
 * records the results and finally calls the completion callbacks. Curl's C callbacks reach the
 * same State through raw pointers, while handles read progress and response from it. For a request
 * with a certificate check, SetUpSslContext installs VerifyWithCheck, whose verdict stays with the
 * connection's SSL object. OnHeader accepts an answer only if that verdict belongs to this
 * transfer, and Finish turns anything else into a rejection.
 */
#include "Engine/Services/WebRequests.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Base/Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <deque>
#include <map>
#include <new>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace Engine {

// Held by shared_ptr from the handles and from the client's tables. Curl keeps its raw address
// while easy exists, so the State must not move or be freed before Release.
struct WebRequestHandle::State {
    std::uint64_t id = 0;
    WebRequest request;
    WebCompletion onDone;
    WebResponse response;
    WebRequests* owner = nullptr; // cleared when the client goes away
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // Curl writes here for as long as the easy handle lives, which is why the buffer is part of
    // State and not a local of Start.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_off_t downloadTotal = 0;
    curl_off_t downloadNow = 0;
    // Set when a cancel arrives while curl is running; OnProgress and Poll act on it.
    bool cancelRequested = false;
    // Set by OnBody so that Finish can name the limit instead of curl's general write error.
    bool bodyTooLarge = false;
    // Certificate check: every TLS handshake keeps its own decision (see HandshakeCheck); an
    // answer counts only when the connection it came on passed the check for this transfer.
    bool checkRejected = false;   // some handshake of this transfer was refused by it
    bool answerUnchecked = false; // an answer came on a connection the check never passed
    bool answerChecked = false;   // the last answer came on a connection the check passed
};

using State = WebRequestHandle::State;

namespace {

// For 5 bytes the buffer is 4 * 2 + 1 = 9 characters, of which the last is the NUL, and 8 remain
// after the resize.
std::string Base64(const unsigned char* data, size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0); // EVP_EncodeBlock writes a NUL after the text
    return out;
}

// Only text is lowered, so prefix must be given in lower case or it cannot match.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

// The slot in which an SSL_CTX carries the State of its request. It is allocated once and has no
// free function, because the context does not own the State.
int SslStateIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// The decision of one handshake, owned by its SSL object, so that a later connection can never
// inherit it (not even one whose SSL object lands at the same address).
struct HandshakeCheck {
    const State* owner = nullptr;
    std::uint64_t ownerId = 0;
    bool ran = false;
    bool accepted = false;
    bool chainErrorSeen = false;
};

// OpenSSL calls this when the SSL object is freed. The pointer is null for a connection that never
// stored a check, and deleting null does nothing.
void FreeHandshakeCheck(void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<HandshakeCheck*>(ptr);
}

int HandshakeIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &FreeHandshakeCheck);
    return index;
}

// OpenSSL's verify callback for requests with a certificate check. The check sees the server's
// own certificate once per handshake, when verification reaches depth 0; errors further up the
// chain are let through until then, and its answer then stands for the whole chain.
int VerifyWithCheck(int preverifyOk, X509_STORE_CTX* store) {
    // The State is reached from the store through the SSL object and its SSL_CTX. If a link is
    // missing or there is no check to ask, the handshake is refused.
    SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    State* state = ssl ? static_cast<State*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), SslStateIndex())) : nullptr;
    if (!state || !state->request.certificateCheck) return 0;
    auto* hs = static_cast<HandshakeCheck*>(SSL_get_ex_data(ssl, HandshakeIndex()));
    if (!hs) {
        // The first call of a handshake creates its record. The nothrow form is used because an
        // exception must not pass through OpenSSL's C frames; without memory the handshake fails.
        hs = new (std::nothrow) HandshakeCheck;
        if (!hs) return 0;
        if (SSL_set_ex_data(ssl, HandshakeIndex(), hs) != 1) {
            delete hs;
            return 0;
        }
        hs->owner = state;
        hs->ownerId = state->id;
    }
    // The id is compared as well as the address, since a later State may be allocated where a
    // freed one was.
    if (hs->owner != state || hs->ownerId != state->id) return 0;
    if (!hs->ran) {
        // Errors are noted rather than acted on. A self-signed server certificate arrives with
        // preverifyOk 0, so chainTrusted becomes false, yet the check is still asked and may
        // accept it.
        if (!preverifyOk) hs->chainErrorSeen = true;
        if (X509_STORE_CTX_get_error_depth(store) != 0) {
            X509_STORE_CTX_set_error(store, X509_V_OK);
            return 1;
        }
        X509* leaf = X509_STORE_CTX_get0_cert(store);
        ServerCertificate cert;
        unsigned char* der = nullptr;
        // With der null, i2d_X509 allocates the buffer itself, hence the OPENSSL_free below. If
        // encoding fails the check is not called and accepted stays false, so the handshake is
        // refused.
        const int len = leaf ? i2d_X509(leaf, &der) : -1;
        if (len > 0) {
            cert.der.assign(der, der + len);
            cert.base64 = Base64(der, static_cast<size_t>(len));
        }
        OPENSSL_free(der);
        cert.chainTrusted = !hs->chainErrorSeen;
        // OpenSSL may call back more than once at depth 0. From here on the stored verdict
        // answers, so the check runs once per handshake.
        hs->ran = true;
        if (len > 0) {
            try {
                hs->accepted = state->request.certificateCheck(cert);
            } catch (const std::exception& e) {
                Log::Error(std::string("Web: the certificate check threw: ") + e.what());
                hs->accepted = false;
            } catch (...) {
                // Nothing may unwind through OpenSSL's frames.
                Log::Error("Web: the certificate check threw an unknown exception");
                hs->accepted = false;
            }
        }
        if (!hs->accepted) state->checkRejected = true;
    }
    if (!hs->accepted) {
        // Returning 0 aborts the handshake, and this error code marks the refusal as the
        // application's own.
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    // Clears any chain error, which the accepted verdict overrides; otherwise it would remain as
    // the verification result.
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
}

// True when the connection that carries the transfer's current answer passed this transfer's
// check in its own handshake.
bool AnswerConnectionChecked(State& s) {
    // The internals pointer is an SSL object only when curl runs on OpenSSL, so the backend is
    // tested before the cast. Any doubt counts as not checked.
    const curl_tlssessioninfo* info = nullptr;
    if (curl_easy_getinfo(s.easy, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
        info->backend != CURLSSLBACKEND_OPENSSL || !info->internals)
        return false;
    const auto* hs =
        static_cast<const HandshakeCheck*>(SSL_get_ex_data(static_cast<SSL*>(info->internals), HandshakeIndex()));
    return hs && hs->owner == &s && hs->ownerId == s.id && hs->ran && hs->accepted;
}

// Curl calls this while it prepares the TLS context for a connection; userData is the State given
// as CURLOPT_SSL_CTX_DATA.
CURLcode SetUpSslContext(CURL*, void* sslCtx, void* userData) {
    SSL_CTX* ctx = static_cast<SSL_CTX*>(sslCtx);
    SSL_CTX_set_ex_data(ctx, SslStateIndex(), userData);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, &VerifyWithCheck);
    // No TLS session is kept or resumed for a checked request: a resumed session skips the check.
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
    SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET);
    return CURLE_OK;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    State* s = static_cast<State*>(user);
    const size_t n = size * count;
    // Tested before the copy, so the body never exceeds the limit: with a limit of 1000 and 900
    // bytes held, a block of 200 stops the transfer, while one of 100 still fits.
    if (s->response.body.size() + n > s->request.maxBodyBytes) {
        s->bodyTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    s->response.body.insert(s->response.body.end(), data, data + n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    State* s = static_cast<State*>(user);
    const size_t n = size * count;
    // Curl passes one header line at a time with its line ending, which Trim removes. The blank
    // line that ends the headers matches neither branch below.
    std::string line = Trim(std::string(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
        if (s->request.certificateCheck) {
            s->answerChecked = AnswerConnectionChecked(*s);
            if (!s->answerChecked) {
                // Never read an answer from a server whose certificate this request did not check.
                s->answerUnchecked = true;
                // Returning fewer bytes than were given makes curl abort the transfer, so no body
                // is read.
                return 0;
            }
        }
        // A new response begins (after a redirect or an interim 100): only the last one counts.
        s->response.statusLine = line;
        s->response.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string::npos && colon > 0) {
        // Only the first colon separates, so "Date: 10:30" gives the value "10:30". Repeated names
        // stay as separate entries in the order received.
        s->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    State* s = static_cast<State*>(user);
    s->downloadTotal = dlTotal;
    s->downloadNow = dlNow;
    // A nonzero result makes curl abort the transfer, which is how a cancel made inside a callback
    // takes effect.
    return s->cancelRequested ? 1 : 0;
}

// The static initialiser runs curl_global_init once per process, however many clients are made. It
// must come before the first curl_multi_init.
void EnsureCurl() {
    static const bool ready = [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) Log::Error(std::string("Web: curl cannot start: ") + curl_easy_strerror(rc));
        return rc == CURLE_OK;
    }();
    (void)ready;
}

} // namespace

// A request waits in queued, moves to running once Start succeeds, and is in neither once it has
// ended. While it runs, its easy handle is the key by which Poll matches curl's messages to it.
struct WebRequests::Impl {
    CURLM* multi = nullptr;
    // Starts at 1, because a handle without a request reports id 0.
    std::uint64_t nextId = 1;
    std::deque<std::shared_ptr<State>> queued;
    std::map<CURL*, std::shared_ptr<State>> running;
    // True only during curl_multi_perform, when transfers must not be removed; CancelState then
    // just leaves a mark.
    bool inPerform = false;

    // The easy handle leaves the multi handle before its cleanup, and the header list is freed
    // last because curl uses the list without copying it. Both pointers are reset, so a second
    // call does nothing.
    void Release(State& s) {
        if (s.easy) {
            if (multi) curl_multi_remove_handle(multi, s.easy);
            curl_easy_cleanup(s.easy);
            s.easy = nullptr;
        }
        if (s.headerList) {
            curl_slist_free_all(s.headerList);
            s.headerList = nullptr;
        }
    }

    static void MarkCancelled(State& s) {
        s.response.done = true;
        s.response.failed = true;
        s.response.cancelled = true;
        s.response.error = "request cancelled";
    }

    // Builds the curl transfer; false (with the response filled in) when the request is unusable.
    bool Start(State& s) {
        const WebRequest& r = s.request;
        if (r.url.empty() || !(StartsWithNoCase(r.url, "https://") || StartsWithNoCase(r.url, "http://"))) {
            s.response.done = s.response.failed = true;
            s.response.error = "invalid address \"" + r.url + "\" (only http and https)";
            return false;
        }
        if (r.certificateCheck && !StartsWithNoCase(r.url, "https://")) {
            s.response.done = s.response.failed = true;
            s.response.error = "a certificate check needs an https address: \"" + r.url + "\"";
            return false;
        }
        s.easy = curl_easy_init();
        if (!s.easy) {
            s.response.done = s.response.failed = true;
            s.response.error = "cannot create the transfer";
            return false;
        }
        CURL* e = s.easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        const bool secure = StartsWithNoCase(r.url, "https://") || r.certificateCheck;
        // A request that began on https cannot be redirected to plain http.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        // Curl takes whole milliseconds, so 2.5 seconds becomes 2500. Negative values become 0,
        // which for the total time means no limit.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.0, r.timeoutSeconds) * 1000));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::max(0.0, r.connectTimeoutSeconds) * 1000));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &s);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        if (!r.caFile.empty()) {
            // CAPATH is cleared too, so that only the given file supplies the trusted authorities
            // and not curl's default folder as well.
            curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
            curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        }
        if (r.certificateCheck) {
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            // The check answers for the certificate as a whole, host name included.
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
            if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &SetUpSslContext) != CURLE_OK ||
                curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &s) != CURLE_OK) {
                s.response.done = s.response.failed = s.response.certificateRejected = true;
                s.response.error = "this curl cannot check certificates";
                Release(s);
                return false;
            }
            // A reused connection or a resumed session would be accepted without running the check.
            curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
            curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
            // A proxy's answer to CONNECT comes before any server handshake; only the server's
            // own answers reach the header check.
            curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        }
        bool hasContentType = false;
        for (const auto& [name, value] : r.headers) {
            // A line break in a name or value would start another header line, and a colon in the
            // name would move the split. Such a header is dropped with a warning and the request
            // still goes out.
            if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos) {
                Log::Warning("Web: skipped a malformed request header \"" + name + "\"");
                continue;
            }
            // "content-type" has 12 characters, so the prefix test plus this length is an exact
            // match regardless of case; a longer name with the same beginning does not count.
            if (StartsWithNoCase(name, "content-type") && name.size() == 12) hasContentType = true;
            // "Name;" is curl's way to send a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            s.headerList = curl_slist_append(s.headerList, line.c_str());
        }
        if (r.method == HttpMethod::Post) {
            if (!hasContentType) {
                const std::string type =
                    "Content-Type: " +
                    (r.contentType.empty() ? std::string("application/x-www-form-urlencoded") : r.contentType);
                s.headerList = curl_slist_append(s.headerList, type.c_str());
            }
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes. Set
            // afterwards, curl would measure the body as a C string and cut it at the first NUL.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (s.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
        const CURLMcode mc = curl_multi_add_handle(multi, e);
        if (mc != CURLM_OK) {
            s.response.done = s.response.failed = true;
            s.response.error = std::string("cannot start the transfer: ") + curl_multi_strerror(mc);
            Release(s);
            return false;
        }
        return true;
    }

    // Must run before Release, since it still queries the easy handle.
    void Finish(State& s, CURLcode rc) {
        WebResponse& res = s.response;
        long status = 0;
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
        res.done = true;
        // Comes before the success branch, because curl can report CURLE_OK although no answer was
        // matched to an accepted check. An aborted answer from OnHeader lands here through
        // answerUnchecked.
        if (s.request.certificateCheck && (s.answerUnchecked || (rc == CURLE_OK && !s.answerChecked))) {
            // Never hand out an answer from a server whose certificate nobody looked at.
            res.failed = true;
            res.certificateRejected = true;
            res.error = "the certificate check did not run";
            res.body.clear();
            return;
        }
        // Success means that an answer arrived, whatever its status: a 404 sets status to 404 and
        // does not set failed.
        if (rc == CURLE_OK) {
            res.status = status;
            return;
        }
        res.failed = true;
        // A partly received body is dropped, so a failed response does not look like a short but
        // complete one.
        res.body.clear();
        res.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        const bool checkRejected = s.request.certificateCheck && s.checkRejected;
        res.certificateRejected = checkRejected || rc == CURLE_PEER_FAILED_VERIFICATION;
        // Curl does not fill the buffer for every error, hence the fallback to the general text
        // for the code.
        std::string text = s.errorBuffer[0] ? std::string(s.errorBuffer) : std::string(curl_easy_strerror(rc));
        if (checkRejected) text = "server certificate rejected by the certificate check (" + text + ")";
        if (s.bodyTooLarge) text = "the answer is longer than " + std::to_string(s.request.maxBodyBytes) + " bytes";
        res.error = Trim(text);
    }

    // By value: the caller may pass the very pointer held in the tables this erases from.
    void CancelState(std::shared_ptr<State> s) {
        // A request that has already ended keeps its result.
        if (!s || s->response.done) return;
        if (inPerform) {
            // curl forbids removing a transfer from inside its own callbacks; stop it there.
            s->cancelRequested = true;
            return;
        }
        auto q = std::find(queued.begin(), queued.end(), s);
        if (q != queued.end()) queued.erase(q);
        if (s->easy) {
            // The table entry goes first because Release resets easy, which is the key. The
            // by-value pointer keeps the State alive meanwhile.
            running.erase(s->easy);
            Release(*s);
        }
        MarkCancelled(*s);
        s->owner = nullptr;
        // Dropping the callback means that a cancelled request never reports completion; the
        // handle's response shows the cancel instead.
        s->onDone = nullptr;
    }
};

std::uint64_t WebRequestHandle::id() const { return _state ? _state->id : 0; }
// A handle without a request counts as done, in step with response(), which then gives a failed
// "no request" answer.
bool WebRequestHandle::isDone() const { return !_state || _state->response.done; }
float WebRequestHandle::progress() const {
    if (!_state) return 0;
    if (_state->response.done) return 1;
    // The total stays 0 while the server's length is unknown, so progress reads 0 until the
    // request is done. With 512 of 2048 bytes it is 0.25.
    if (_state->downloadTotal <= 0) return 0;
    return std::min(1.0f, static_cast<float>(_state->downloadNow) / static_cast<float>(_state->downloadTotal));
}
std::uint64_t WebRequestHandle::bytesReceived() const { return _state ? _state->response.body.size() : 0; }
const WebResponse& WebRequestHandle::response() const {
    static const WebResponse none = [] {
        WebResponse r;
        r.done = r.failed = true;
        r.error = "no request";
        return r;
    }();
    return _state ? _state->response : none;
}
void WebRequestHandle::Cancel() {
    // The owner is null once the request has ended or its client is gone, so a late Cancel through
    // a handle does nothing.
    if (_state && _state->owner) _state->owner->Cancel(_state->id);
}

WebRequests::WebRequests() : _impl(std::make_unique<Impl>()) {
    EnsureCurl();
    _impl->multi = curl_multi_init();
    if (!_impl->multi) Log::Error("Web: cannot create the request client");
}

// Handles may outlive the client, so each State is marked cancelled and loses its owner. Transfers
// are released before curl_multi_cleanup, which expects none to be attached, and completion
// callbacks are not called.
WebRequests::~WebRequests() {
    for (auto& s : _impl->queued) {
        Impl::MarkCancelled(*s);
        s->owner = nullptr;
    }
    for (auto& [easy, s] : _impl->running) {
        _impl->Release(*s);
        Impl::MarkCancelled(*s);
        s->owner = nullptr;
    }
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

// No network work happens here, so even an invalid address is reported later, by Poll. A
// completion callback may call Send; the new request then starts at the next Poll.
WebRequestHandle WebRequests::Send(WebRequest request, WebCompletion onDone) {
    auto s = std::make_shared<State>();
    s->id = _impl->nextId++;
    s->request = std::move(request);
    s->onDone = std::move(onDone);
    s->owner = this;
    _impl->queued.push_back(s);
    return WebRequestHandle(s);
}

WebRequestHandle WebRequests::Get(const std::string& url, WebCompletion onDone) {
    WebRequest r;
    r.url = url;
    return Send(std::move(r), std::move(onDone));
}

int WebRequests::Poll() {
    Impl& m = *_impl;
    // Callbacks wait until the end of Poll, when the tables are no longer being walked, so they
    // may send or cancel requests freely.
    std::vector<std::shared_ptr<State>> finished;
    while (!m.queued.empty()) {
        std::shared_ptr<State> s = m.queued.front();
        m.queued.pop_front();
        if (m.multi && m.Start(*s))
            m.running.emplace(s->easy, s);
        else {
            // Start fills in its own failures; without a multi handle it was not called, so the
            // error is set here.
            if (!m.multi && !s->response.done) {
                s->response.done = s->response.failed = true;
                s->response.error = "no request client";
            }
            finished.push_back(s);
        }
    }
    if (m.multi && !m.running.empty()) {
        int stillRunning = 0;
        m.inPerform = true;
        curl_multi_perform(m.multi, &stillRunning);
        m.inPerform = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = m.running.find(msg->easy_handle);
            if (it == m.running.end()) continue;
            // Copied before the erase, which would otherwise drop what may be the last reference
            // to the State.
            std::shared_ptr<State> s = it->second;
            m.running.erase(it);
            if (s->cancelRequested) {
                m.Release(*s);
                Impl::MarkCancelled(*s);
                s->onDone = nullptr;
                s->owner = nullptr;
                continue;
            }
            // The result is read from msg before Release, because removing the easy handle from
            // the multi handle invalidates the message.
            m.Finish(*s, msg->data.result);
            m.Release(*s);
            finished.push_back(s);
        }
        // Cancels asked for from inside curl's callbacks on transfers that have not ended.
        std::vector<std::shared_ptr<State>> cancelled;
        // Collected first, since CancelState erases from running and would invalidate this loop's
        // iterator.
        for (auto& [easy, s] : m.running)
            if (s->cancelRequested) cancelled.push_back(s);
        for (auto& s : cancelled) {
            s->cancelRequested = false;
            m.CancelState(s);
        }
    }
    for (auto& s : finished) {
        // The owner and the stored callback are cleared before the call, so cancelling through the
        // handle from inside the callback has no effect and the callback cannot run twice.
        s->owner = nullptr;
        WebCompletion done = std::move(s->onDone);
        s->onDone = nullptr;
        if (done) {
            try {
                done(s->response);
            } catch (const std::exception& e) {
                Log::Error(std::string("Web: a completion callback threw: ") + e.what());
            } catch (...) {
                Log::Error("Web: a completion callback threw an unknown exception");
            }
        }
    }
    // Counted after the callbacks, so requests they sent are included; 0 means that there is
    // nothing left to poll for.
    return static_cast<int>(m.running.size() + m.queued.size());
}

void WebRequests::WaitForActivity(int maxMilliseconds) {
    if (!_impl->multi || maxMilliseconds <= 0) return;
    if (!_impl->queued.empty()) return; // queued requests start at the next Poll
    // curl_multi_wait would return at once with no transfer running; poll sleeps the time out.
    curl_multi_poll(_impl->multi, nullptr, 0, maxMilliseconds, nullptr);
}

// An id that is neither queued nor running, such as that of a finished request, is ignored.
// Returning right after the cancel matters, as the erase invalidates the loop's iterator.
void WebRequests::Cancel(std::uint64_t id) {
    for (auto& s : _impl->queued)
        if (s->id == id) return _impl->CancelState(s);
    for (auto& [easy, s] : _impl->running)
        if (s->id == id) return _impl->CancelState(s);
}

void WebRequests::CancelAll() {
    // Works on a copy of both tables, because CancelState removes entries from the originals.
    std::vector<std::shared_ptr<State>> all(_impl->queued.begin(), _impl->queued.end());
    for (auto& [easy, s] : _impl->running) all.push_back(s);
    for (auto& s : all) _impl->CancelState(s);
}

int WebRequests::running() const { return static_cast<int>(_impl->running.size() + _impl->queued.size()); }

WebRequests& WebRequests::Default() {
    static WebRequests client;
    // Registered once the client exists, so that a reset never makes one.
    [[maybe_unused]] static const bool registered = ProcessState::Register(
        "Engine::WebRequests", [] { Default().CancelAll(); }, ProcessState::Layer::Services);
    return client;
}

} // namespace Engine
