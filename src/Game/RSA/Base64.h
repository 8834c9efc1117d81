#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks), the form every part
// of the configuration envelope and every key parameter is written in.
#include <string>
#include <vector>

namespace Cryptography {

std::string ToBase64(const unsigned char* data, std::size_t size);
std::string ToBase64(const std::vector<unsigned char>& data);
std::string ToBase64(const std::string& data);

// Strict decoding: the length is a multiple of 4, only the standard alphabet, at most two "="
// and only at the end. Anything else gives false and leaves out empty.
bool FromBase64(const std::string& text, std::vector<unsigned char>& out);

} // namespace Cryptography
