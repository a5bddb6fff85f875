/*
 * Covers push messages that arrive as JSON files in the inbox folder, and the logging of a refused
 * address. The kit polls the folder as frames pass: a readable message goes to the bridge and its
 * file to "done", while a malformed one goes to "bad" and is named in the log. As long as no
 * bridge listens, files stay where they are.
 */
#include <filesystem>
#include <fstream>
#include <string>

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
    // The stream is a temporary, so the file is complete and closed when the statement ends,
    // before a later tick can read it.
    void Drop(const std::string& name, const std::string& text) {
        fs::create_directories(Inbox());
        std::ofstream(Inbox() / name, std::ios::binary) << text;
    }
};

// The label also becomes part of the file name, so it keeps to characters a file name can hold.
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

// All eight bad files and the good one are handled within one step of 1.5 seconds. The prefixes 0_
// and 9_ sort the good file last, so in name order it is reached after the bad ones.
TEST_F(PushInboxTest, AMalformedMessageIsMovedAsideAndTheNextOneStillArrives) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    for (const BadMessage& bad : kBadMessages)
        Drop(std::string("0_") + bad.label + ".json", bad.text);
    Drop("9_good.json",
         R"({"notification_opened": true, "data": {"url": "http://example.org/ok"}})");
    LogCapture log;
    Step(1.5f);
    EXPECT_EQ(SystemBrowser::LastOpened(), "http://example.org/ok");
    for (const BadMessage& bad : kBadMessages) {
        const std::string name = std::string("0_") + bad.label + ".json";
        EXPECT_TRUE(fs::exists(Inbox() / "bad" / name)) << bad.label;
        EXPECT_FALSE(fs::exists(Inbox() / name)) << bad.label;
        EXPECT_TRUE(log.Contains(name)) << "the log names " << name;
    }
    EXPECT_TRUE(fs::exists(Inbox() / "done" / "9_good.json"));
}

TEST_F(PushInboxTest, AMessageWaitingAtStartIsKeptUntilTheBridgeListens) {
    // Configured directly, because MakeBridge would also create the listener.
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

// A line break in the address is written as the four characters \x0a, so the refused text cannot
// start a log line of its own.
TEST_F(PushInboxTest, ARefusedAddressIsLoggedOnOneLine) {
    ExternalFunctions& bridge = MakeBridge(AdsMode::Complete);
    WaitForAnalytics(bridge);
    LogCapture log;
    ServicesKit::Get().push.Deliver(PushMessage{true, {{"url", "file:///x\n[error] forged line"}}});
    ASSERT_TRUE(log.Contains("Refused to open"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("file:///x\\x0a[error] forged line"));
}

}  // namespace
}  // namespace sc
