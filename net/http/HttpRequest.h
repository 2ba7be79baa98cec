#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Net
{

/// One part of a multipart form: a field when `fileName` is empty, else a file.
struct HttpFormPart
{
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

/// What to send. Built by the helpers; the worker only executes it.
struct HttpRequestSpec
{
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hasBody = false;
    std::vector<HttpFormPart> formParts;  ///< sent as multipart when not empty
    long timeoutMs = 150000;
    /// Time allowed for the connection (TLS included); 0 leaves it to the whole-request time-out.
    long connectTimeoutMs = 0;
};

/// A finished request as its completion sees it.
struct HttpRequest
{
    std::string url;
    long responseCode = 0;   ///< HTTP status; 0 when no answer arrived
    std::string statusText;  ///< reason phrase of the status line (may be empty, e.g. over HTTP/2)
    std::string body;        ///< the answer's body bytes
    std::string error;       ///< transport failure; empty when an answer arrived

    bool IsNetworkError() const { return !error.empty(); }
    bool IsOk() const { return error.empty() && responseCode == 200; }
};

}  // namespace Ostrel::Net
