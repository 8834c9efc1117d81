// Web requests against a real HTTPS server on 127.0.0.1: the address rules, the pin in both of
// its forms, and the limits that keep a bad server from holding a request.
#include <gtest/gtest.h>
#include <openssl/pem.h>

#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Services/WebRequests.h"
#include "Game/Remote/HttpsTestServer.h"
#include "Game/Remote/RemoteTestSupport.h"
#include "Game/WebServices/CertificatesSigned.h"
#include "Game/WebServices/WebRequestService.h"
#include "Support/World.h"

using ZAdService::RequestMethods;
using ZAdService::ResultData;
using ZAdService::ResultRoutine;
using ZAdService::WebRequestService;

namespace {

// Runs requests from a WebRequestService to a local HTTPS server and compares the result values
// they yield. SetUp points the service at the fixture's own client and pins the server's
// certificate. Get starts a request and RunToEnd drives it, advancing the routine and then polling
// the client until the routine ends. Tests set a pin, timeout or reachability before the request
// starts, and many also check the server's request count to tell a request refused early from one
// that arrived.
class WebRequestServiceTest : public Support::CleanTest {
protected:
    void SetUp() override {
        // Keeps the results independent of the network state of the machine running the tests.
        Engine::Network::SetReachabilityOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        service = Engine::SceneObject::Create("web")->AddComponent<WebRequestService>();
        // The service has to send through the same client that RunToEnd polls, or its transfers
        // would not advance.
        service->client = &client;
        service->_sslPubKey = server.Identity().certificatePin;
        server.Set("/config", 200, "the text");
    }

    // Advances the request as a caller does each frame; steps holds every value it yielded.
    ResultData RunToEnd(ResultRoutine routine, std::vector<ResultData>* steps = nullptr, int maxSteps = 3000) {
        ResultData last;
        // The step limit is tested before MoveNext, so a routine that never finishes leaves the
        // loop after maxSteps and fails the IsEnded check instead of hanging the run. A routine
        // that yields nothing returns a default ResultData.
        for (int i = 0; i < maxSteps && routine.MoveNext(); ++i) {
            last = routine.Current();
            if (steps) steps->push_back(last);
            client.Poll();
            client.WaitForActivity(5);
        }
        EXPECT_TRUE(routine.IsEnded());
        return last;
    }
    ResultData Get(const std::string& uri, std::vector<ResultData>* steps = nullptr) {
        return RunToEnd(service->SendRequest(RequestMethods::Get, uri, {}, ""), steps);
    }

    // Members are destroyed in reverse order: the server first, then the client, and the host
    // last.
    Engine::Host host;
    Engine::WebRequests client;
    RemoteTests::HttpsTestServer server;
    WebRequestService* service = nullptr;
};

TEST_F(WebRequestServiceTest, PinnedRequestYieldsRunningStepsThenTheBody) {
    std::vector<ResultData> steps;
    EXPECT_EQ(Get(server.Url("/config"), &steps), ResultData("the text", false));
    ASSERT_GE(steps.size(), 2u);
    // The final step is left out because it carries the body. With three steps, indexes 0 and 1
    // must equal the default value; the size check above ensures at least one is compared.
    for (size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], ResultData()) << i;
}

TEST_F(WebRequestServiceTest, NothingIsSentBeforeTheFirstAdvance) {
    {
        ResultRoutine routine = service->SendRequest(RequestMethods::Get, server.Url("/config"), {}, "");
        // Polling gives a transfer started too early the chance to reach the server and show up in
        // the count.
        for (int i = 0; i < 20; ++i) {
            client.Poll();
            client.WaitForActivity(5);
        }
    }
    EXPECT_EQ(server.Requests("/config"), 0);
}

TEST_F(WebRequestServiceTest, OnlyHttpsAddressesAreSent) {
    struct Case {
        std::string uri;
        bool sent;
    };
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port()) + "/config";
    // The scheme is matched whole and without regard to case, and needs both slashes after the
    // colon; a space in the address also refuses it.
    for (const Case& c : {Case{"http://" + hostPort, false}, Case{"", false}, Case{"https:" + hostPort, false},
                          Case{"httpsx://" + hostPort, false}, Case{"ftp://" + hostPort, false},
                          Case{"https://" + hostPort + " x", false}, Case{"HTTPS://" + hostPort, true},
                          Case{"HtTpS://" + hostPort, true}}) {
        // The server's count carries over between cases, so each compares with its own starting
        // value: the two accepted addresses take it from 0 to 1 and then to 2.
        const int before = server.Requests("/config");
        std::vector<ResultData> steps;
        const ResultData r = Get(c.uri, &steps);
        if (c.sent) {
            EXPECT_EQ(r, ResultData("the text", false)) << c.uri;
            EXPECT_EQ(server.Requests("/config"), before + 1) << c.uri;
        } else {
            EXPECT_EQ(r, ResultData("The Uri Is Invalid: " + c.uri, true)) << c.uri;
            // A refusal is the single value yielded, with no running step before it.
            EXPECT_EQ(steps.size(), 1u) << c.uri;
            EXPECT_EQ(server.Requests("/config"), before) << c.uri;
        }
    }
}

TEST_F(WebRequestServiceTest, WithoutNetworkTheFirstAdvanceSaysSoAndTheSecondEnds) {
    Engine::Network::SetReachabilityOverride(Engine::NetworkReachability::NotReachable);
    ResultRoutine routine = service->SendRequest(RequestMethods::Get, server.Url("/config"), {}, "");
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_EQ(routine.Current(), ResultData("Dont Have Internet Connection...", true));
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(server.Requests("/config"), 0);
}

TEST_F(WebRequestServiceTest, PinForms) {
    const RemoteTests::ServerIdentity other = RemoteTests::ServerIdentity::Make();
    struct Case {
        const char* what;
        std::string pin;
        bool accepted;
    };
    for (const Case& c :
         {Case{"whole certificate", server.Identity().certificatePin, true},
          Case{"public key", server.Identity().keyPin, true},
          Case{"public key, curl form", "sha256//" + server.Identity().keyPin, true},
          Case{"another certificate", other.certificatePin, false}, Case{"another key", other.keyPin, false},
          Case{"renewed certificate, old whole-certificate pin", server.Identity().Renewed().certificatePin, false},
          Case{"no pin: a self-signed certificate fails the standard checks", "", false}}) {
        service->_sslPubKey = c.pin;
        const ResultData r = Get(server.Url("/config"));
        EXPECT_EQ(r.IsError, !c.accepted) << c.what << ": " << r.Data;
        if (c.accepted) {
            EXPECT_EQ(r.Data, "the text") << c.what;
        }
    }
}

TEST_F(WebRequestServiceTest, KeyPinSurvivesARenewalThatKeepsTheKey) {
    // A second server presents a new certificate over the same key. The key pin covers just the
    // public key and still matches, while the whole-certificate pin changes with the certificate.
    RemoteTests::HttpsTestServer renewed(server.Identity().Renewed());
    renewed.Set("/config", 200, "renewed");
    service->_sslPubKey = server.Identity().keyPin;
    EXPECT_EQ(Get(renewed.Url("/config")), ResultData("renewed", false));
    service->_sslPubKey = server.Identity().certificatePin;
    EXPECT_TRUE(Get(renewed.Url("/config")).IsError);
}

TEST_F(WebRequestServiceTest, MismatchIsRefusedAfterAnAcceptedRequestToTheSameServer) {
    EXPECT_EQ(Get(server.Url("/config")), ResultData("the text", false));
    service->_sslPubKey = RemoteTests::ServerIdentity::Make().keyPin;
    const ResultData r = Get(server.Url("/config"));
    EXPECT_TRUE(r.IsError) << r.Data;
    // The count stays at 1, so the second request was stopped before the server saw it. Reusing
    // the first request's open connection would skip the handshake in which a pin is compared.
    EXPECT_EQ(server.Requests("/config"), 1);
}

TEST_F(WebRequestServiceTest, HttpErrorStatusIsAnError) {
    const ResultData r = Get(server.Url("/missing"));
    EXPECT_TRUE(r.IsError);
    EXPECT_NE(r.Data.find("404"), std::string::npos) << r.Data;
}

TEST_F(WebRequestServiceTest, AnswersOverOneMebibyteAreRefused) {
    // The limit is inclusive: 1,048,576 bytes pass and 1,048,577 are refused.
    server.Set("/limit", 200, std::string(1u << 20, 'a'));
    server.Set("/over", 200, std::string((1u << 20) + 1, 'a'));
    EXPECT_FALSE(Get(server.Url("/limit")).IsError);
    EXPECT_TRUE(Get(server.Url("/over")).IsError);
}

TEST_F(WebRequestServiceTest, AServerThatNeverAnswersEndsInATimeout) {
    service->requestTimeoutSeconds = 0.3;
    const ResultData r = Get(server.Url("/hang"));
    EXPECT_TRUE(r.IsError);
    // On a busy machine the handshake itself may be what runs out of time ("SSL connection timeout").
    EXPECT_TRUE(r.Data.find("timed out") != std::string::npos || r.Data.find("timeout") != std::string::npos) << r.Data;
}

TEST_F(WebRequestServiceTest, DroppingAnUnfinishedRequestEndsItsTransfer) {
    {
        ResultRoutine routine = service->SendRequest(RequestMethods::Get, server.Url("/hang"), {}, "");
        ASSERT_TRUE(routine.MoveNext());
        // Waits until the server has seen the request, so that leaving the block destroys the
        // routine in the middle of a transfer.
        for (int i = 0; i < 200 && server.Requests("/hang") == 0; ++i) {
            client.Poll();
            client.WaitForActivity(5);
        }
    }
    client.Poll();
    EXPECT_EQ(client.running(), 0);
}

// The README's openssl pipeline for an operator's certificate gives the game's key pin.
TEST_F(WebRequestServiceTest, KeyPinMatchesTheOpensslRecipe) {
    Support::TempFolder tmp;
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, server.Identity().cert.get());
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data hands out a pointer into the BIO's own buffer, so the text must be copied
    // before BIO_free. The length is passed because the buffer has no terminating zero.
    Support::WriteWholeFile(tmp.File("cert.pem"), std::string(data, static_cast<size_t>(len)));
    BIO_free(bio);
    const auto r = RemoteTests::Run(
        tmp, "openssl x509 -in " + RemoteTests::Quote(tmp.File("cert.pem")) +
                 " -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | openssl base64");
    // A shell pipeline reports the status of its last command, so a failure in an earlier stage
    // shows up in the comparison below.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The 32-byte digest becomes 44 base64 characters, which fit on one output line, and openssl
    // ends that line with a newline.
    EXPECT_EQ(r.out, server.Identity().keyPin + "\n");
}

TEST(ResultDataTest, ComparedByValue) {
    EXPECT_EQ(ResultData("a", false), ResultData("a", false));
    EXPECT_NE(ResultData("a", false), ResultData("a", true));
    EXPECT_NE(ResultData("a", false), ResultData("b", false));
    // The error flag does not change the hash, so values with equal hashes can still be unequal
    // and need the full comparison.
    EXPECT_EQ(ResultData("a", true).HashCode(), ResultData("a", false).HashCode());
}

} // namespace
