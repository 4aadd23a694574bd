#include "Views/PageTable.h"

#include "Views/TarvikQml.h"

PageTable::PageTable(QObject* parent)
    : QObject(parent)
{
}

PageTable::~PageTable() = default;

void PageTable::add(SidebarItem item, const QString& qmlFile, ViewModelMaker makeViewModel)
{
    pages_.insert_or_assign(item, Page {qmlFile, std::move(makeViewModel)});
}

QUrl PageTable::source(const QString& title) const
{
    const Page* page = find(title);
    return page ? TarvikQml::fileUrl(page->qmlFile) : QUrl();
}

QObject* PageTable::open(const QString& title)
{
    discardOpenViewModel();
    const Page* page = find(title);
    if (!page) {
        return nullptr;
    }
    // Parented, so the engine never takes it for its own garbage.
    QObject* viewModel = page->makeViewModel().release();
    if (!viewModel) {
        return nullptr;
    }
    viewModel->setParent(this);
    openViewModel_ = viewModel;
    return viewModel;
}

const PageTable::Page* PageTable::find(const QString& title) const
{
    const std::optional<SidebarItem> item = fromRaw<SidebarItem>(title);
    if (!item) {
        return nullptr;
    }
    const auto page = pages_.find(*item);
    return page == pages_.end() ? nullptr : &page->second;
}

void PageTable::discardOpenViewModel()
{
    // Later, not now: the page leaving still holds it until its own deferred deletion.
    if (openViewModel_) {
        openViewModel_->deleteLater();
        openViewModel_.clear();
    }
}
