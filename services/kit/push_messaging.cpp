#include "services/kit/push_messaging.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace sc {

namespace fs = std::filesystem;

namespace {
std::optional<PushMessage> ParseMessage(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warn("Push message '{}' is not a JSON object; ignored", file.string());
        return std::nullopt;
    }
    PushMessage message;
    message.notificationOpened = doc.value("notification_opened", false);
    if (auto it = doc.find("data"); it != doc.end() && it->is_object()) {
        for (const auto& [key, value] : it->items())
            message.data.emplace_back(key,
                                      value.is_string() ? value.get<std::string>() : value.dump());
    }
    return message;
}
}  // namespace

PushMessaging::Token PushMessaging::SubscribeMessages(
    std::function<void(const PushMessage&)> handler) {
    std::lock_guard lock(mutex_);
    return messageReceived_.Subscribe(std::move(handler));
}

PushMessaging::Token PushMessaging::SubscribeToken(
    std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    tokenPending_ = true;
    return tokenReceived_.Subscribe(std::move(handler));
}

void PushMessaging::Unsubscribe(Token messageToken, Token tokenToken) {
    std::lock_guard lock(mutex_);
    messageReceived_.Unsubscribe(messageToken);
    tokenReceived_.Unsubscribe(tokenToken);
}

bool PushMessaging::HasSubscribers() const {
    std::lock_guard lock(mutex_);
    return !messageReceived_.Empty() || !tokenReceived_.Empty();
}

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

void PushMessaging::Poll() {
    RaiseTokenOnce();
    if (inbox_.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(inbox_, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(inbox_, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const fs::path done = fs::path(inbox_) / "done";
    for (const fs::path& file : files) {
        std::optional<PushMessage> message = ParseMessage(file);
        fs::create_directories(done, ec);
        fs::rename(file, done / file.filename(), ec);
        if (ec) fs::remove(file, ec);  // never read the same message twice
        if (message) Deliver(*message);
    }
}

}  // namespace sc
