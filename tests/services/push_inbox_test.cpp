/*
 * Puts message files in an inbox folder under the test's own data folder, steps engine time so
 * that the services kit polls it, then checks which address was opened, what was logged and where
 * each file ended. A handled message goes to done/ and one that cannot be used goes to bad/. All
 * tests but the one about a message waiting at start create the bridge and wait for its analytics
 * first. One test hands its message straight to the kit instead of using the folder.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "services_fixture.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using Ostrel::ExternalFunctions;

class PushInboxTest : public ServicesFixture {
  protected:
    fs::path Inbox() const { return dataDir / "inbox"; }
    void Drop(const std::string& name, const std::string& text) {
        // Creating a folder that already exists does nothing, so messages can be dropped in a row.
        // The temporary stream closes at the end of its statement, which writes the text out
        // before the next step.
        fs::create_directories(Inbox());
        std::ofstream(Inbox() / name, std::ios::binary) << text;
    }
};

// The label becomes part of the file name, as in 0_not_json.json, so it has to be unique and fit
// for a file name.
struct BadMessage {
    const char* label;
    std::string text;
};

// Each of these once stopped the game, on every start, because the file stayed in the inbox.
const BadMessage kBadMessages[] = {
    {"opened_is_a_number", R"({"notification_opened": 1, "data": {"url": "http://a.org"}})"},
    {"opened_is_text", R"({"notification_opened": "yes"})"},
    {"data_is_a_list", R"({"notification_opened": true, "data": ["http://a.org"]})"},
    {"not_an_object", "[1, 2]"},
    {"not_json", "{\"data\": "},
    {"nested_100000_deep", std::string(100000, '[') + std::string(100000, ']')},
    {"nested_in_data",
     R"({"data": {"x": )" + std::string(1000, '[') + std::string(1000, ']') + "}}"},
    {"too_large", "{\"data\": {\"x\": \"" + std::string(100 * 1024, 'a') + "\"}}"},
};

TEST_F(PushInboxTest, AMalformedMessageIsMovedAsideAndTheNextOneStillArrives) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    for (const BadMessage& bad : kBadMessages)
        Drop(std::string("0_") + bad.label + ".json", bad.text);
    // The 9_ name sorts after every 0_ name, so taken in name order this message comes last and
    // arrives only if the bad ones don't block it.
    Drop("9_good.json",
         R"({"notification_opened": true, "data": {"url": "http://example.org/ok"}})");
    LogCapture log;
    Step(2.5f);  // aside at the second poll, once each is seen unchanged
    EXPECT_EQ(SystemBrowser::LastOpened(), "http://example.org/ok");
    for (const BadMessage& bad : kBadMessages) {
        const std::string name = std::string("0_") + bad.label + ".json";
        EXPECT_TRUE(fs::exists(Inbox() / "bad" / name)) << bad.label;
        EXPECT_FALSE(fs::exists(Inbox() / name)) << bad.label;
        EXPECT_TRUE(log.Contains(name + "' ")) << "the log names " << name;
        EXPECT_TRUE(log.Contains("moved to " + (Inbox() / "bad").string())) << name;
    }
    EXPECT_TRUE(fs::exists(Inbox() / "done" / "9_good.json"));
}

TEST_F(PushInboxTest, AMessageWaitingAtStartIsKeptUntilTheBridgeListens) {
    // Configured without MakeBridge, which would also create the bridge, so the kit runs while no
    // listener exists.
    ServicesKit::Get().Configure(AdsMode::Complete, dataDir.string());
    Drop("launch.json",
         R"({"notification_opened": true, "data": {"url": "https://example.org/l"}})");
    Step(2.5f);  // the kit polls twice with nobody listening
    EXPECT_TRUE(fs::exists(Inbox() / "launch.json"));
    auto& bridge = GameObject::Create("ExternalFunctions")->AddComponent<ExternalFunctions>();
    WaitForAnalytics(bridge);
    Step(1.5f);
    EXPECT_EQ(SystemBrowser::LastOpened(), "https://example.org/l");
    EXPECT_TRUE(fs::exists(Inbox() / "done" / "launch.json"));
}

TEST_F(PushInboxTest, ARefusedAddressIsLoggedOnOneLine) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    LogCapture log;
    // The address holds a real line break, which would start a second log line if it were written
    // as it is.
    ServicesKit::Get().push.Deliver(PushMessage{true, {{"url", "file:///x\n[error] forged line"}}});
    // Stops here when nothing was refused, since the loop below would then prove nothing.
    ASSERT_TRUE(log.Contains("Refused to open"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("file:///x\\x0a[error] forged line"));
}

// Nothing is followed out of the inbox: links (to a message outside, to /etc/passwd, to
// /proc/self/environ), a pipe, a folder and a device named *.json are each logged once and put
// in bad/ unread, links as links; no address from them is opened, and the file outside stays.
TEST_F(PushInboxTest, LinksAndWhatIsNotAFileAreMovedAsideUnread) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    // Beside the data folder, not in it: a folder named abc gives abc-outside.json. It is not
    // removed with that folder, so the test deletes it at the end.
    const fs::path outside =
        dataDir.parent_path() / (dataDir.filename().string() + "-outside.json");
    std::ofstream(outside) << R"({"notification_opened": true, "data": {"url": "http://x.org/"}})";
    fs::create_directories(Inbox());
    fs::create_symlink(outside, Inbox() / "link_outside.json");
    fs::create_symlink("/etc/passwd", Inbox() / "link_passwd.json");
    fs::create_symlink("/proc/self/environ", Inbox() / "link_environ.json");
    // Opening a pipe to read waits for a writer, and none comes here, so a poll that opened it
    // would hang.
    ASSERT_EQ(::mkfifo((Inbox() / "pipe.json").c_str(), 0600), 0);
    fs::create_directories(Inbox() / "folder.json");
    fs::create_symlink("/dev/zero", Inbox() / "link_zero.json");
    LogCapture log;
    // This is 210 frames, enough for several polls, so a file reported at each poll would show up
    // in the count below.
    Step(3.5f);
    EXPECT_NE(SystemBrowser::LastOpened(), "http://x.org/");
    for (const char* name : {"link_outside.json", "link_passwd.json", "link_environ.json",
                             "pipe.json", "folder.json", "link_zero.json"}) {
        // symlink_status looks at the link itself. Plain fs::exists on the path would follow it
        // and answer for the target.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Inbox() / name))) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(Inbox() / "bad" / name))) << name;
        int lines = 0;
        for (const auto& line : log.Lines())
            lines += line.text.find(std::string(name) + "' ") != std::string::npos;
        EXPECT_EQ(lines, 1) << name << " is logged once";
    }
    EXPECT_TRUE(fs::is_symlink(Inbox() / "bad" / "link_passwd.json"));
    EXPECT_TRUE(fs::exists(outside)) << "the file a link pointed at stays where it was";
    fs::remove(outside);
}

// An inbox, done/ or bad/ that is a link would carry messages out of the data folder.
TEST_F(PushInboxTest, ALinkedInboxOrDoneFolderIsNotUsed) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    const fs::path elsewhere = dataDir / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "m.json")
        << R"({"notification_opened": true, "data": {"url": "http://example.org/away"}})";
    fs::create_symlink(elsewhere, Inbox());
    LogCapture log;
    Step(2.5f);
    EXPECT_NE(SystemBrowser::LastOpened(), "http://example.org/away");
    EXPECT_TRUE(fs::exists(elsewhere / "m.json"));
    EXPECT_TRUE(log.Contains("is a link; no message is read from it"));

    fs::remove(Inbox());
    const fs::path doneElsewhere = dataDir / "done-elsewhere";
    fs::create_directories(doneElsewhere);
    fs::create_directories(Inbox());
    fs::create_symlink(doneElsewhere, Inbox() / "done");
    Drop("n.json", R"({"notification_opened": true, "data": {"url": "http://example.org/n"}})");
    Step(1.5f);
    EXPECT_EQ(SystemBrowser::LastOpened(), "http://example.org/n");
    EXPECT_TRUE(fs::is_empty(doneElsewhere));
    // A delivered message must not stay, or a later poll could open its address again. With done/
    // unusable it is deleted instead of moved.
    EXPECT_FALSE(fs::exists(Inbox() / "n.json"));
    EXPECT_TRUE(log.Contains("removed, as it could not be moved to"));
}

// A flood is handled a bounded number a poll, and opens one browser.
TEST_F(PushInboxTest, AFloodIsTakenAFewMessagesAPollAndOpensOneBrowser) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    // Four digits keep name order equal to number order: 0002.json sorts before 0010.json, so
    // message 0 is the first one taken.
    for (int i = 0; i < 500; ++i)
        Drop(fmt::format("{:04}.json", i),
             fmt::format(R"({{"notification_opened": true, "data": {{"url": "http://x.org/{}"}}}})",
                         i));
    LogCapture log;
    // 66 frames, time for one poll but not two, which is what makes the exact count below hold.
    Step(1.1f);
    const auto left = [&] {
        std::size_t n = 0;
        // Not recursive, so files already moved into done/ or bad/ are not counted.
        for (const auto& entry : fs::directory_iterator(Inbox()))
            n += entry.path().extension() == ".json";
        return n;
    };
    EXPECT_EQ(left(), 500 - PushMessaging::kMaxMessagesPerPoll);
    EXPECT_EQ(SystemBrowser::LastOpened(), "http://x.org/0");
    EXPECT_TRUE(log.Contains("Not opening http://x.org/1:"));
}

// A message caught while it is written is read once it is whole, not put aside as broken.
TEST_F(PushInboxTest, AMessageCaughtMidWriteIsReadWhenWhole) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    const std::string whole =
        R"({"notification_opened": true, "data": {"url": "http://example.org/whole"}})";
    // The first 20 characters end inside the key, at {"notification_opene, so this is not valid
    // JSON yet.
    Drop("slow.json", whole.substr(0, 20));
    Step(1.1f);
    EXPECT_TRUE(fs::exists(Inbox() / "slow.json")) << "still being written: left for now";
    // Appending changes the file between two polls, so the earlier broken state does not count as
    // settled.
    std::ofstream(Inbox() / "slow.json", std::ios::app) << whole.substr(20);
    Step(1.0f);
    EXPECT_EQ(SystemBrowser::LastOpened(), "http://example.org/whole");
    EXPECT_TRUE(fs::exists(Inbox() / "done" / "slow.json"));
    EXPECT_FALSE(fs::exists(Inbox() / "bad" / "slow.json"));
}

}  // namespace
}  // namespace sc
