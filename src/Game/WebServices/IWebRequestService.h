#pragma once
#include "Game/WebServices/ResultRoutine.h"

#include <string>
#include <utility>
#include <vector>

namespace ZAdService {

using RequestHeaders = std::vector<std::pair<std::string, std::string>>; // sent in this order

class IWebRequestService {
public:
    virtual ~IWebRequestService() = default;
    // One request as a stepwise routine (see ResultRoutine). Only https:// addresses are sent;
    // an empty uri stands for an absent one.
    virtual ResultRoutine SendRequest(RequestMethods method, const std::string& uri, const RequestHeaders& headers,
                                      const std::string& postData) = 0;
};

} // namespace ZAdService
