/*
 * Turns JSON files dropped in the inbox into messages for subscribers. Poll first hands out a
 * pending token, then, once someone listens for messages, lists the files and passes each to
 * TakeFile, which reads, parses, moves and delivers it. mutex_ guards both events and
 * tokenPending_; inbox_ and taken_ are used without it, so SetInbox and Poll belong on one thread.
 */
#include "services/kit/push_messaging.h"

#include <algorithm>
#include <filesystem>
#include <optional>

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

// Moves a message file out of the inbox, or removes it when it cannot be moved; false when it
// is still there.
bool MoveOut(const fs::path& file, const fs::path& folder) {
    // A folder that could not be created shows up as a failed rename, whose error code decides
    // whether the file is deleted instead.
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::rename(file, folder / file.filename(), ec);
    if (ec) fs::remove(file, ec);
    return !fs::exists(file, ec);
}

// Strings go through unquoted; other values become their JSON text, so the number 5 gives "5" and
// null gives "null".
std::string DataValueText(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::optional<PushMessage> PushMessaging::ParseMessage(std::string_view bytes,
                                                       std::string& problem) {
    // Size and depth are checked before the parser sees the bytes: 65536 bytes still pass, 65537
    // do not.
    if (bytes.size() > kMaxMessageBytes) {
        problem = fmt::format("is {} bytes, more than the {} a message may have", bytes.size(),
                              kMaxMessageBytes);
        return std::nullopt;
    }
    if (!JsonDepth::WithinLimit(bytes, kMaxMessageDepth)) {
        problem = fmt::format("is nested more than {} levels deep", kMaxMessageDepth);
        return std::nullopt;
    }
    // With exceptions turned off, malformed input comes back as a discarded value.
    const auto doc = nlohmann::ordered_json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    // Both fields are optional: {} gives a message that is not opened and has no data.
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
    // Each new token subscriber arms the flag again, so the next poll raises the token for all
    // current token subscribers, earlier ones included.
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

void PushMessaging::Deliver(const PushMessage& message) {
    // Handlers run with mutex_ held, and it is not recursive, so a handler must not subscribe,
    // unsubscribe or deliver on this object.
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

void PushMessaging::Poll() {
    RaiseTokenOnce();
    if (inbox_.empty() || !HasMessageSubscribers()) return;
    std::error_code ec;
    if (!fs::is_directory(inbox_, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox_, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified, so the paths are sorted as text: 10.json comes before
    // 2.json.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) TakeFile(file);
}

void PushMessaging::TakeFile(const fs::path& file) {
    if (taken_.count(file)) return;
    const fs::path inbox(inbox_);
    FileReader::Result read = FileReader::ReadRegularFile(file, kMaxMessageBytes);
    std::string problem = read.error;
    std::optional<PushMessage> message;
    if (read.bytes) message = ParseMessage(*read.bytes, problem);
    if (!message) {
        Log::Warn("Push message '{}' {}; moved to {}", LogText::Printable(file.string()), problem,
                  (inbox / "bad").string());
        if (!MoveOut(file, inbox / "bad")) taken_.insert(file);
        return;
    }
    // The file leaves the inbox before the handlers run, so a handler that throws does not cause a
    // second delivery.
    if (!MoveOut(file, inbox / "done")) taken_.insert(file);
    Deliver(*message);
}

}  // namespace sc
