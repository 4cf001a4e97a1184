/*
 * Builds QML objects and a window on an engine of its own and gathers the problems reported from
 * two sources, the engine's warnings signal and Qt's process-wide message handler, into one locked
 * list. The static handler finds its harness through g_current, so one harness may live at a time.
 * The destructor takes the objects down before the window and the engine, and then restores the
 * earlier handler.
 */
#include "support/qml_harness.h"

#include "ff/frame_scheduler.h"

#include <QMutexLocker>
#include <QQmlContext>
#include <QtTest>

namespace {
QmlHarness *g_current = nullptr;
}

QmlHarness::QmlHarness() : m_engine(std::make_unique<QQmlEngine>())
{
    // Uses the application library, so it is loaded (with its QML module)
    // even by a test that names nothing else of it.
    FrameScheduler::instance();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [this](const QList<QQmlError> &errors) {
        for (const QQmlError &e : errors)
            record(e.toString());
    });
    g_current = this;
    m_previous = qInstallMessageHandler(&QmlHarness::handler);
}

QmlHarness::~QmlHarness()
{
    // A QPointer turns null when its object is deleted elsewhere, and deleting null does nothing,
    // so an object the test already destroyed is not freed twice.
    for (const QPointer<QObject> &o : std::as_const(m_objects))
        delete o.data();
    m_window.reset();
    m_engine.reset();
    qInstallMessageHandler(m_previous);
    g_current = nullptr;
}

void QmlHarness::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_current && type != QtDebugMsg && type != QtInfoMsg)
        g_current->record(message);
    if (g_current && g_current->m_previous)
        g_current->m_previous(type, context, message);
}

void QmlHarness::record(const QString &message)
{
    // Qt runs a message handler on the thread that logged, so appends can come from several
    // threads at once.
    QMutexLocker lock(&m_mutex);
    m_messages.append(message);
}

QStringList QmlHarness::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void QmlHarness::clearMessages()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
}

QObject *QmlHarness::create(const QByteArray &qml)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Harness.qml")));
    QObject *object = component.create();
    if (!object) {
        for (const QQmlError &e : component.errors())
            record(e.toString());
        return nullptr;
    }
    m_objects.append(object);
    return object;
}

QQuickItem *QmlHarness::createInWindow(const QByteArray &qml, const QSize &size)
{
    // A root that is no QQuickItem gives null here, yet stays in m_objects until the destructor.
    auto *item = qobject_cast<QQuickItem *>(create(qml));
    if (!item)
        return nullptr;
    if (!m_window)
        m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    item->setParentItem(m_window->contentItem());
    item->setSize(QSizeF(size));
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        record(QStringLiteral("window was not exposed"));
    return item;
}
