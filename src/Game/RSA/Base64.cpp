/*
 * Wraps OpenSSL's block coder for Base64. The encoders all end in the pointer version, while
 * FromBase64 checks the text itself before decoding, because EVP_DecodeBlock is laxer about white
 * space.
 */
#include "Game/RSA/Base64.h"

#include <openssl/evp.h>

namespace Cryptography {

std::string ToBase64(const unsigned char* data, std::size_t size) {
    if (size == 0) return {};
    // EVP_EncodeBlock writes a terminating NUL after the 4*ceil(n/3) characters.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    // The return value leaves out the terminating NUL, so the resize below cuts it off: 5 bytes
    // give 8 characters.
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::string ToBase64(const std::vector<unsigned char>& data) { return ToBase64(data.data(), data.size()); }

std::string ToBase64(const std::string& data) {
    return ToBase64(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

namespace {
bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

bool FromBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    if (text.empty()) return true;
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    // At most two "=" are counted, so a third one, as in "A===", falls into the loop below and is
    // refused there.
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) return false;
    out.resize(text.size() / 4 * 3);
    // EVP_DecodeBlock counts the padding into its result; it is taken off again below.
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) < padding) {
        out.clear();
        return false;
    }
    // Eight characters with one "=" decode to 6 bytes, of which 5 are real.
    out.resize(static_cast<std::size_t>(n) - padding);
    return true;
}

} // namespace Cryptography
