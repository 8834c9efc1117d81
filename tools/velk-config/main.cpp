// velk-config: the configuration server's side of the game's remote configuration.
//   velk-config keygen DIR                                   a new key pair: DIR/private-key.xml (the
//                                                            game's key file), DIR/public-key.pem (the server's)
//   velk-config seal --key public-key.pem [--mark] < config.json > envelope.txt
//   velk-config open --key private-key.xml < envelope.txt > config.json
//   velk-config serve --envelope envelope.txt [--port N] [--allow-origin ORIGIN]
//                                                           a local HTTPS server for development
// Errors are one line on standard error and a non-zero exit.
#include "Engine/Base/Log.h"
#include "Engine/Services/Resources.h"
#include "Engine/Services/SelfSignedCertificate.h"
#include "Game/AdsConfigs/AppRemotedConfigs.h"
#include "Game/Configs/RemotedConfigsLoader.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/RSA/RSAUtils.h"
#include "Game/WebServices/CertificatesSigned.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Cryptography::CypherUtil;
using Cryptography::RSAUtils;

// Returns the exit code, so a caller can report and leave in one statement. Failures give 1, wrong
// usage gives 2.
int Fail(const std::string& message) {
    std::cerr << "velk-config: " << message << "\n";
    return 1;
}

int Usage() {
    std::cerr << "usage: velk-config keygen DIR\n"
                 "       velk-config seal --key DIR/public-key.pem [--mark] < config.json > envelope.txt\n"
                 "       velk-config open --key DIR/private-key.xml < envelope.txt > config.json\n"
                 "       velk-config serve --envelope envelope.txt [--port N] [--allow-origin ORIGIN]\n";
    return 2;
}

bool ReadFile(const std::string& path, std::string& out) {
    // Inputs of the people who run the server, not of a player's data folder: a wider limit.
    std::optional<std::string> text = Engine::ReadTextFile(path, nullptr, 64u << 20);
    if (text) out = std::move(*text);
    return text.has_value();
}

bool WriteFile(const std::string& path, const std::string& data, mode_t mode) {
    std::error_code ec;
    // Removing the old file first means a new one is created, which doesn't inherit the old one's
    // permissions. An error is ignored here, since usually there is nothing to remove.
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The private key is for the game's owner only.
    ::chmod(path.c_str(), mode);
    // The data follows the chmod, so the key's text is not written while the file still has its
    // default permissions.
    out << data;
    // Closing flushes the buffer. Only after that does good() also cover a late write error such
    // as a full disk.
    out.close();
    return out.good();
}

// Reads raw characters without skipping white space, so seal gets the input byte for byte. Empty
// input gives an empty string.
std::string ReadStdin() {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// "--name value" and "--flag" options after the command word.
struct Options {
    // Keyed by the name without its dashes. A flag is stored as "1", so callers test for presence
    // with count(); a repeated option keeps its last value.
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;
    std::string error;
};

// Options and positional arguments may be mixed, and parsing stops at the first error. A value is
// the whole next argument, even if it starts with dashes: "--key --mark" sets key to "--mark". The
// form "--key=x" is reported as unknown, because the entire text after the dashes is the name.
Options Parse(int argc, char** argv, int first, const std::vector<std::string>& withValue,
              const std::vector<std::string>& flags) {
    Options o;
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            const std::string name = a.substr(2);
            if (std::find(withValue.begin(), withValue.end(), name) != withValue.end()) {
                if (i + 1 >= argc) {
                    o.error = a + " needs a value";
                    return o;
                }
                o.values[name] = argv[++i];
            } else if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                o.values[name] = "1";
            } else {
                o.error = "unknown option " + a;
                return o;
            }
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

int Keygen(const Options& o) {
    if (o.positional.size() != 1) return Usage();
    const std::string dir = o.positional[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code above is not examined. What counts is whether the folder is there now, and
    // one that existed before is fine.
    if (!std::filesystem::is_directory(dir)) return Fail("cannot make the folder " + dir);
    const std::string privatePath = dir + "/private-key.xml";
    const std::string publicPath = dir + "/public-key.pem";
    // One of the two files is enough to refuse. Overwriting the private key would leave envelopes
    // sealed for the old pair impossible to open.
    if (std::filesystem::exists(privatePath) || std::filesystem::exists(publicPath))
        return Fail("a key pair is already in " + dir + "; remove it first to make a new one");
    if (!RSAUtils::GenerateKey()) return Fail("could not make a key pair");
    std::string xml = RSAUtils::ExportKeyToXml(true);
    const std::string pem = RSAUtils::ExportPublicKeyPem();
    if (xml.empty() || pem.empty()) return Fail("could not write the key pair");
    // The public key is written only if the private one was, so a server never gets a key whose
    // other half failed to be saved.
    const bool ok = WriteFile(privatePath, xml, 0600) && WriteFile(publicPath, pem, 0644);
    // Wipes the private key's text before either return below; that is why xml is not const.
    OPENSSL_cleanse(xml.data(), xml.size());
    if (!ok) return Fail("could not write the key files in " + dir);
    std::cout << privatePath << "\n" << publicPath << "\n";
    return 0;
}

int Seal(const Options& o) {
    if (!o.positional.empty() || !o.values.count("key")) return Usage();
    std::string pem;
    if (!ReadFile(o.values.at("key"), pem)) return Fail("cannot read the key file " + o.values.at("key"));
    if (!RSAUtils::ImportKeyFromPem(pem)) return Fail("the key file is not an RSA key in PEM form");
    const std::string json = ReadStdin();
    // The game accepts only a JSON object; catch a broken file here rather than on every phone.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail("the input is not a JSON object");
    ZAdService::AppRemotedConfigs configs;
    std::string why;
    if (!ZAdService::AppRemotedConfigs::TryFromJson(json, configs, &why) ||
        !ZAdService::RemotedConfigsLoader::IsAcceptable(configs, &why))
        std::cerr << "velk-config: warning: the game will refuse this configuration (" << why << ")\n";
    const std::string envelope = CypherUtil::Encrypt(json);
    if (envelope.empty()) return Fail("could not seal the input");
    std::cout << (o.values.count("mark") ? "$" : "") << envelope << "\n";
    return 0;
}

int Open(const Options& o) {
    if (!o.positional.empty() || !o.values.count("key")) return Usage();
    std::string xml;
    if (!ReadFile(o.values.at("key"), xml)) return Fail("cannot read the key file " + o.values.at("key"));
    const bool imported = RSAUtils::ImportKeyFromString(xml);
    OPENSSL_cleanse(xml.data(), xml.size());
    if (!imported || !RSAUtils::HasPrivateKey())
        return Fail("the key file is not a private key in the game's XML form");
    bool marked = false;
    const std::string json = CypherUtil::Decrypt(ZAdService::RemotedConfigsLoader::Unwrap(ReadStdin(), marked));
    if (json.empty()) return Fail("the text does not open with this key");
    std::cout << json;
    return 0;
}

// A page's origin as a browser sends it: scheme://host[:port], nothing more (it goes into a header).
bool IsOrigin(const std::string& origin) {
    std::string_view rest = origin;
    auto take = [&rest](std::string_view prefix) {
        if (rest.substr(0, prefix.size()) != prefix) return false;
        rest.remove_prefix(prefix.size());
        return true;
    };
    // As many characters as `allowed` takes, at least one (none: 0).
    auto run = [&rest](bool (*allowed)(char)) {
        std::size_t n = 0;
        while (n < rest.size() && allowed(rest[n])) ++n;
        rest.remove_prefix(n);
        return n;
    };
    if (!take("https://") && !take("http://")) return false;
    if (take("[")) {
        if (!run([](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }) ||
            !take("]"))
            return false;
    } else if (!run([](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; })) {
        return false;
    }
    if (take(":")) {
        const std::size_t digits = run([](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        if (digits < 1 || digits > 5) return false;
    }
    return rest.empty();
}

int Serve(const Options& o) {
    if (!o.positional.empty() || !o.values.count("envelope")) return Usage();
    // The browser build reads the configuration from another origin than its page's: the answer
    // must name the page's origin (CORS), and only that one.
    std::string allowOrigin;
    if (o.values.count("allow-origin")) {
        allowOrigin = o.values.at("allow-origin");
        if (!IsOrigin(allowOrigin))
            return Fail("--allow-origin needs an origin like https://example.org or http://127.0.0.1:8080");
    }
    const std::string envelopePath = o.values.at("envelope");
    std::string envelope;
    if (!ReadFile(envelopePath, envelope)) return Fail("cannot read " + envelopePath);
    int port = 0;
    if (o.values.count("port")) {
        try {
            port = std::stoi(o.values.at("port"));
        } catch (...) {
            port = -1;
        }
        if (port < 0 || port > 65535) return Fail("--port needs a number from 0 to 65535");
    }
    // A fresh key at every start, for 127.0.0.1 and localhost, valid for 30 days.
    const Engine::SelfSignedCertificate cert =
        Engine::SelfSignedCertificate::Make({"velk-config serve", "IP:127.0.0.1,DNS:localhost", 30L * 24 * 3600});
    if (!cert.isValid()) return Fail("could not make a certificate");

    httplib::SSLServer server(cert.cert.get(), cert.key.get());
    if (!server.is_valid()) return Fail("could not set up TLS");
    // Read again at every request, so a newly sealed envelope is served without a restart.
    if (!allowOrigin.empty()) {
        server.set_post_routing_handler([allowOrigin](const httplib::Request&, httplib::Response& res) {
            res.set_header("Access-Control-Allow-Origin", allowOrigin);
            res.set_header("Vary", "Origin");
        });
        // A request with headers of its own is asked about first.
        server.Options("/", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 204;
            res.set_header("Access-Control-Allow-Methods", "GET");
            const std::string asked = req.get_header_value("Access-Control-Request-Headers");
            if (!asked.empty() && asked.find_first_of("\r\n") == std::string::npos)
                res.set_header("Access-Control-Allow-Headers", asked);
            res.set_header("Access-Control-Max-Age", "600");
        });
    }
    server.Get("/", [envelopePath](const httplib::Request&, httplib::Response& res) {
        std::string text;
        if (!ReadFile(envelopePath, text)) {
            res.status = 500;
            res.set_content("envelope unreadable\n", "text/plain");
            return;
        }
        res.set_content(text, "text/plain");
    });
    const char* host = "127.0.0.1";
    if (port == 0) {
        port = server.bind_to_any_port(host);
    } else if (!server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port <= 0)
        return Fail("cannot listen on 127.0.0.1" +
                    (o.values.count("port") ? ":" + o.values.at("port") : std::string()));

    std::cout << "address: https://127.0.0.1:" << port << "/\n"
              << "pin: " << ZAdService::CertificatesSigned::PublicKeyPin(cert.der) << "\n"
              << "certificate pin: " << cert.base64 << "\n"
              << std::flush;
    // Runs until interrupted (Ctrl-C or a kill ends the process).
    std::signal(SIGPIPE, SIG_IGN);
    return server.listen_after_bind() ? 0 : Fail("the server stopped");
}

} // namespace

int main(int argc, char** argv) {
    // Only this tool's own lines reach the terminal.
    Engine::Log::SetStderr(false);
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "keygen") {
        const Options o = Parse(argc, argv, 2, {}, {});
        return o.error.empty() ? Keygen(o) : Fail(o.error);
    }
    if (command == "seal") {
        const Options o = Parse(argc, argv, 2, {"key"}, {"mark"});
        return o.error.empty() ? Seal(o) : Fail(o.error);
    }
    if (command == "open") {
        const Options o = Parse(argc, argv, 2, {"key"}, {});
        return o.error.empty() ? Open(o) : Fail(o.error);
    }
    if (command == "serve") {
        const Options o = Parse(argc, argv, 2, {"envelope", "port", "allow-origin"}, {});
        return o.error.empty() ? Serve(o) : Fail(o.error);
    }
    return Usage();
}
