/*
 * Sends one HTTP request and blocks until it ends, through libcurl functions looked up at run
 * time. Perform takes the function table shared by all calls, sets up a fresh handle and starts
 * the transfer. During it libcurl calls OnData with body bytes and OnProgress to ask about
 * cancelling, and both reach the call's own state through a Transfer. Failures come back as text
 * in the response.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

namespace hotel {
namespace {

// libcurl is opened on the first request, not linked: its dozens of libraries cost every
// start of a program that never goes online (the simulator) several milliseconds.
struct Curl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  // Variadic, so the compiler converts nothing: each value must be passed in the exact type
  // libcurl reads, hence 1L and the curl_off_t cast.
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
  bool ok = false;
};

template <class F>
bool Resolve(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

const Curl& OpenCurl() {
  // Built once, even when several threads arrive together, so global initialisation precedes every
  // handle. A failure is kept too: later calls do not look for the library again.
  static const Curl curl = [] {
    Curl c;
    void* lib = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
      if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) return c;
    c.ok = Resolve(lib, "curl_global_init", c.globalInit) && Resolve(lib, "curl_easy_init", c.easyInit) &&
           Resolve(lib, "curl_easy_setopt", c.easySetopt) && Resolve(lib, "curl_easy_perform", c.easyPerform) &&
           Resolve(lib, "curl_easy_getinfo", c.easyGetinfo) && Resolve(lib, "curl_easy_strerror", c.easyStrerror) &&
           Resolve(lib, "curl_easy_cleanup", c.easyCleanup) && Resolve(lib, "curl_slist_append", c.slistAppend) &&
           Resolve(lib, "curl_slist_free_all", c.slistFreeAll);
    if (c.ok) c.globalInit(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return curl;
}

struct Transfer {
  std::string body;
  bool tooBig = false;
  const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Tested before appending, so the body stays within 4194304 bytes. Returning fewer bytes than
  // were offered makes libcurl abort.
  if (t->body.size() + n > HttpClient::kMaxAnswerBytes) {
    t->tooBig = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero result aborts the transfer. libcurl calls this only because CURLOPT_NOPROGRESS is
  // set to 0.
  return t->cancel && t->cancel->load() ? 1 : 0;
}
}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
  HttpResponse response;
  const Curl& lib = OpenCurl();
  if (!lib.ok) {
    response.error = "no HTTP library (libcurl) on this machine";
    return response;
  }
  CURL* curl = lib.easyInit();
  if (!curl) {
    response.error = "no HTTP handle";
    return response;
  }
  Transfer transfer;
  transfer.cancel = cancel;
  curl_slist* headers = nullptr;
  // libcurl copies each line, so the temporary string may go.
  for (const auto& [name, value] : request.headers) headers = lib.slistAppend(headers, (name + ": " + value).c_str());
  // libcurl would otherwise wait for a "100 Continue" on larger bodies.
  headers = lib.slistAppend(headers, "Expect:");
  lib.easySetopt(curl, CURLOPT_URL, request.url.c_str());
  lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
  // Keeps libcurl from using signals for time-outs, as they would affect the whole process.
  lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  lib.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (request.method == "POST") {
    lib.easySetopt(curl, CURLOPT_POST, 1L);
    // The body is not copied and must stay alive until the transfer ends. Its size is given
    // separately, so it may contain NUL bytes.
    lib.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else {
    // Every method other than "POST" is sent as GET, without the body.
    lib.easySetopt(curl, CURLOPT_HTTPGET, 1L);
  }
  const CURLcode rc = lib.easyPerform(curl);
  // This means an answer arrived, whatever its status: a 404 comes back with its body and no
  // error.
  if (rc == CURLE_OK) {
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
  } else {
    // A partly received body is dropped and the status stays 0.
    response.error = transfer.tooBig ? "the answer is too large" : lib.easyStrerror(rc);
  }
  // The handle only points at the list, so it is freed after the transfer.
  lib.slistFreeAll(headers);
  lib.easyCleanup(curl);
  return response;
}

}  // namespace hotel
