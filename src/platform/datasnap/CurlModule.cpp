// The program module libksb_curl.so: hands libcurl's functions to the program
// (ksb::curl, Curl.h), so that libcurl is loaded with the first transfer.

#include "Curl.h"

extern "C" __attribute__((visibility("default"))) const ksb::curl::Calls *ksb_curl_calls()
{
    static const ksb::curl::Calls calls{
        sizeof(ksb::curl::Calls), &curl_global_init, &curl_easy_init,   &curl_easy_setopt,
        &curl_easy_perform,       &curl_easy_getinfo, &curl_easy_cleanup, &curl_easy_strerror,
        &curl_slist_append,       &curl_slist_free_all,
    };
    return &calls;
}
