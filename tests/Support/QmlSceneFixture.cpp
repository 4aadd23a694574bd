#include "Support/QmlSceneFixture.h"

#include "Views/TarvikQml.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

void QmlSceneFixture::SetUp()
{
    Theme::install(&theme);
    TarvikQml::prepare(engine);
}

void QmlSceneFixture::TearDown()
{
    root.reset();
    Theme::install(nullptr);
}

void QmlSceneFixture::load(const char* source, QSize size, const QVariantMap& properties)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl());
    show(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)), component.errorString(), size);
}

void QmlSceneFixture::loadPage(const QString& qmlFile, QObject* viewModel, QSize size)
{
    QQmlComponent component(&engine, TarvikQml::fileUrl(qmlFile));
    show(qobject_cast<QQuickItem*>(
             component.createWithInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(viewModel)}})),
         component.errorString(), size);
}

void QmlSceneFixture::show(QQuickItem* made, const QString& errors, QSize size)
{
    root.reset(made);
    ASSERT_TRUE(root) << errors.toStdString();
    window.resize(size);
    root->setSize(size);
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
}

void QmlSceneFixture::click(QQuickItem* target)
{
    ASSERT_TRUE(target);
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
}

QString QmlSceneFixture::accessibleName(QObject* object)
{
    return QQmlProperty(object, QStringLiteral("Accessible.name"), qmlContext(object)).read().toString();
}

QStringList QmlSceneFixture::warnings() const
{
    QStringList texts;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.type == QtWarningMsg || entry.type == QtCriticalMsg) {
            texts.append(entry.text);
        }
    }
    return texts;
}

bool QmlSceneFixture::waitForAlert()
{
    const bool isShown = QTest::qWaitFor(
        [&] {
            QQuickItem* action = anywhere(QStringLiteral("alertAction"));
            return action && action->isVisible();
        },
        5000);
    QTest::qWait(300);
    return isShown;
}
