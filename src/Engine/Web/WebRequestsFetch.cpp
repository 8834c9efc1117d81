// Web requests in a web browser: the browser's own HTTP stack through emscripten's fetch API, in
// place of curl. The same interface and the same rules as the desktop client: requests start at
// the next Poll, completions run inside Poll, a cancelled request never calls back.
//
// A page cannot see the server's certificate. A request with a certificate check goes over the
// browser's HTTPS, whose chain verification and same-origin (CORS) rules stand in for the pin;
// extra trust anchors (caFile) have no meaning there.
#include "Engine/Services/WebRequests.h"

#include "Engine/Base/Log.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>

namespace Engine {

// Everything about one request, shared between the handles and the client's lists. Either side can
// go first: the handle still reads the response after the client has dropped its share.
struct WebRequestHandle::State {
    std::uint64_t id = 0;
    WebRequest request;
    WebCompletion onDone;
    WebResponse response;
    WebRequests* owner = nullptr; // cleared when the client goes away
    // Set only from a successful Start until Release.
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerStrings; // what requestHeaders points into
    std::vector<const char*> headerPointers;
    // Stays 0 while the size is unknown, which progress() reports as 0.
    std::uint64_t total = 0;
    std::uint64_t received = 0;
    bool ended = false; // the browser reported the end; completed at the next Poll
};

using State = WebRequestHandle::State;

namespace {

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

// Transfers by the browser's id: a callback for a transfer no longer here (cancelled, or its
// client gone) finds nothing and does nothing.
std::map<unsigned int, State*>& Live() {
    // Holds bare pointers and does not keep a State alive. The running list does that, and Release
    // removes the entry before the State leaves it.
    static std::map<unsigned int, State*> live;
    return live;
}

State* Find(emscripten_fetch_t* f) {
    auto it = Live().find(f->id);
    return it == Live().end() ? nullptr : it->second;
}

// Splits the browser's single block of header text into pairs, one per line. Each line is cut at
// its first colon, so "Date: 10:30" gives "Date" and "10:30". Trim also takes off the carriage
// return, and lines without a colon are skipped.
void ReadHeaders(emscripten_fetch_t* f, WebResponse& res) {
    const size_t n = emscripten_fetch_get_response_headers_length(f);
    if (n == 0) return;
    // One byte more than the text for the terminator that the call writes, cut off again
    // afterwards.
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
    raw.resize(n);
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        const std::string line = raw.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            res.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        start = end + 1;
    }
}

// Called from the browser's callbacks, between or outside polls. It only fills in the response and
// sets ended; marking it done, closing the fetch and calling the completion callback are left to
// Poll.
void OnEnd(emscripten_fetch_t* f, bool transportOk) {
    State* s = Find(f);
    if (!s) return;
    WebResponse& res = s->response;
    s->ended = true;
    // The error callback also fires for HTTP error statuses. A 404 arrives with transportOk false
    // but a status above 0, so it counts as an answer and failed stays false.
    res.status = transportOk || f->status > 0 ? static_cast<long>(f->status) : 0;
    if (res.status == 0) {
        res.failed = true;
        // The browser does not say why (refused, name, TLS, CORS all look alike to a page).
        res.error = f->readyState == 4 && f->status == 0 ? "no answer (refused, unreachable, blocked by the browser)"
                                                         : "request failed";
        // Leaving out the first letter matches both "Timeout" and "timeout". It is tried only if
        // the request had a time limit.
        if (f->status == 0 && s->request.timeoutSeconds > 0 && std::strstr(f->statusText, "imeout")) {
            res.timedOut = true;
            res.error = "timed out";
        }
        return;
    }
    // Built from what the browser gives, without a protocol version: "HTTP 404 Not Found", or
    // "HTTP 404" when the status text is empty.
    res.statusLine = "HTTP " + std::to_string(res.status) + (f->statusText[0] ? std::string(" ") + f->statusText : "");
    ReadHeaders(f, res);
    // An answer of exactly maxBodyBytes is accepted. For a longer one the status and headers
    // already read remain, and only the body is left out.
    if (f->numBytes > s->request.maxBodyBytes) {
        res.failed = true;
        res.error = "the answer is longer than " + std::to_string(s->request.maxBodyBytes) + " bytes";
        return;
    }
    // Copied because the fetch owns this memory and frees it when Release closes it.
    if (f->data && f->numBytes > 0) res.body.assign(f->data, f->data + f->numBytes);
}

void OnSuccess(emscripten_fetch_t* f) { OnEnd(f, true); }
void OnError(emscripten_fetch_t* f) { OnEnd(f, false); }
void OnProgress(emscripten_fetch_t* f) {
    if (State* s = Find(f)) {
        s->total = f->totalBytes;
        s->received = f->dataOffset + f->numBytes;
    }
}

} // namespace

// A request moves from queued to running when Start succeeds, and leaves the lists when it ends or
// is cancelled.
struct WebRequests::Impl {
    // Starts at 1 because an empty handle reports id 0.
    std::uint64_t nextId = 1;
    std::deque<std::shared_ptr<State>> queued;
    std::vector<std::shared_ptr<State>> running;

    static void Release(State& s) {
        if (!s.fetch) return;
        // The entry goes first, because closing an unfinished fetch calls its error callback at
        // once. With the entry gone, Find returns null and OnEnd leaves the State alone.
        Live().erase(s.fetch->id);
        emscripten_fetch_close(s.fetch); // aborts a transfer still under way
        s.fetch = nullptr;
    }

    static void MarkCancelled(State& s) {
        // Replaces the whole response, so nothing from a partly received answer remains.
        s.response = WebResponse{};
        s.response.done = true;
        s.response.failed = true;
        s.response.cancelled = true;
        s.response.error = "request cancelled";
    }

    // False (with the response filled in) when the request is unusable.
    static bool Start(State& s) {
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
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, r.method == HttpMethod::Post ? "POST" : "GET");
        // The first flag keeps the whole body in memory, where OnEnd reads it. The second goes to
        // the network without looking in emscripten's IndexedDB store first.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.onsuccess = &OnSuccess;
        attr.onerror = &OnError;
        attr.onprogress = &OnProgress;
        // Seconds to milliseconds: 30 becomes 30000. A negative value becomes 0, which means no
        // limit.
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.0, r.timeoutSeconds) * 1000);
        // Names and values alternate in one flat list, the layout that requestHeaders expects.
        for (const auto& [name, value] : r.headers) {
            s.headerStrings.push_back(name);
            s.headerStrings.push_back(value);
        }
        if (r.method == HttpMethod::Post) {
            s.headerStrings.push_back("Content-Type");
            s.headerStrings.push_back(r.contentType.empty() ? "application/x-www-form-urlencoded" : r.contentType);
            // Points into the State's own copy of the request, so the body lives as long as the
            // State does.
            attr.requestData = r.body.data();
            attr.requestDataSize = r.body.size();
        }
        // Pointers are taken only after the last string is added. A growing vector moves its
        // strings, and pointers taken earlier could be left dangling.
        for (const std::string& h : s.headerStrings) s.headerPointers.push_back(h.c_str());
        // The null marks the end of the list.
        s.headerPointers.push_back(nullptr);
        attr.requestHeaders = s.headerPointers.data();
        s.fetch = emscripten_fetch(&attr, r.url.c_str());
        if (!s.fetch) {
            s.response.done = s.response.failed = true;
            s.response.error = "cannot start the transfer";
            return false;
        }
        // Registered here because the id is not known before the fetch exists. Callbacks find the
        // State through this entry.
        Live()[s.fetch->id] = &s;
        return true;
    }

    // Takes the pointer by value on purpose. Callers pass an element of queued or running, and the
    // erase below would destroy it while it is still in use.
    void CancelState(std::shared_ptr<State> s) {
        if (!s || s->response.done) return;
        auto q = std::find(queued.begin(), queued.end(), s);
        if (q != queued.end()) queued.erase(q);
        auto r = std::find(running.begin(), running.end(), s);
        if (r != running.end()) running.erase(r);
        Release(*s);
        MarkCancelled(*s);
        s->owner = nullptr;
        // Dropping the callback also frees whatever it captured.
        s->onDone = nullptr;
    }
};

std::uint64_t WebRequestHandle::id() const { return _state ? _state->id : 0; }
bool WebRequestHandle::isDone() const { return !_state || _state->response.done; }
float WebRequestHandle::progress() const {
    if (!_state) return 0;
    if (_state->response.done) return 1;
    if (_state->total == 0) return 0;
    // With 50 of 200 bytes this gives 0.25. The cap keeps the result within 0..1 if more arrives
    // than was announced.
    return std::min(1.0f, static_cast<float>(_state->received) / static_cast<float>(_state->total));
}
std::uint64_t WebRequestHandle::bytesReceived() const {
    if (!_state) return 0;
    // Once done this is the size of the stored body, so a failed or cancelled request reads 0 even
    // if bytes had arrived.
    return _state->response.done ? _state->response.body.size() : _state->received;
}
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
    // The owner is null once the request has finished or the client is gone, so a late call does
    // nothing.
    if (_state && _state->owner) _state->owner->Cancel(_state->id);
}

WebRequests::WebRequests() : _impl(std::make_unique<Impl>()) {}

WebRequests::~WebRequests() {
    for (auto& s : _impl->queued) {
        // Queued requests have no fetch yet, so there is nothing to release.
        Impl::MarkCancelled(*s);
        s->owner = nullptr;
    }
    for (auto& s : _impl->running) {
        Impl::Release(*s);
        Impl::MarkCancelled(*s);
        s->owner = nullptr;
    }
}

// Does no checking. A bad address is found by Start, so its failure is reported through Poll like
// other results.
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

// Works in three steps: start what is queued, collect what has ended, then call the callbacks.
// They come last, when neither list is being walked, so a callback may send or cancel requests.
// What it sends starts at the next Poll.
int WebRequests::Poll() {
    Impl& m = *_impl;
    std::vector<std::shared_ptr<State>> finished;
    while (!m.queued.empty()) {
        std::shared_ptr<State> s = m.queued.front();
        m.queued.pop_front();
        if (Impl::Start(*s))
            m.running.push_back(s);
        else
            finished.push_back(s);
    }
    for (auto it = m.running.begin(); it != m.running.end();) {
        State& s = **it;
        if (!s.ended) {
            ++it;
            continue;
        }
        // The response already holds its own copy of the data, so the fetch can be closed before
        // the callback runs.
        Impl::Release(s);
        s.response.done = true;
        if (s.response.failed) s.response.body.clear();
        finished.push_back(*it);
        it = m.running.erase(it);
    }
    for (auto& s : finished) {
        s->owner = nullptr;
        // Moved out of the State so that it is destroyed after the call. A callback that captured
        // its own handle would otherwise keep the State alive through itself.
        WebCompletion done = std::move(s->onDone);
        s->onDone = nullptr;
        if (done) {
            // Caught one by one, so a callback that throws does not stop the others from being
            // called.
            try {
                done(s->response);
            } catch (const std::exception& e) {
                Log::Error(std::string("Web: a completion callback threw: ") + e.what());
            } catch (...) {
                Log::Error("Web: a completion callback threw an unknown exception");
            }
        }
    }
    // Counted after the callbacks, so requests they have just sent are included.
    return static_cast<int>(m.running.size() + m.queued.size());
}

// The page never blocks: transfers progress between frames in the browser's own loop.
void WebRequests::WaitForActivity(int) {}

// Returns right after the match, because CancelState erases from the list being walked. An unknown
// or finished id matches nothing.
void WebRequests::Cancel(std::uint64_t id) {
    for (auto& s : _impl->queued)
        if (s->id == id) return _impl->CancelState(s);
    for (auto& s : _impl->running)
        if (s->id == id) return _impl->CancelState(s);
}

void WebRequests::CancelAll() {
    // Works on a copy, since CancelState removes entries from both lists.
    std::vector<std::shared_ptr<State>> all(_impl->queued.begin(), _impl->queued.end());
    all.insert(all.end(), _impl->running.begin(), _impl->running.end());
    for (auto& s : all) _impl->CancelState(s);
}

int WebRequests::running() const { return static_cast<int>(_impl->running.size() + _impl->queued.size()); }

WebRequests& WebRequests::Default() {
    static WebRequests client;
    return client;
}

} // namespace Engine
