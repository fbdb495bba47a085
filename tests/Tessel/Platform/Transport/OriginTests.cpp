#include "Tessel/Platform/Foundation/Web/Origin.h"
#include "Tessel/Platform/Foundation/Web/URL.h"
#include "Tessel/Platform/Transport/RequestFields.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>

namespace Tessel::Test {

namespace {

std::string part(CURLU* url, CURLUPart which)
{
    char* text = nullptr;
    // Not as punycode, of which libcurl 7.88 leaks what it cannot make.
    if (curl_url_get(url, which, &text, CURLU_DEFAULT_PORT)) return "?";
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    std::string lowerCase;
    for (const char* c = text; *c; ++c)
        lowerCase += *c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : *c;
    return lowerCase;
}

/// Where libcurl connects to for a URL; empty when it refuses.
std::string connectedTo(const std::string& url)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0)) return {};
    return part(handle.get(), CURLUPART_SCHEME) + "://" + part(handle.get(), CURLUPART_HOST) + ":"
        + part(handle.get(), CURLUPART_PORT);
}

/// A URL as an href and a server URL may make it, and its origin; empty for none.
struct Case {
    const char* url;
    const char* origin;
};

constexpr Case cases[] {
    {"https://good.example", "https://good.example:443"},
    {"HTTPS://Good.EXAMPLE:443/x?y#z", "https://good.example:443"},
    {"https://good.example:0443/", "https://good.example:443"},
    {"https://good.example:/", "https://good.example:443"},
    {"https://good.example./", "https://good.example:443"},
    {"http://good.example/", "http://good.example:80"},
    {"https://good.example:80/", "https://good.example:80"},
    {"https://good.example:8443/", "https://good.example:8443"},
    {"https://user@good.example/", "https://good.example:443"},
    {"https://user:pass@good.example/", "https://good.example:443"},
    {"https://good.example@evil/", "https://evil:443"},
    {"https://good.example:443@evil/", "https://evil:443"},
    {"https://good.example:pass@evil", "https://evil:443"},
    {"https://good.example%2F@evil/", "https://evil:443"},
    {"https://good.example%40evil/", "https://good.example%40evil:443"},
    {"https://good.example?@evil/", "https://good.example:443"},
    {"https://good.example#@evil/", "https://good.example:443"},
    {"https://good.example/@evil/", "https://good.example:443"},
    {"https://good.example.evil/", "https://good.example.evil:443"},
    {"https://evil/good.example", "https://evil:443"},
    {"https://good\\@evil/", "https://evil:443"},
    {"https://good.example\\@evil/", "https://evil:443"},
    {"https://good.example\\.evil/", "https://good.example%5c.evil:443"},
    {"https://good.example\t.evil/", "https://good.example%09.evil:443"},
    {"https://good.example @evil/", "https://evil:443"},
    {"https://good.example@also@evil/", ""},
    {"https://evil@good.example@/", ""},
    {"https://@/", ""},
    {"https://:443/", ""},
    {"https:///evil/", ""},
    {"https:////evil/", ""},
    {"https:/evil/", ""},
    {"https:evil", ""},
    {"https:\\\\evil/", ""},
    {"//evil/", ""},
    {"@evil/", ""},
    {"/path", ""},
    {"ftp://good.example/", ""},
    {"httpsx://good.example/", ""},
    {" https://good.example/", ""},
    {"https://good.example:65536/", ""},
    {"https://good.example:0/", ""},
    {"https://good.example:443:443/", ""},
    {"https://good.example../", ""},
    {"https://good,evil/", ""},
    {"https://good.example;evil/", ""},
    {"https://b\xC3\xBC"
     "cher.example/",
        "https://b%c3%bccher.example:443"},
    {"https://g\xD0\xBE\xD0\xBE"
     "d.example/",
        "https://g%d0%be%d0%bed.example:443"},
    {"https://xn--bcher-kva.example/", "https://xn--bcher-kva.example:443"},
    {"https://good\xE3\x80\x82"
     "example/",
        "https://good%e3%80%82example:443"},
    {"https://%67ood.example/", "https://%67ood.example:443"},
    {"https://[::1]:5232/", "https://[::1]:5232"},
    {"https://[0:0:0:0:0:0:0:1]/", "https://[::1]:443"},
    {"https://[2001:DB8::1]/", "https://[2001:db8::1]:443"},
    {"https://[fe80::1%25eth0]/", "https://[fe80::1%25eth0]:443"},
    {"https://[::1]@evil/", "https://evil:443"},
    {"https://[::1]evil/", ""},
    {"https://[good.example]/", ""},
    {"https://127.0.0.1/", "https://127.0.0.1:443"},
    {"https://2130706433/", "https://2130706433:443"},
};

TEST(Origin, IsThatOfTheURL)
{
    for (const auto& [text, expected] : cases) {
        const auto url = encodedURL(text);
        const auto origin = url ? Origin::of(*url) : std::nullopt;
        EXPECT_EQ(origin ? origin->text() : "", expected) << text;
    }
    for (const auto* text : {"https://good\\@evil/", "https://good.example\t@evil/",
             "https://good.example\xE3\x80\x82", "https://good.example\n/"})
        EXPECT_FALSE(Origin::of(text)) << "not encoded: " << text;
}

/// Two URLs of one origin must lead libcurl to one place, or the credential of the one goes to the
/// other's host.
TEST(Origin, IsOneOnlyWhereLibcurlConnectsToOnePlace)
{
    for (const auto& [a, originOfA] : cases) {
        for (const auto& [b, originOfB] : cases) {
            if (!*originOfA || std::string_view(originOfA) != originOfB) continue;
            const auto placeOfA = connectedTo(*encodedURL(a));
            const auto placeOfB = connectedTo(*encodedURL(b));
            if (placeOfA.empty() || placeOfB.empty()) continue; // nothing is sent
            const auto withoutDot = [](std::string place) {
                if (const auto dot = place.find(".:"); dot != place.npos) place.erase(dot, 1);
                return place;
            };
            EXPECT_TRUE(curl_strequal(withoutDot(placeOfA).c_str(), withoutDot(placeOfB).c_str()))
                << a << " and " << b << ": " << placeOfA << " and " << placeOfB;
        }
    }
}

/// What libcurl connects to is the origin itself, in so far as its letters say it.
TEST(Origin, IsWhereLibcurlConnectsTo)
{
    for (const auto& [text, origin] : cases) {
        const std::string_view expected(origin);
        if (expected.empty() || expected.find('%') != expected.npos) continue;
        auto place = connectedTo(*encodedURL(text));
        if (const auto dot = place.find(".:"); dot != place.npos) place.erase(dot, 1);
        if (expected == "https://2130706433:443") place = expected; // a spelling of 127.0.0.1
        EXPECT_TRUE(curl_strequal(place.c_str(), origin)) << text << ": " << place;
    }
}

TEST(Origin, OfAServerIsHttpsUnlessItSaysHttp)
{
    for (const auto& [typed, expected] : {
             Case {"cal.example.com", "https://cal.example.com:443"},
             {"Cal.Example.com:8443/dav/", "https://cal.example.com:8443"},
             {"alice@cal.example.com", "https://cal.example.com:443"},
             {"https://alice:secret@cal.example.com/x", "https://cal.example.com:443"},
             {"http://cal.example.com", "http://cal.example.com:80"},
             {"localhost:5232", "https://localhost:5232"},
             {"[::1]:5232", "https://[::1]:5232"},
             {"b\xC3\xBC"
              "cher.example",
                 "https://b%c3%bccher.example:443"},
             {"", ""},
             {"/path", ""},
             {"//cal.example.com", ""},
             {"ftp://cal.example.com", ""},
             {"cal example", "https://cal%20example:443"},
             {"host:port", ""},
             {"::1", ""},
         }) {
        const auto origin = Origin::ofServer(typed);
        EXPECT_EQ(origin ? origin->text() : "", expected) << typed;
    }
}

} // namespace

} // namespace Tessel::Test
