#pragma once
// One step's outcome of a web request: the response body, an error text, or nothing while the
// transfer runs. Compared by value.
#include <cstddef>
#include <functional>
#include <string>

namespace ZAdService {

enum class RequestMethods : int { Get = 0, Post = 1 };

struct ResultData {
    std::string Data; // empty while the request runs
    bool IsError = false;

    ResultData() : _hashCode(static_cast<int>(std::hash<std::string>{}(Data))) {}
    ResultData(std::string data, bool isError)
        : Data(std::move(data)), IsError(isError), _hashCode(static_cast<int>(std::hash<std::string>{}(Data))) {}

    int HashCode() const { return _hashCode; }
    bool operator==(const ResultData& o) const { return IsError == o.IsError && Data == o.Data; }
    bool operator!=(const ResultData& o) const { return !(*this == o); }

private:
    int _hashCode;
};

} // namespace ZAdService
