#pragma once

#include <QString>
#include <optional>

// Why Tarvik asks where a screen draft should continue.
namespace ScreenDraftExplanation {

// "Tarvik can’t read the cursor position in Notes. Choose the matching position below.", the app
// named "this editor" when it has no name or a blank one.
QString cursor(const std::optional<QString>& appName);

}
