#include "tests/Tessel/Platform/Transport/Exchanges.h"

#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdlib>
#include <fstream>

namespace Tessel::Test {

namespace {

using namespace std::string_literals;

/// Takes any number of requests for "/" with these methods.
Script takingAll(const std::vector<std::string>& methods)
{
    std::string script = "@ unordered\n";
    for (const auto& method : methods)
        script += "== it\n> " + method + " /\n@ repeat\n< HTTP/1.1 200 OK\n";
    return Script::parse(script);
}

/// Sends one request after the other over one connection and gives what each was on the wire.
class OnTheWire : public testing::Test {
protected:
    std::string of(const URLRequest& request)
    {
        const auto result = exchange(manager, request);
        EXPECT_FALSE(result.error) << result.error->localizedDescription;
        return server.rawRequests().back();
    }
    URLRequest make(const std::string& method, const std::string& body = {}) const
    {
        return makeRequest(method, server.url("/"), body);
    }

    ScriptedServer server {takingAll({"PUT", "POST", "MOVE", "HEAD", "GET"})};
    MCurlNetworkManager manager;
};

bool holds(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(OnTheWire, LengthIsThatOfTheBody)
{
    auto wrong = make("PUT", "h\xC3\xA9");
    wrong.headers.set("content-length", "2");
    wrong.headers.set("Transfer-Encoding", "chunked");
    const auto mended = of(wrong);
    EXPECT_TRUE(holds(mended, "\r\nContent-Length: 3\r\n"));
    EXPECT_TRUE(mended.ends_with("\r\n\r\nh\xC3\xA9"));
    EXPECT_FALSE(holds(mended, "content-length"));
    EXPECT_FALSE(holds(mended, "Transfer-Encoding"));

    EXPECT_TRUE(holds(of(make("PUT")), "\r\nContent-Length: 0\r\n"));
    EXPECT_TRUE(holds(of(make("POST")), "\r\nContent-Length: 0\r\n"));
    for (const auto* method : {"MOVE", "HEAD", "GET"}) {
        EXPECT_FALSE(holds(of(make(method)), "Content-Length")) << method;
    }
    EXPECT_TRUE(holds(of(make("MOVE", "now with a body")), "\r\nContent-Length: 15\r\n"));
    EXPECT_EQ(server.connectionCount(), 1u);
}

TEST_F(OnTheWire, LargeBodyGoesAtOnceAndUnchanged)
{
    std::string body;
    while (body.size() < 10'000'000)
        body += "line " + std::to_string(body.size()) + "\r\n";
    const auto raw = of(make("PUT", body));
    // libcurl would wait for an answer to it before the body.
    EXPECT_FALSE(holds(raw.substr(0, 1000), "Expect"));
    EXPECT_TRUE(std::string_view(raw).substr(raw.find("\r\n\r\n") + 4) == body);
}

TEST_F(OnTheWire, FieldsAreThoseOfTheTask)
{
    auto request = make("PUT", "text");
    request.headers.set("X-Empty", "");
    request.headers.set("X-Mixed-CASE", "a; b=\"c\"");
    request.headers.set("Depth", "1");
    request.headers.set("Host", "elsewhere.example");
    exchange(manager,
        MTask {.request = request,
            .authorization = "Basic dTpw",
            .headerParams = {{"Depth", "0"}, {"X-Param", "p"}},
            .completionHandler = {}});
    const auto raw = server.rawRequests().back();
    for (const auto* field : {"X-Empty:", "X-Mixed-CASE: a; b=\"c\"", "Depth: 0", "X-Param: p",
             "Authorization: Basic dTpw"}) {
        EXPECT_TRUE(holds(raw, "\r\n" + std::string(field) + "\r\n")) << field;
    }
    EXPECT_FALSE(holds(raw, "elsewhere"));
    EXPECT_FALSE(holds(raw, "form-urlencoded"));
    EXPECT_FALSE(holds(of(make("GET")), "Authorization")) << "a field of the exchange before";
}

TEST_F(OnTheWire, NothingBreaksOutOfItsLine)
{
    std::vector<URLRequest> refused;
    for (const auto& value : {"a\r\nX-Injected: 1"s, "a\nX-Injected: 1"s, "a\rb"s, "a\0b"s})
        refused.emplace_back(make("GET")).headers.set("X", value);
    for (const auto* name : {"", "X: 1\r\nY", "X Y", "X:", "\xC3\xA9"})
        refused.emplace_back(make("GET")).headers.set(name, "v");
    for (const auto* method : {"", "GET / HTTP/1.1\r\nX: 1\r\n\r\nGET", "A B"})
        refused.push_back(make(method));
    for (const auto& request : refused)
        EXPECT_EQ(exchange(manager, request).errorCode(), MNetworkErrorCode::invalidRequest);
    EXPECT_TRUE(server.rawRequests().empty());
}

TEST(Request, PathIsSentAsItIsWritten)
{
    ScriptedServer server(Script::parse(
        "== spaces and others are encoded, what is encoded stays, dots stay\n"
        "> GET /a%20b/%2F/../%C3%A9/./x+y%25zz?q=%41&k=a%20b%26c&n=\n< HTTP/1.1 200 OK\n"
        "== default\n> GET /\n< HTTP/1.1 200 OK\n"));
    MCurlNetworkManager manager;
    const auto result = exchange(manager,
        MTask {.request = URLRequest(server.url("/a b/%2F/../\xC3\xA9/./x+y%zz?q=%41#part")),
            .params = {{"k", "a b&c"}, {"n", ""}},
            .completionHandler = {}});
    EXPECT_EQ(result.status(), 200);
    EXPECT_EQ(get(manager, server.url("")).status(), 200);
}

TEST(Request, ThatCannotBeSentIsAnError)
{
    MCurlNetworkManager manager;
    for (const auto* url :
        {"ftp://127.0.0.1/", "file:///etc/passwd", "/path", "127.0.0.1:80/x", "http://",
            "http:///127.0.0.1/x", "HTTPS:///x", "http://:80/x", "http://user@/x", "http://?q"}) {
        EXPECT_EQ(get(manager, url).errorCode(), MNetworkErrorCode::invalidRequest) << url;
    }
    for (const auto* url : {"http://127.0.0.1:1/", "http://user:hunter2@no-such-host.invalid/"}) {
        const auto result = get(manager, url);
        EXPECT_EQ(result.errorCode(), MNetworkErrorCode::cannotConnect) << url;
        EXPECT_EQ(result.error->localizedDescription.find("hunter2"), std::string::npos);
    }
}

/// On a connection that the server keeps and then ends, having read the request.
TEST(Request, IsSentAgainOnlyWhenItReads)
{
    const std::string kept = "== kept\n> GET /\n< HTTP/1.1 200 OK\n== read, not answered\n> ";
    const std::string answered = "== again\n> ";
    for (const std::string method : {"GET", "HEAD", "OPTIONS", "PROPFIND", "REPORT"}) {
        ScriptedServer server(Script::parse(
            kept + method + " /\n@ close\n" + answered + method + " /\n< HTTP/1.1 200 OK\n"));
        MCurlNetworkManager manager;
        get(manager, server.url("/"));
        EXPECT_EQ(exchange(manager, makeRequest(method, server.url("/"))).status(), 200) << method;
    }
    for (const std::string method : {"PUT", "POST", "MOVE", "COPY", "DELETE", "MKCALENDAR", "MKCOL",
             "PROPPATCH", "LOCK", "ACL", "PATCH", "get"}) {
        for (const auto* end : {"@ close\n", "@ reset\n"}) {
            ScriptedServer server(Script::parse(kept + method + " /\n" + end));
            MCurlNetworkManager manager;
            get(manager, server.url("/"));
            const Done done;
            manager.send({.request = makeRequest(method, server.url("/"), "body"),
                .completionHandler = done});
            EXPECT_EQ(outcome(done).errorCode(), MNetworkErrorCode::connectionLost) << method;
            get(manager, "http://127.0.0.1:1/");
            EXPECT_EQ(done.count(), 1u);
            EXPECT_EQ(server.rawRequests().size(), 2u) << method;
        }
    }
}

/// Neither the user information of a URL nor a file in the home directory is a credential.
TEST(Request, CarriesNoCredentialButItsOwn)
{
    ScriptedServer server(
        Script::parse("== it\n> GET /\n> !Authorization\n@ repeat\n< HTTP/1.1 200 OK\n"));
    const TemporaryDirectory home;
    std::ofstream(home.path() / ".netrc") << "default login alice password secret\n";
    const auto* const former = std::getenv("HOME");
    const std::string kept = former ? former : "/";
    setenv("HOME", home.path().c_str(), 1);
    MCurlNetworkManager manager;
    for (const auto* host : {"127.0.0.1", "alice:secret@127.0.0.1", "alice@127.0.0.1"})
        EXPECT_EQ(get(manager, server.url("/", host)).status(), 200);
    setenv("HOME", kept.c_str(), 1);
}

TEST(Request, GoesThroughNoProxyButThatOfTheConfiguration)
{
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    ScriptedServer server(Script::parse("== direct\n> GET /\n< HTTP/1.1 200 OK\n"));
    MCurlNetworkManager manager;
    EXPECT_EQ(get(manager, server.url("/")).status(), 200);

    setenv("NO_PROXY", "*", 1);
    ScriptedServer proxy(Script::parse("== by proxy\n> GET /x\n< HTTP/1.1 200 OK\n"));
    manager.setConfiguration({.proxy = proxy.url("")});
    EXPECT_EQ(manager.configuration().proxy, proxy.url(""));
    exchange(manager, URLRequest("http://far.invalid/x"));
    ASSERT_EQ(proxy.rawRequests().size(), 1u);
    EXPECT_TRUE(proxy.rawRequests()[0].starts_with("GET http://far.invalid/x HTTP/1.1\r\n"));
    for (const auto* name : {"http_proxy", "ALL_PROXY", "NO_PROXY"})
        unsetenv(name);
}

} // namespace

} // namespace Tessel::Test
