#pragma once

#include "Views/SidebarItem.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>

// The main window's pages: for each sidebar title, the page's QML file and how its view model is
// made. The app's composition fills the one table from the real services (see AppPages); a test
// fills its own from fakes. QML never reaches a shared instance itself, and a page never builds
// its collaborators.
//
// How a page gets its view model, the same for every page: the page's root item declares
//
//     required property SomeViewModel viewModel
//
// and the main view loads it with `Loader.setSource(source(title), {viewModel: open(title)})`.
// `open` makes a fresh view model, owned by the table, and discards the previous page's one
// (deleted once the event loop turns, after the Loader has let go of the old page). So a view
// model lives exactly as long as its page is shown; navigation state that must outlive a page
// (tabs, the history focus) lives in AppNavigator. A page sends the user elsewhere through its
// view model, which the composition hands the navigator.
//
// `viewModel`, not `model`: inside a page's repeaters and list views `model` already names each
// row's data. Main thread only.
class PageTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view is given the app's one page table.")

public:
    using ViewModelMaker = std::function<std::unique_ptr<QObject>()>;

    explicit PageTable(QObject* parent = nullptr);
    ~PageTable() override;

    // `qmlFile` is the page's path below src/, e.g. "Views/Screens/Home/HomePage.qml".
    void add(SidebarItem item, const QString& qmlFile, ViewModelMaker makeViewModel);

    // A new view model for the title's page, replacing the one of the page shown before; null for
    // a title without a page, which shows a placeholder.
    Q_INVOKABLE QObject* open(const QString& title);
    Q_INVOKABLE QUrl source(const QString& title) const;

private:
    struct Page {
        QString qmlFile;
        ViewModelMaker makeViewModel;
    };

    const Page* find(const QString& title) const;
    void discardOpenViewModel();

    std::map<SidebarItem, Page> pages_;
    QPointer<QObject> openViewModel_;
};
