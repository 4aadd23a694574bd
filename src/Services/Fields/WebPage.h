#pragma once

#include <QUrl>
#include <optional>

// Whether a field lies in web content, and the page's address when the app reports one.
struct WebPage {
    bool isWeb = false;
    std::optional<QUrl> address;

    bool operator==(const WebPage&) const = default;
};
