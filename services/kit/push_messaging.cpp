/*
 * Delivers push messages found as JSON files in an inbox folder to subscribed handlers. Each poll
 * first hands out a pending token, then lists the files, and every file taken is read, parsed,
 * moved out and only then delivered; one that fails is set aside. The mutex guards the
 * subscriptions and the pending token flag. The inbox path and the records of unsettled and stuck
 * files are used without it, so polling must stay on one thread.
 */
#include "services/kit/push_messaging.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/file_reader.h"

namespace sc {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxMessageDepth = 16;

// Strings are passed on without their quotes and other values as JSON text, so 5 becomes "5" and a
// nested object stays readable as JSON.
std::string DataValueText(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::optional<PushMessage> PushMessaging::ParseMessage(std::string_view bytes,
                                                       std::string& problem) {
    if (bytes.size() > kMaxMessageBytes) {
        problem = fmt::format("is {} bytes, more than the {} a message may have", bytes.size(),
                              kMaxMessageBytes);
        return std::nullopt;
    }
    // Checked before parsing, so that deep nesting never reaches the parser.
    if (!JsonDepth::WithinLimit(bytes, kMaxMessageDepth)) {
        problem = fmt::format("is nested more than {} levels deep", kMaxMessageDepth);
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value. The ordered type
    // keeps the data entries in the order they were sent.
    const auto doc = nlohmann::ordered_json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    // Both keys are optional: "{}" is a valid message with notificationOpened false and no data.
    PushMessage message;
    if (auto it = doc.find("notification_opened"); it != doc.end()) {
        if (!it->is_boolean()) {
            problem = fmt::format("has \"notification_opened\" {}, not true or false",
                                  LogText::Printable(it->dump(), 40));
            return std::nullopt;
        }
        message.notificationOpened = it->get<bool>();
    }
    if (auto it = doc.find("data"); it != doc.end()) {
        if (!it->is_object()) {
            problem = "has \"data\" that is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : it->items())
            message.data.emplace_back(key, DataValueText(value));
    }
    return message;
}

PushMessaging::Token PushMessaging::SubscribeMessages(
    std::function<void(const PushMessage&)> handler) {
    std::lock_guard lock(mutex_);
    return messageReceived_.Subscribe(std::move(handler));
}

PushMessaging::Token PushMessaging::SubscribeToken(
    std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    // Set under the same lock as the subscription, so a poll on another thread cannot use up the
    // flag before the handler is in place.
    tokenPending_ = true;
    return tokenReceived_.Subscribe(std::move(handler));
}

void PushMessaging::Unsubscribe(Token messageToken, Token tokenToken) {
    std::lock_guard lock(mutex_);
    messageReceived_.Unsubscribe(messageToken);
    tokenReceived_.Unsubscribe(tokenToken);
}

bool PushMessaging::HasMessageSubscribers() const {
    std::lock_guard lock(mutex_);
    return !messageReceived_.Empty();
}

bool PushMessaging::HasSubscribers() const {
    std::lock_guard lock(mutex_);
    return !messageReceived_.Empty() || !tokenReceived_.Empty();
}

// Handlers run with mutex_ held, so a handler must not subscribe, unsubscribe or deliver from
// inside its call; the lock is not recursive.
void PushMessaging::Deliver(const PushMessage& message) {
    std::lock_guard lock(mutex_);
    messageReceived_.Invoke(message);
}

void PushMessaging::RaiseTokenOnce() {
    std::lock_guard lock(mutex_);
    if (!tokenPending_) return;
    tokenPending_ = false;
    // A local install has no push server; the token only has to be stable and unguessable
    // enough not to collide, and it is never stored or shown.
    tokenReceived_.Invoke("local-install-token");
}

bool PushMessaging::InboxUsable() {
    // Asked every poll during play: lstat on the name as it is, without building a path.
    struct stat status {};
    // A missing inbox is passed over silently, as it may still be created. Because lstat does not
    // follow links, a link to a folder fails the directory test below and is refused.
    if (::lstat(inbox_.c_str(), &status) != 0) return false;
    if (S_ISDIR(status.st_mode)) return true;
    if (!inboxRefusalLogged_) {
        inboxRefusalLogged_ = true;
        Log::Warn("Push inbox {} is {}; no message is read from it", LogText::Printable(inbox_),
                  S_ISLNK(status.st_mode) ? "a link" : "not a folder");
    }
    return false;
}

void PushMessaging::Poll() {
    RaiseTokenOnce();
    // Without a message subscriber the folder is not even listed, so the files wait untouched.
    if (inbox_.empty() || !HasMessageSubscribers() || !InboxUsable()) return;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox_, ec))
        if (entry.path().extension() == ".json" && !taken_.count(entry.path()))
            files.push_back(entry.path());
    // Directory order is unspecified, so the names are sorted before the cut: of 25 files, the
    // first 20 by name go now and the other 5 stay for the next poll.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxMessagesPerPoll) files.resize(kMaxMessagesPerPoll);
    for (const fs::path& file : files) TakeFile(file);
}

void PushMessaging::TakeFile(const fs::path& file) {
    // Links and what is not a plain file are refused unopened: the inbox is read only
    // inside the data folder, and a pipe would never answer.
    FileReader::Result read =
        FileReader::ReadRegularFile(file, kMaxMessageBytes, FileReader::Links::Refuse);
    std::string problem = read.error;
    std::optional<PushMessage> message;
    if (read.bytes) message = ParseMessage(*read.bytes, problem);
    if (!message) {
        // Only a file whose bytes were read can be a half-written message; one that could not be
        // read is put aside at once.
        PutAside(file, problem, read.bytes.has_value());
        return;
    }
    unsettled_.erase(file);
    // Moved before delivery, so a handler that fails cannot cause the same message to be read
    // again at the next poll.
    const Fate fate = MoveOut(file, "done");
    if (fate != Fate::Moved)
        Log::Info("Push message '{}' read; {}", LogText::Printable(file.string()),
                  FateText(fate, "done"));
    Deliver(*message);
}

void PushMessaging::PutAside(const fs::path& file, const std::string& problem,
                             bool mayStillBeWritten) {
    if (mayStillBeWritten) {
        std::error_code sizeError, timeError;
        // A file counts as settled when its size and time match those of the previous failed read.
        // One that fails at 40 bytes, then at 90, then at 90 with the same time goes to bad/ on
        // the third poll. If either value cannot be read, it goes there without waiting.
        const Seen now{fs::file_size(file, sizeError), fs::last_write_time(file, timeError)};
        const auto before = unsettled_.find(file);
        const bool settled =
            !sizeError && !timeError && before != unsettled_.end() && before->second == now;
        if (!settled && !sizeError && !timeError) {
            unsettled_[file] = now;
            return;
        }
    }
    unsettled_.erase(file);
    const Fate fate = MoveOut(file, "bad");
    Log::Warn("Push message '{}' {}; {}", LogText::Printable(file.string()), problem,
              FateText(fate, "bad"));
}

PushMessaging::Fate PushMessaging::MoveOut(const fs::path& file, const char* folderName) {
    const fs::path folder = fs::path(inbox_) / folderName;
    std::error_code ec;
    // The error is ignored here because the check below decides whether the folder can be used.
    fs::create_directory(folder, ec);
    // A done/ or bad/ that is a link would carry the message out of the inbox.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_directory(status)) {
        fs::rename(file, folder / file.filename(), ec);
        if (!ec) return Fate::Moved;
    }
    // Removing the file is the fallback, since leaving it would bring it back at every poll. If
    // that fails too, taken_ makes Poll skip this path for as long as this object lives.
    if (fs::remove(file, ec)) return Fate::Removed;
    taken_.insert(file);
    return Fate::Left;
}

std::string PushMessaging::FateText(Fate fate, const char* folderName) const {
    const std::string folder = (fs::path(inbox_) / folderName).string();
    switch (fate) {
        case Fate::Moved:
            return "moved to " + folder;
        case Fate::Removed:
            return "removed, as it could not be moved to " + folder;
        case Fate::Left:
            return "left in place (it could be neither moved to " + folder +
                   " nor removed) and not read again";
    }
    return {};
}

}  // namespace sc
