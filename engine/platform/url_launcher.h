#pragma once

#include <string>

namespace sc {

// Hands an address the caller has checked to the system's browser (a new tab in the browser
// build). False when nothing could be started.
class UrlLauncher {
  public:
    static bool Launch(const std::string& url);
};

}  // namespace sc
