#pragma once

#include <string>

#include "engine/core/component.h"

namespace sc::Ostrel {

// An in-app page opened by OpenURL(true, …). The desktop build hands the address to the
// system browser; the component keeps what a web view would show.
class WebView : public Component {
  public:
    std::string url;
    bool visible = false;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

}  // namespace sc::Ostrel
