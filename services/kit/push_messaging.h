#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace sc {

// One push message as the game sees it: its data entries in the order they were sent.
struct PushMessage {
    bool notificationOpened = false;
    std::vector<std::pair<std::string, std::string>> data;
};

// Push messages from a local inbox: each JSON file dropped into <data>/inbox/ is one message,
//   {"notification_opened": true, "data": {"url": "https://example.org/news"}}
// It is read once (then moved to inbox/done/) when the kit polls, about once a second, but
// only once someone listens: a message that opened the game waits for the bridge. A message
// that cannot be read is logged and moved to inbox/bad/, so it is never read again.
class PushMessaging {
  public:
    // One message from its bytes; none, with the problem, when they are not a message.
    static std::optional<PushMessage> ParseMessage(std::string_view bytes, std::string& problem);

    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;

    void SetInbox(std::string folder) { inbox_ = std::move(folder); }
    const std::string& Inbox() const { return inbox_; }

    // Reads the messages waiting in the inbox and hands each to the subscribers, in name
    // order. The first poll after a token subscriber joins hands out the registration token.
    void Poll();
    void Deliver(const PushMessage& message);

    // Subscriptions may come from the analytics worker thread, so they are guarded.
    using Token = std::uint64_t;
    Token SubscribeMessages(std::function<void(const PushMessage&)> handler);
    Token SubscribeToken(std::function<void(const std::string&)> handler);
    void Unsubscribe(Token messageToken, Token tokenToken);
    bool HasSubscribers() const;

  private:
    void RaiseTokenOnce();
    bool HasMessageSubscribers() const;
    void TakeFile(const std::filesystem::path& file);

    std::string inbox_;
    mutable std::mutex mutex_;
    Event<const PushMessage&> messageReceived_;
    Event<const std::string&> tokenReceived_;
    bool tokenPending_ = false;
    // Files handled that could be neither moved nor removed (a read-only inbox): each must
    // still be read only once.
    std::set<std::filesystem::path> taken_;
};

}  // namespace sc
