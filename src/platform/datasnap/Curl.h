#pragma once

// The HTTP, SMTP and SOAP transfers' access to libcurl. libcurl (with its TLS, LDAP,
// SSH and name libraries) sits in the program module libksb_curl.so, loaded the first
// time a transfer starts, so the program does not load it at start. The functions keep
// libcurl's own names and arguments; this header uses libcurl's types and constants only.
//
// When the module cannot be loaded every function fails the way libcurl fails on a
// handle it did not make (no handle, CURLE_FAILED_INIT), and unavailable() says why.

#include <curl/curl.h>

#include <QString>

namespace ksb::curl {

// The libcurl functions the module hands out; one table, made by the module's factory.
struct Calls {
    // sizeof(Calls) as the module was built: a module of another build is not used.
    unsigned size;
    CURLcode (*global_init)(long flags);
    CURL *(*easy_init)();
    CURLcode (*easy_setopt)(CURL *curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL *curl);
    CURLcode (*easy_getinfo)(CURL *curl, CURLINFO info, ...);
    void (*easy_cleanup)(CURL *curl);
    const char *(*easy_strerror)(CURLcode code);
    curl_slist *(*slist_append)(curl_slist *list, const char *text);
    void (*slist_free_all)(curl_slist *list);
};

// The module's table, loaded on first use (and libcurl then set up once, for every
// thread); null when the module cannot be loaded.
const Calls *calls();
// Why the transfers cannot start: the module's load error (empty when it loaded).
QString unavailable();

CURL *easy_init();
CURLcode easy_perform(CURL *curl);
void easy_cleanup(CURL *curl);
const char *easy_strerror(CURLcode code);
curl_slist *slist_append(curl_slist *list, const char *text);
void slist_free_all(curl_slist *list);

template<typename T>
CURLcode easy_setopt(CURL *curl, CURLoption option, T value)
{
    const Calls *c = curl ? calls() : nullptr;
    return c ? c->easy_setopt(curl, option, value) : CURLE_FAILED_INIT;
}

template<typename T>
CURLcode easy_getinfo(CURL *curl, CURLINFO info, T *value)
{
    const Calls *c = curl ? calls() : nullptr;
    return c ? c->easy_getinfo(curl, info, value) : CURLE_FAILED_INIT;
}

} // namespace ksb::curl

// The module's factory.
extern "C" const ksb::curl::Calls *ksb_curl_calls();
