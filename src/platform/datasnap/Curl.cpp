/*
 * Passes libcurl calls on through a function table from a module that is loaded on first use. The
 * wrappers get the table from calls(), which, like unavailable(), reads the one result kept by
 * loaded(). Without a table they return null, an error code or a fixed text, or do nothing.
 */
#include "Curl.h"

#include "Modules.h"

namespace ksb::curl {

namespace {

struct Loaded {
    const Calls *calls = nullptr;
    QString error;
};

const Loaded &loaded()
{
    // Threads that arrive together wait for this one initialisation, so global_init runs once. A
    // failure is kept too and not tried again.
    static const Loaded once = [] {
        Loaded l;
        const Calls *calls = rtl::moduleCalls<Calls, decltype(&ksb_curl_calls)>("libksb_curl.so", "ksb_curl_calls", &l.error);
        if (!calls)
            return l;
        // The table is published only after global_init succeeds. The error text comes straight
        // from the local table, since the easy_strerror wrapper would enter loaded() again during
        // its own initialisation.
        if (const CURLcode rc = calls->global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
            l.error = QStringLiteral("De netwerkbibliotheek kan niet starten: %1").arg(QString::fromUtf8(calls->easy_strerror(rc)));
        else
            l.calls = calls;
        return l;
    }();
    return once;
}

} // namespace

const Calls *calls()
{
    return loaded().calls;
}

QString unavailable()
{
    return loaded().error;
}

CURL *easy_init()
{
    const Calls *c = calls();
    return c ? c->easy_init() : nullptr;
}

CURLcode easy_perform(CURL *curl)
{
    const Calls *c = curl ? calls() : nullptr;
    return c ? c->easy_perform(curl) : CURLE_FAILED_INIT;
}

void easy_cleanup(CURL *curl)
{
    if (const Calls *c = curl ? calls() : nullptr)
        c->easy_cleanup(curl);
}

const char *easy_strerror(CURLcode code)
{
    const Calls *c = calls();
    return c ? c->easy_strerror(code) : "the network module could not be loaded";
}

curl_slist *slist_append(curl_slist *list, const char *text)
{
    const Calls *c = calls();
    return c ? c->slist_append(list, text) : nullptr;
}

void slist_free_all(curl_slist *list)
{
    if (const Calls *c = list ? calls() : nullptr)
        c->slist_free_all(list);
}

} // namespace ksb::curl
