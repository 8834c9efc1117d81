// The configuration envelope: the game's own round trip, damaged envelopes, the key's XML form,
// and the format checked against velk-config and the openssl command-line tool.
#include <gtest/gtest.h>

#include "Engine/Base/Log.h"
#include "Game/RSA/Base64.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/RSA/RSAUtils.h"
#include "Game/Remote/RemoteTestSupport.h"

using Cryptography::CypherUtil;
using Cryptography::RSAUtils;

namespace {

// Cuts at every '-' and keeps empty pieces: "a--b" gives "a", "", "b", and an empty text gives one
// empty part. The dash is not in the standard Base64 alphabet, so it cannot occur inside a part.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dash = s.find('-', start);
        // For "AB-CD" the first round takes 2 characters from 0 and moves start to 3. The second
        // finds no dash, takes the rest and returns.
        parts.push_back(s.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) return parts;
        start = dash + 1;
    }
}

// Puts back what Split took apart, with a dash before every part but the first, so one part can be
// swapped and the rest stays byte for byte.
std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? "-" : "") + parts[i];
    return s;
}

// Only the verdict counts here; the decoded bytes are dropped.
bool IsBase64Text(const std::string& s) {
    std::vector<unsigned char> bytes;
    return Cryptography::FromBase64(s, bytes);
}

// The text with the element's whole <name>...</name> replaced (removed when with is empty).
std::string ReplaceElement(const std::string& xml, const std::string& name, const std::string& with) {
    // The brackets are part of the search text, so "D" finds <D> and not <DP>.
    const size_t a = xml.find("<" + name + ">");
    const std::string close = "</" + name + ">";
    const size_t b = xml.find(close, a);
    // A missing tag leaves the text as it was. When the opening tag is absent, a is npos, the
    // second search starts there and finds nothing either.
    if (a == std::string::npos || b == std::string::npos) return xml;
    return xml.substr(0, a) + with + xml.substr(b + close.size());
}

// Returns the element together with its tags, ready to be pasted into another key text. The
// element has to be present: with no opening tag, substr throws std::out_of_range.
std::string Element(const std::string& xml, const std::string& name) {
    const size_t a = xml.find("<" + name + ">");
    const std::string close = "</" + name + ">";
    const size_t b = xml.find(close, a);
    return xml.substr(a, b + close.size() - a);
}

// Changes one Base64 character into another valid one.
std::string Flip(std::string part, size_t index) {
    // 'A' becomes 'B' and any other character becomes 'A', so the result differs from the input in
    // every case. The length stays the same, and index must lie inside the part.
    part[index] = part[index] == 'A' ? 'B' : 'A';
    return part;
}

// Spoils the padding for certain: in CBC a bit flipped in the next-to-last cipher block flips the
// same bit of the last plain block, and the padding byte (1..16) with 0x10 flipped is never valid.
// (A change in the last block itself leaves valid-looking padding once in about 256 keys.)
std::string SpoilPadding(const std::string& cipherPart) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(Cryptography::FromBase64(cipherPart, bytes));
    // Two whole 16-byte blocks are needed, because for a single block the preceding one is the
    // vector, which travels in another part.
    EXPECT_GE(bytes.size(), 32u);
    // The last byte of the next-to-last block: with 48 bytes this is index 31, which acts on plain
    // byte 47. Padding 5 turns into 21 and padding 16 into 0, both outside 1..16.
    bytes[bytes.size() - 17] ^= 0x10;
    return Cryptography::ToBase64(bytes);
}

// One key pair for the whole suite: making a 2048-bit key takes a moment.
class CypherUtilTest : public ::testing::Test {
protected:
    // RSAUtils holds one current key for the whole process. The XML copy with the private half is
    // what lets each test start from the same pair.
    static void SetUpTestSuite() {
        ASSERT_TRUE(RSAUtils::GenerateKey());
        privateXml = RSAUtils::ExportKeyToXml(true);
    }
    // Some tests leave another key in RSAUtils, WrongKeyOpensNothing for one, so the suite's key
    // is put back before each test.
    void SetUp() override { ASSERT_TRUE(RSAUtils::ImportKeyFromString(privateXml)); }

    // Static because googletest makes a new fixture object for each test, while the pair is made
    // once.
    static std::string privateXml;
};
std::string CypherUtilTest::privateXml;

// Holds UTF-8 characters of two, three and four bytes, so a round trip that loses or recodes bytes
// shows up. It names no server address, which the tool's warning further down depends on.
const std::string Json =
    R"({"AdNetWorkConfigs":{"ActivedNetwork":"Zelvo"},"NewUpdateAppUri":"https://x.test/ünïcødé ✓ 🍎"})";

// The parts stand in the order cipher text, RSA-sealed key, RSA-sealed vector.
TEST_F(CypherUtilTest, EnvelopeOpensToTheSameTextAndHasTheFixedShape) {
    const std::string envelope = CypherUtil::Encrypt(Json);
    const auto parts = Split(envelope);
    ASSERT_EQ(parts.size(), 3u);
    for (const auto& p : parts) {
        EXPECT_TRUE(IsBase64Text(p)) << p;
        EXPECT_EQ(p.size() % 4, 0u);
    }
    // A 2048-bit RSA result is 256 bytes. Base64 turns each started group of 3 bytes into 4
    // characters: 86 groups, 344 characters.
    EXPECT_EQ(parts[1].size(), 344u);
    EXPECT_EQ(parts[2].size(), 344u);
    EXPECT_EQ(CypherUtil::Decrypt(envelope), Json);
    // A fresh key and vector every time.
    EXPECT_NE(CypherUtil::Encrypt(Json), envelope);
}

TEST_F(CypherUtilTest, EmptyTextBuildsNoEnvelope) {
    EXPECT_EQ(CypherUtil::Encrypt(""), "");
    // Both start with one byte, so the checks below prove that AesEncrypt emptied them and did not
    // just leave them alone.
    std::vector<unsigned char> key{1}, iv{1};
    EXPECT_EQ(CypherUtil::AesEncrypt("", key, iv), "");
    EXPECT_TRUE(key.empty());
    EXPECT_TRUE(iv.empty());
}

TEST_F(CypherUtilTest, ShapesThatAreNotThreePartsOpenToNothing) {
    const auto parts = Split(CypherUtil::Encrypt(Json));
    EXPECT_EQ(CypherUtil::Decrypt(""), "");
    EXPECT_EQ(CypherUtil::Decrypt(parts[0]), "");
    EXPECT_EQ(CypherUtil::Decrypt(parts[0] + "-" + parts[1]), "");
    // Too few parts open to nothing, but a fourth part is ignored and the first three still open.
    EXPECT_EQ(CypherUtil::Decrypt(Join({parts[0], parts[1], parts[2], "AAAA"})), Json);
}

// Whatever part is damaged, the caller gets an empty text and the log gets the same single line,
// so neither tells which step failed.
TEST_F(CypherUtilTest, EveryDamagedPartFailsTheSameWay) {
    const auto parts = Split(CypherUtil::Encrypt(Json));
    struct Case {
        const char* what;
        std::vector<std::string> parts;
    };
    // The swapped case has two parts that each open under RSA, but the key then has 16 bytes and
    // the vector 32, the wrong way round.
    const std::vector<Case> cases = {
        {"padding", {SpoilPadding(parts[0]), parts[1], parts[2]}},
        {"key part", {parts[0], Flip(parts[1], 10), parts[2]}},
        {"vector part", {parts[0], parts[1], Flip(parts[2], 10)}},
        {"key part not Base64", {parts[0], "%%%%", parts[2]}},
        {"cipher part not Base64", {"@@@@", parts[1], parts[2]}},
        {"key and vector swapped", {parts[0], parts[2], parts[1]}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, since the count of exactly one line has to cover a single
        // Decrypt.
        Engine::LogCapture log;
        EXPECT_EQ(CypherUtil::Decrypt(Join(c.parts)), "") << c.what;
        // ASSERT, because the next checks read lines()[0].
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.lines()[0].text, "AesDecrypt Fail: the text does not open") << c.what;
        EXPECT_EQ(log.lines()[0].type, Engine::LogType::Info);
    }
    // A change in the first block garbles the text but may pass the padding check.
    EXPECT_NE(CypherUtil::Decrypt(Join({Flip(parts[0], 3), parts[1], parts[2]})), Json);
}

TEST_F(CypherUtilTest, AesStepsOpenWithTheirOwnKey) {
    // AesEncrypt fills both: 32 bytes for AES-256 and 16 for the vector, the AES block size.
    std::vector<unsigned char> key, iv;
    const std::string c = CypherUtil::AesEncrypt("hello", key, iv);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(iv.size(), 16u);
    EXPECT_EQ(CypherUtil::AesDecrypt(c, key, iv), "hello");
    // The overload for Base64 text matches the envelope, where RSA seals the Base64 form of the
    // key and vector and not the raw bytes.
    EXPECT_EQ(CypherUtil::AesDecrypt(c, Cryptography::ToBase64(key), Cryptography::ToBase64(iv)), "hello");
    EXPECT_EQ(CypherUtil::AesDecrypt(c, std::vector<unsigned char>(), iv), "");
    Engine::LogCapture log;
    EXPECT_EQ(CypherUtil::AesDecrypt(c, std::vector<unsigned char>(16, 1), iv), ""); // wrong key length
    EXPECT_EQ(CypherUtil::AesDecrypt(c, "not base64!", Cryptography::ToBase64(iv)), "");
    EXPECT_TRUE(log.Contains("AesDecrypt Fail:"));
}

TEST_F(CypherUtilTest, ByteOrderMarkIsDropped) {
    std::vector<unsigned char> key, iv;
    // The mark is the three bytes EF BB BF, so 5 bytes go in and 2 come out. The last hex escape
    // ends at '{', which is no hex digit.
    const std::string c = CypherUtil::AesEncrypt("\xEF\xBB\xBF{}", key, iv);
    EXPECT_EQ(CypherUtil::AesDecrypt(c, key, iv), "{}");
}

TEST_F(CypherUtilTest, KeyXmlHasTheEightParametersAndReadsBack) {
    // Searching with both brackets keeps <P> from being satisfied by <DP>, and <D> by <DP> or
    // <DQ>.
    for (const char* element : {"Modulus", "Exponent", "P", "Q", "DP", "DQ", "InverseQ", "D"})
        EXPECT_NE(privateXml.find(std::string("<") + element + ">"), std::string::npos) << element;
    // rfind with position 0 can match only at the very start, so this is a "begins with" check.
    EXPECT_EQ(privateXml.rfind("<RSAParameters>", 0), 0u);
    // Sealed before the reformatted key is read, so opening it afterwards proves that the same key
    // came back.
    const std::string envelope = CypherUtil::Encrypt(Json);
    // Indented, with line breaks inside the values, as hand-edited key files are.
    std::string pretty;
    // Closing tags get the break too, so each value also ends in white space that the reader has
    // to skip.
    for (char c : privateXml) pretty += c == '<' ? std::string("\n  <") : std::string(1, c);
    // "<D>" takes 3 of the 23 characters, so the break lands 20 characters into the value.
    const size_t d = pretty.find("<D>") + 23;
    pretty.insert(d, "\n    ");
    ASSERT_TRUE(RSAUtils::ImportKeyFromString(pretty));
    EXPECT_EQ(CypherUtil::Decrypt(envelope), Json);
}

TEST_F(CypherUtilTest, UnreadableKeyTextKeepsThePreviousKey) {
    const std::string envelope = CypherUtil::Encrypt(Json);
    // Making the second pair replaces the current key, which is why privateXml is imported again
    // before the loop.
    const std::string otherKey = [] {
        RSAUtils::GenerateKey();
        return RSAUtils::ExportKeyToXml(true);
    }();
    ASSERT_TRUE(RSAUtils::ImportKeyFromString(privateXml));
    // Parts of two different keys do not make a key; without the factors only the private
    // exponent's own fit to the public part can tell.
    const std::string mixed = ReplaceElement(privateXml, "P", Element(otherKey, "P"));
    const std::string wrongD = "<RSAParameters>" + Element(privateXml, "Modulus") + Element(privateXml, "Exponent") +
                               Element(otherKey, "D") + "</RSAParameters>";
    // Opening the envelope after each refusal shows that a failed import changes nothing, even
    // when part of the text was readable.
    for (const std::string& bad :
         {std::string(""), std::string("<RSAParameters/>"), std::string("<Other><Modulus>AQAB</Modulus></Other>"),
          std::string("not xml at all"), mixed, wrongD, ReplaceElement(privateXml, "Modulus", "")}) {
        EXPECT_FALSE(RSAUtils::ImportKeyFromString(bad)) << bad.substr(0, 60);
        EXPECT_EQ(CypherUtil::Decrypt(envelope), Json);
    }
}

TEST_F(CypherUtilTest, WrongKeyOpensNothing) {
    const std::string envelope = CypherUtil::Encrypt(Json);
    // Replaces the current pair after sealing, so the envelope's RSA parts belong to a key that is
    // gone.
    ASSERT_TRUE(RSAUtils::GenerateKey());
    EXPECT_EQ(CypherUtil::Decrypt(envelope), "");
}

// ---- against the tool and a third party ----

class EnvelopeInteropTest : public ::testing::Test {
protected:
    // Each test gets its own folder and a pair made by the tool. The game imports the private XML
    // and the tool is given the public PEM, so both sides work with one key. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(tmp.Path().empty());
        const auto r =
            RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " keygen " + RemoteTests::Quote(tmp.File("keys")));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        privateXml = Support::ReadWholeFile(tmp.File("keys/private-key.xml"));
        publicPem = tmp.File("keys/public-key.pem");
        ASSERT_TRUE(RSAUtils::ImportKeyFromString(privateXml));
    }

    Support::TempFolder tmp;
    // The text of the private key file, whereas publicPem is only a path.
    std::string privateXml;
    std::string publicPem;
};

TEST_F(EnvelopeInteropTest, KeygenWritesAPairThatBelongsTogether) {
    EXPECT_NE(Support::ReadWholeFile(publicPem).find("BEGIN PUBLIC KEY"), std::string::npos);
    EXPECT_TRUE(RSAUtils::HasPrivateKey());
    // The public key file describes the same key as the XML one.
    const std::string fromXml = RSAUtils::ExportPublicKeyPem();
    EXPECT_EQ(fromXml, Support::ReadWholeFile(publicPem));
    // A second keygen into the same folder never overwrites the key pair.
    const auto again =
        RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " keygen " + RemoteTests::Quote(tmp.File("keys")));
    EXPECT_NE(again.exitCode, 0);
    EXPECT_EQ(Support::ReadWholeFile(tmp.File("keys/private-key.xml")), privateXml);
}

TEST_F(EnvelopeInteropTest, ToolSealsWhatTheGameOpensAndOpensWhatTheGameSeals) {
    const auto sealed =
        RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " seal --key " + RemoteTests::Quote(publicPem), Json);
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    // The first character is read next, so an empty output has to end the test here.
    ASSERT_FALSE(sealed.out.empty());
    EXPECT_NE(sealed.out[0], '$');
    // Sealed all the same, but the operator hears that the game would not take it (no addresses).
    EXPECT_NE(sealed.err.find("warning: the game will refuse this configuration (no server address)"),
              std::string::npos)
        << sealed.err;
    // The envelope is the first line of the output. With no line break find gives npos and the
    // whole output is taken.
    EXPECT_EQ(CypherUtil::Decrypt(sealed.out.substr(0, sealed.out.find('\n'))), Json);

    const auto marked =
        RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " seal --mark --key " + RemoteTests::Quote(publicPem), Json);
    ASSERT_EQ(marked.exitCode, 0) << marked.err;
    ASSERT_EQ(marked.out[0], '$');

    const std::string keyFile = tmp.File("keys/private-key.xml");
    // The marked output is passed on with its '$', so "open" has to take both the bare and the
    // marked form.
    for (const std::string& envelope : {CypherUtil::Encrypt(Json), marked.out}) {
        const auto opened =
            RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " open --key " + RemoteTests::Quote(keyFile), envelope);
        EXPECT_EQ(opened.exitCode, 0) << opened.err;
        // An exact match: the tool may not add a line break to the opened text.
        EXPECT_EQ(opened.out, Json);
    }
}

TEST_F(EnvelopeInteropTest, ToolRefusesWhatDoesNotOpenWithOneLine) {
    auto parts = Split(CypherUtil::Encrypt(Json));
    parts[1] = Flip(parts[1], 5);
    const auto r = RemoteTests::Run(
        tmp, RemoteTests::VelkConfig() + " open --key " + RemoteTests::Quote(tmp.File("keys/private-key.xml")),
        Join(parts));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // One line break in the error output means one line of message, and the empty standard output
    // means that no partial text was written.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    const auto notJson =
        RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " seal --key " + RemoteTests::Quote(publicPem), "{broken");
    EXPECT_NE(notJson.exitCode, 0);
    EXPECT_EQ(notJson.out, "");
}

TEST_F(EnvelopeInteropTest, ToolArgumentsThatDoNotFitEndWithAMessage) {
    using RemoteTests::Quote;
    struct Case {
        std::string args;
        int exitCode;
    };
    // Code 2 goes with a missing or unknown command and with a command lacking its required option
    // or argument. Code 1 goes with options that are present but unusable, such as port 70000,
    // above the highest port 65535.
    for (const Case& c :
         {Case{"", 2},
          Case{"frobnicate", 2},
          Case{"seal", 2},
          Case{"seal --key", 1},
          Case{"seal --key " + Quote(tmp.File("missing.pem")), 1},
          Case{"seal --key " + Quote(tmp.File("keys/private-key.xml")), 1},
          Case{"open --key " + Quote(publicPem), 1},
          Case{"seal --key " + Quote(publicPem) + " --color", 1},
          Case{"serve", 2},
          Case{"serve --envelope " + Quote(tmp.File("missing.txt")), 1},
          Case{"serve --envelope " + Quote(publicPem) + " --port 70000", 1},
          Case{"serve --envelope " + Quote(publicPem) + " --port many", 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin example.org", 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin " + Quote("https://a.org\r\nX: 1"), 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin https://a.org/path", 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin http://", 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin " + Quote("http://[::1"), 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin http://a.org:", 1},
          Case{"serve --envelope " + Quote(publicPem) + " --allow-origin http://a.org:123456", 1},
          Case{"keygen", 2}}) {
        // The input is valid JSON, so a refused "seal" cannot be blamed on the text.
        const auto r = RemoteTests::Run(tmp, RemoteTests::VelkConfig() + " " + c.args, "{}");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
    }
}

// openssl builds an envelope by hand: AES-256-CBC of the JSON, PKCS#1 v1.5 of the Base64 key and vector.
TEST_F(EnvelopeInteropTest, OpensslBuildsEnvelopesTheGameOpens) {
    using RemoteTests::Quote;
    Support::WriteWholeFile(tmp.File("config.json"), Json);
    // 64 hex digits make the 32 key bytes and 32 digits the 16 vector bytes, in the form that -K
    // and -iv take.
    const std::string keyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    const std::string ivHex = "f0e0d0c0b0a090807060504030201000";
    // -A keeps the Base64 on one line; FromBase64 refuses line breaks inside a part.
    const auto c = RemoteTests::Run(tmp, "openssl enc -aes-256-cbc -K " + keyHex + " -iv " + ivHex +
                                             " -base64 -A -in " + Quote(tmp.File("config.json")));
    ASSERT_EQ(c.exitCode, 0) << c.err;
    // Turns hex into bytes two digits at a time ("1f" gives 31), writes them as Base64 text and
    // seals that text. The key's 44 characters fit well within the 245 bytes that PKCS#1 v1.5
    // allows for a 256-byte modulus.
    auto rsa = [&](const std::string& bytesHex, const std::string& name) {
        std::vector<unsigned char> bytes;
        for (size_t i = 0; i < bytesHex.size(); i += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoi(bytesHex.substr(i, 2), nullptr, 16)));
        Support::WriteWholeFile(tmp.File(name), Cryptography::ToBase64(bytes));
        const auto r = RemoteTests::Run(tmp, "openssl pkeyutl -encrypt -pubin -inkey " + Quote(publicPem) +
                                                 " -pkeyopt rsa_padding_mode:pkcs1 -in " + Quote(tmp.File(name)) +
                                                 " | openssl base64 -A");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string envelope = c.out + "-" + rsa(keyHex, "key.txt") + "-" + rsa(ivHex, "iv.txt");
    EXPECT_EQ(CypherUtil::Decrypt(envelope), Json);
}

TEST_F(EnvelopeInteropTest, OpensslOpensEnvelopesTheGameBuilds) {
    using RemoteTests::Quote;
    const auto parts = Split(CypherUtil::Encrypt(Json));
    ASSERT_EQ(parts.size(), 3u);
    Support::WriteWholeFile(tmp.File("private.pem"), RSAUtils::ExportPrivateKeyPem());
    // The way back: Base64 to RSA block, RSA block to Base64 text, that text to bytes, and bytes
    // to the hex that openssl wants.
    auto rsaOpen = [&](const std::string& part, const std::string& name) {
        Support::WriteWholeFile(tmp.File(name), part);
        const auto r = RemoteTests::Run(tmp, "openssl base64 -d -A -in " + Quote(tmp.File(name)) +
                                                 " | openssl pkeyutl -decrypt -inkey " +
                                                 Quote(tmp.File("private.pem")) + " -pkeyopt rsa_padding_mode:pkcs1");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(Cryptography::FromBase64(r.out, bytes)) << r.out;
        std::string hex;
        char buf[3];
        for (unsigned char b : bytes) {
            // Two digits and the closing zero fill buf. The leading zero matters: 5 must give
            // "05", or the later digits would shift.
            std::snprintf(buf, sizeof buf, "%02x", b);
            hex += buf;
        }
        return hex;
    };
    const std::string keyHex = rsaOpen(parts[1], "k.b64");
    const std::string ivHex = rsaOpen(parts[2], "v.b64");
    EXPECT_EQ(keyHex.size(), 64u);
    EXPECT_EQ(ivHex.size(), 32u);
    Support::WriteWholeFile(tmp.File("c.b64"), parts[0]);
    const auto plain = RemoteTests::Run(tmp, "openssl enc -d -aes-256-cbc -K " + keyHex + " -iv " + ivHex +
                                                 " -base64 -A -in " + Quote(tmp.File("c.b64")));
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out, Json);
}

TEST(Base64Test, StrictStandardForm) {
    std::vector<unsigned char> out;
    struct Case {
        const char* text;
        bool ok;
        size_t size;
    };
    // out is shared by all cases, so a refusal must also empty it: "QQ=" comes right after "QUJD",
    // which left 3 bytes. Refused are short or excess padding, '-', white space and text after the
    // padding.
    for (const Case& c : {Case{"", true, 0}, Case{"QQ==", true, 1}, Case{"QUI=", true, 2}, Case{"QUJD", true, 3},
                          Case{"QQ=", false, 0}, Case{"Q===", false, 0}, Case{"QU-D", false, 0}, Case{"QU D", false, 0},
                          Case{"QQ==QUJD", false, 0}, Case{"QUJD\n", false, 0}}) {
        EXPECT_EQ(Cryptography::FromBase64(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out.size(), c.size) << c.text;
    }
    // The bits 11111111 11111110 split into 63, 63 and 56, giving '/', '/' and '4', plus one '='
    // for the missing third byte.
    EXPECT_EQ(Cryptography::ToBase64(std::string("\xff\xfe")), "//4=");
}

} // namespace
