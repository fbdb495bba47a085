#include "tests/apps/tessel/ToolWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tessel;
using namespace Tessel::Test;
using Reply = FakeCalendarServer::Reply;

TEST(ToolAccounts, AsksOnceThoughItTriesTwoNames)
{
    ToolWorld world(false);
    world.environment["TESSEL_PASSWORD"] = "";
    world.server->setFault([](const URLRequest& request, const auto&) {
        const std::string alice = "Basic YWxpY2U6dG9wIHNlY3JldA==";
        return request.headers.value("Authorization") == alice
            ? std::nullopt
            : std::optional(Reply {.status = 401});
    });
    const auto run = world.runInTerminal(
        {"account", "add", "alice@example.com", "--insecure", "--server", world.address()},
        "Password of", "top secret");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(count(run.out, "Password of"), 1U) << run.out;
    EXPECT_TRUE(has(run.out, "added alice@127")) << run.out;
}

TEST(ToolAccounts, EndsWith5WhereNoPasswordIsKept)
{
    ToolWorld world(false);
    const Words add {"account", "add", "--insecure", "--server", world.address(), "--user", "alice",
        "--keep-password"};
    const auto unkept = world.run(add);
    EXPECT_EQ(unkept.status, 5) << unkept.all();
    EXPECT_TRUE(has(unkept.out, "added alice") && has(unkept.err, "not kept")) << unkept.all();
    world.environment["TESSEL_TOKEN"] = "token";
    world.environment["TESSEL_PASSWORD"] = "";
    const auto none = world.run(add);
    EXPECT_EQ(none.status, 5) << none.all();
    EXPECT_TRUE(has(none.err, "no password")) << none.all();
}

TEST(ToolAccounts, NamesWhatItCouldNotRemove)
{
    const ToolWorld world;
    const auto stuck = world.accountFile(".numbers.json");
    std::filesystem::create_directories(stuck + "/more");
    const auto run = world.run({"account", "remove", "alice"});
    EXPECT_EQ(run.status, 5);
    EXPECT_TRUE(has(run.err, stuck)) << run.err;
}

TEST(ToolAccounts, LeavesALinkToTheSettingsALink)
{
    const ToolWorld world(false);
    const auto settings = world.folder() + "/config/tessel";
    std::filesystem::create_directories(settings);
    std::filesystem::create_directory(world.folder() + "/kept");
    std::filesystem::create_symlink("../../kept/accounts.json", settings + "/accounts.json");
    for (int i = 0; i < 2; ++i) {
        const auto run = world.run({"account", "add", "--insecure", "--server", world.address(),
            "--user", "user" + std::to_string(i)});
        EXPECT_EQ(run.status, 0) << run.all();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(settings + "/accounts.json"));
    EXPECT_EQ(count(world.run({"account", "list"}).out, "user1@"), 1U);
    EXPECT_TRUE(std::filesystem::is_regular_file(world.folder() + "/kept/accounts.json"));
}

TEST(ToolAccounts, DeletesNoCalendarInWhichAChangeWaits)
{
    const ToolWorld world;
    world.server->put("/home/a/one.ics", eventWith("one", "DTSTART:20270301T100000Z\r\n"));
    EXPECT_EQ(world.run({"sync"}).status, 0);
    EXPECT_EQ(world.run({"--offline", "event", "move", "/home/a/one.ics", "b"}).status, 0);
    for (const auto* calendar : {"a", "b"}) {
        const auto run = world.run({"calendars", "delete", calendar});
        EXPECT_EQ(run.status, 2) << run.all();
        EXPECT_TRUE(has(run.err, "1 change waits")) << run.err;
    }
    EXPECT_EQ(world.server->asked("DELETE"), 0U);
    EXPECT_EQ(world.run({"pending", "send"}).status, 0);
    EXPECT_EQ(world.run({"calendars", "delete", "a"}).status, 0);
    EXPECT_EQ(world.run({"sync"}).status, 0);
}

TEST(ToolAccounts, TakeNoPasswordWithinAURLAndInviteFromNobody)
{
    const ToolWorld world;
    const auto run = world.run(
        {"account", "add", "--server", "https://al:hidden@server.example", "--user", "al"});
    EXPECT_EQ(run.status, 2);
    expectParts(run.all() + world.run({"account", "list"}).all(), {"--user", "!hidden"});

    world.server->put("/home/a/x.ics", eventWith("x", "DTSTART:20270301T100000Z\r\nSUMMARY:S\r\n"));
    EXPECT_EQ(world.run({"sync"}).status, 0);
    for (const auto& words : {Words {"event", "edit", "S", "--invite", "bob@example.com"},
             {"event", "create", "a", "--summary", "T", "--start", "2027-03-01", "--invite",
                 "bob@example.com"}}) {
        const auto invited = world.run(words);
        EXPECT_EQ(invited.status, 2) << invited.all();
        expectParts(invited.err, {"by its e-mail address"});
    }
    EXPECT_EQ(world.server->asked("PUT"), 0U);
    expectParts(world.run({"doctor"}).out, {"to invite, add the account again"});

    // An address that is given once stays the user's own.
    Words again {"account", "add", "alice@example.com", "--insecure", "--server", world.address(),
        "--user", "alice"};
    expectParts(world.run(again).out, {"updated alice@"});
    again.erase(again.begin() + 2);
    EXPECT_EQ(world.run(again).status, 0);
    EXPECT_EQ(world.run({"event", "edit", "S", "--invite", "bob@example.com"}).status, 0);
    expectParts(*world.server->text("/home/a/x.ics"), {"ORGANIZER:mailto:alice@example.com"});
    expectParts(world.run({"doctor"}).out, {"alice@example.com, of your account, stands in"});
}
