#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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
// only once someone listens: a message that opened the game waits for the bridge. At most
// kMaxMessagesPerPoll are taken a poll; the rest wait for the next one. A message that cannot
// be read is logged and moved to inbox/bad/, so it is never read again — once it has stopped
// changing, as one caught while it is still written is read again when it is whole. Nothing
// is followed out of the inbox: a link or anything else that is not a regular file goes to
// bad/ unread, and an inbox, done/ or bad/ that is a link is not used.
class PushMessaging {
  public:
    // One message from its bytes; none, with the problem, when they are not a message.
    static std::optional<PushMessage> ParseMessage(std::string_view bytes, std::string& problem);

    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
    static constexpr std::size_t kMaxMessagesPerPoll = 20;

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
    // What happened to a file taken out of the inbox.
    enum class Fate { Moved, Removed, Left };
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const Seen&) const = default;
    };

    bool InboxUsable();
    void TakeFile(const std::filesystem::path& file);
    // A message that could not be read: to bad/ once it has stopped changing.
    void PutAside(const std::filesystem::path& file, const std::string& problem,
                  bool mayStillBeWritten);
    Fate MoveOut(const std::filesystem::path& file, const char* folderName);
    std::string FateText(Fate fate, const char* folderName) const;

    std::string inbox_;
    bool inboxRefusalLogged_ = false;
    // Unreadable messages seen last poll, with their size and time then.
    std::map<std::filesystem::path, Seen> unsettled_;
    mutable std::mutex mutex_;
    Event<const PushMessage&> messageReceived_;
    Event<const std::string&> tokenReceived_;
    bool tokenPending_ = false;
    // Files handled that could be neither moved nor removed (a read-only inbox): each must
    // still be read only once.
    std::set<std::filesystem::path> taken_;
};

}  // namespace sc
