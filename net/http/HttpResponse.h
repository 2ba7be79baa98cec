#pragma once

#include "net/http/HttpRequest.h"

#include <functional>
#include <memory>
#include <string>

namespace Ostrel::Net
{

/// The two outcomes of one request, and the finished request once it is known.
template <typename T>
struct HttpResponse
{
    std::function<void(const T&)> Success;
    std::function<void(const std::string&)> Failed;
    std::shared_ptr<const HttpRequest> request;  ///< set before a callback runs
};

}  // namespace Ostrel::Net
