/*
 * Sends scripts to a web view and brings each answer back to its C++ callback. create uses the
 * installed factory if there is one and WebViewScriptBridge otherwise. evaluate numbers the call,
 * stores its callback in m_pending and passes a JavaScript function that leads through
 * VisualizerScriptReceiver to finish. finish takes the callback out of the map, so it runs at most
 * once, and an answer that comes after cancelAll finds nothing to run.
 */
#include "pages/visualizer_screen/visualizer_page_bridge.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

VisualizerPageBridge::Factory &visualizerBridgeFactory()
{
    // Built at first use, so it does not depend on the order in which static objects are set up.
    static VisualizerPageBridge::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<VisualizerPageBridge> VisualizerPageBridge::create(QObject *controller)
{
    if (const Factory &factory = visualizerBridgeFactory())
        return factory(controller);
    return std::make_unique<WebViewScriptBridge>(controller);
}

VisualizerPageBridge::Factory VisualizerPageBridge::setFactory(Factory factory)
{
    // The former factory is returned so that the caller can put it back; an empty one brings back
    // the web view bridge.
    Factory before = std::move(visualizerBridgeFactory());
    visualizerBridgeFactory() = std::move(factory);
    return before;
}

WebViewScriptBridge::WebViewScriptBridge(QObject *controller) : m_controller(controller)
{
    if (controller) {
        auto *receiver = new VisualizerScriptReceiver(controller);
        receiver->bridge = this;
        // The receiver is a child of the controller and dies with it. Without this ownership the
        // JavaScript garbage collector could delete it first.
        QJSEngine::setObjectOwnership(receiver, QJSEngine::CppOwnership);
        m_receiver = receiver;
    }
}

WebViewScriptBridge::~WebViewScriptBridge()
{
    cancelAll();
}

void VisualizerScriptReceiver::finish(int callId, const QJSValue &result)
{
    if (bridge)
        bridge->finish(callId, result);
}

void WebViewScriptBridge::evaluate(const QString &script, Done done)
{
    QJSEngine *engine = m_controller ? qjsEngine(m_controller) : nullptr;
    if (!engine || !m_receiver) {
        // Answered at once with an invalid value, so the caller is not left waiting.
        done(QVariant());
        return;
    }
    const int callId = ++m_nextId;
    // The closure carries the receiver and the call's number, so the page's result alone is enough
    // to find its callback.
    const QJSValue makeCallback = engine->evaluate(QStringLiteral(
        "(function (receiver, callId) { return function (result) { receiver.finish(callId, result); }; })"));
    const QJSValue callback = makeCallback.call({engine->newQObject(m_receiver), QJSValue(callId)});
    // Stored before the invocation, so that an answer given during the call already finds it.
    m_pending.insert(callId, std::move(done));
    const bool invoked = QMetaObject::invokeMethod(m_controller, "runJavaScript", Q_ARG(QString, script),
                                                   Q_ARG(QJSValue, callback));
    if (!invoked) {
        if (Done failed = m_pending.take(callId))
            failed(QVariant());
    }
}

void WebViewScriptBridge::cancelAll()
{
    m_pending.clear();
}

void WebViewScriptBridge::finish(int callId, const QJSValue &result)
{
    if (Done done = m_pending.take(callId))
        done(result.toVariant());
}
