#include "Platform/AtSpi/FocusedTextField.h"

#include "Platform/AtSpi/AtSpiCaretTree.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/AtSpi/AtSpiProtection.h"
#include "Platform/AtSpi/AtSpiState.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Services/Fields/FocusedWritingContextService.h"
#include "Services/Fields/TextCaret.h"

#include <QMutex>
#include <chrono>

namespace {

// The memory of the last caret-holder search: a focused container read again and again costs one
// check of what was found, and a container without a caret holder is searched at most once a second.
struct ContainerSearch {
    QMutex lock;
    std::optional<AtSpiObject> container;
    std::optional<AtSpiObject> field;
    std::chrono::steady_clock::time_point time;
};

ContainerSearch& lastSearch()
{
    static ContainerSearch search;
    return search;
}

constexpr std::chrono::seconds failedSearchInterval {1};

bool isTextInputRole(const std::optional<AccessibilityRole>& role)
{
    return role && TextCaret::textInputRoles().contains(role->role);
}

}

FocusedTextField::FocusedTextField(AtSpiObject element, WritingFocus::Source focusSource,
                                   std::optional<AtSpiObject> reportedFocus, AtSpiClient* client)
    : element_(std::move(element))
    , focusSource_(focusSource)
    , reportedFocus_(std::move(reportedFocus))
    , client_(client)
{
}

AtSpiClient& FocusedTextField::client() const
{
    return client_ ? *client_ : AtSpiClient::shared();
}

std::optional<AtSpiObject> FocusedTextField::focusedElement(WritingFocus::Source source, qint64 processIdentifier)
{
    AtSpiFocusTracker& tracker = AtSpiFocusTracker::shared();
    if (source == WritingFocus::Source::application) {
        return tracker.focusedObject(processIdentifier);
    }
    const std::optional<AtSpiFocusTracker::Focus> desktop = tracker.latestFocus();
    return desktop ? std::optional<AtSpiObject>(desktop->object) : std::nullopt;
}

std::shared_ptr<const FocusedTextField> FocusedTextField::focused(qint64 processIdentifier)
{
    using Source = WritingFocus::Source;
    AtSpiClient& client = AtSpiClient::shared();
    const std::optional<AtSpiObject> appFocus = focusedElement(Source::application, processIdentifier);
    const bool appFocusIsText = appFocus && isTextInputRole(client.accessibilityRole(*appFocus));
    if (appFocusIsText) {
        return std::make_shared<FocusedTextField>(*appFocus, Source::application, appFocus);
    }
    if (appFocus) {
        if (const std::optional<AtSpiObject> holder = caretHolder(*appFocus)) {
            return std::make_shared<FocusedTextField>(*holder, Source::application, appFocus);
        }
    }
    const std::optional<AtSpiFocusTracker::Focus> desktop = AtSpiFocusTracker::shared().latestFocus();
    if (desktop && desktop->processId == processIdentifier) {
        if (!appFocus || isTextInputRole(client.accessibilityRole(desktop->object))) {
            return std::make_shared<FocusedTextField>(desktop->object, Source::systemWide, desktop->object);
        }
    }
    return appFocus ? std::make_shared<FocusedTextField>(*appFocus, Source::application, appFocus) : nullptr;
}

std::optional<AtSpiObject> FocusedTextField::caretHolder(const AtSpiObject& container)
{
    ContainerSearch& search = lastSearch();
    std::optional<AtSpiObject> remembered;
    std::optional<std::chrono::steady_clock::time_point> searchedAt;
    {
        QMutexLocker locked(&search.lock);
        if (search.container == container) {
            remembered = search.field;
            searchedAt = search.time;
        }
    }
    const AtSpiCaretTree tree(AtSpiClient::shared());
    if (remembered && TextCaret::stillHolds(*remembered, tree)) {
        return remembered;
    }
    const auto now = std::chrono::steady_clock::now();
    if (searchedAt && !remembered && now - *searchedAt < failedSearchInterval) {
        return std::nullopt;
    }
    const std::optional<AtSpiObject> found = TextCaret::holder(container, tree);
    QMutexLocker locked(&search.lock);
    search.container = container;
    search.field = found;
    search.time = now;
    return found;
}

std::optional<AccessibilityRole> FocusedTextField::accessibilityRole() const
{
    return client().accessibilityRole(element_);
}

std::optional<QString> FocusedTextField::role() const
{
    const std::optional<AccessibilityRole> role = accessibilityRole();
    return role ? std::optional<QString>(role->role) : std::nullopt;
}

std::optional<QString> FocusedTextField::subrole() const
{
    const std::optional<AccessibilityRole> role = accessibilityRole();
    return role ? role->subrole : std::nullopt;
}

bool FocusedTextField::isTextInput() const
{
    return isTextInputRole(accessibilityRole());
}

std::optional<bool> FocusedTextField::isEditable() const
{
    const std::optional<quint64> states = client().states(element_);
    if (!states) {
        return std::nullopt;
    }
    return bool((*states >> static_cast<quint32>(AtSpiState::editable)) & 1U);
}

bool FocusedTextField::isProtected() const
{
    return AtSpiProtection::isProtected(client(), element_)
        || AtSpiProtection::hasProtectedAncestor(client(), element_);
}

bool FocusedTextField::isGone() const
{
    AtSpiCallStatus status = AtSpiCallStatus::failed;
    client().role(element_, &status);
    if (status == AtSpiCallStatus::gone) {
        return true;
    }
    const std::optional<quint64> states = client().states(element_);
    return states && ((*states >> static_cast<quint32>(AtSpiState::defunct)) & 1U);
}

std::optional<QRectF> FocusedTextField::frame() const
{
    return client().extents(element_);
}

std::optional<double> FocusedTextField::height() const
{
    const std::optional<QRectF> frame = this->frame();
    return frame ? std::optional<double>(frame->height()) : std::nullopt;
}

bool FocusedTextField::isSame(const WritingField& other) const
{
    const auto* field = dynamic_cast<const FocusedTextField*>(&other);
    return field && isSame(*field);
}

WritingFocus FocusedTextField::focusEvidence(qint64 processIdentifier) const
{
    return WritingFocus {focusSource_, reportedFocus_.value_or(element_), processIdentifier};
}

void FocusedTextField::focus() const
{
    AtSpiClient& client = this->client();
    if (const std::optional<AtSpiObject> window = client.window(element_)) {
        const std::optional<qint64> processId = client.processId(element_.service);
        const std::optional<QString> title = client.name(*window);
        X11ClientWindows& windows = X11ClientWindows::shared();
        const std::vector<std::uint32_t> candidates =
            processId ? windows.windows(*processId) : std::vector<std::uint32_t> {};
        std::optional<std::uint32_t> match;
        for (const std::uint32_t candidate : candidates) {
            if (!match || (title && windows.title(candidate) == title)) {
                match = candidate;
            }
        }
        if (match) {
            windows.activate(*match);
        }
    }
    client.grabFocus(element_);
}

QString FocusedTextField::nearbyText(bool) const
{
    return FocusedWritingContextService::shared().nearbyText(element_);
}

MessageRecipients FocusedTextField::recipients() const
{
    return FocusedWritingContextService::shared().recipients(element_);
}
