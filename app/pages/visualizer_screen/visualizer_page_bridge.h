#pragma once
// How the visualizer screen runs script in its page: one text evaluated in
// the page, its result handed back once (an invalid value when it failed or
// the page is gone). The web view's bridge evaluates through the view the
// page lives in; the tests put a recording one in its place.

#include <QObject>
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class VisualizerPageBridge {
public:
    using Done = std::function<void(const QVariant &result)>;
    using Factory = std::function<std::unique_ptr<VisualizerPageBridge>(QObject *controller)>;

    virtual ~VisualizerPageBridge() = default;
    virtual void evaluate(const QString &script, Done done) = 0;
    // Forgets every call still running: their results are dropped.
    virtual void cancelAll() = 0;

    // The bridge for the page view `controller`: the web view's, unless a
    // test set a factory.
    static std::unique_ptr<VisualizerPageBridge> create(QObject *controller);
    static Factory setFactory(Factory factory);
};

class WebViewScriptBridge;

// Forwards a page's result to its bridge while the bridge is there; it lives
// with the page view, so a result that comes after the screen went is dropped.
class VisualizerScriptReceiver : public QObject {
    Q_OBJECT
public:
    explicit VisualizerScriptReceiver(QObject *parent) : QObject(parent) {}
    QPointer<WebViewScriptBridge> bridge;
    Q_INVOKABLE void finish(int callId, const QJSValue &result);
};

// Evaluates through the page view's runJavaScript(script, callback); the
// callback reaches finish() of this object.
class WebViewScriptBridge : public QObject, public VisualizerPageBridge {
    Q_OBJECT
public:
    explicit WebViewScriptBridge(QObject *controller);
    ~WebViewScriptBridge() override;

    void evaluate(const QString &script, Done done) override;
    void cancelAll() override;

    Q_INVOKABLE void finish(int callId, const QJSValue &result);

private:
    QPointer<QObject> m_controller;
    QPointer<VisualizerScriptReceiver> m_receiver;
    QHash<int, Done> m_pending;
    int m_nextId = 0;
};
