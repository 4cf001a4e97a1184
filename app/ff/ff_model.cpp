#include "ff/ff_model.h"

#include <QEvent>
#include <QJSEngine>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Lives as a child of the view it provides for, so it goes with that view.
class ProvidedModels : public QObject {
public:
    explicit ProvidedModels(QObject *owner) : QObject(owner) { setObjectName(QStringLiteral("__ffProvidedModels")); }
    QList<QPointer<FFModel>> models;
};

ProvidedModels *providedOn(QObject *object)
{
    return object->findChild<ProvidedModels *>(QStringLiteral("__ffProvidedModels"), Qt::FindDirectChildrenOnly);
}

QObject *parentOf(QObject *object)
{
    if (auto *item = qobject_cast<QQuickItem *>(object); item && item->parentItem())
        return item->parentItem();
    return object->parent();
}

template <class Match>
FFModel *findNearest(QObject *context, Match matches)
{
    for (QObject *o = context; o; o = parentOf(o)) {
        if (ProvidedModels *p = providedOn(o)) {
            for (const QPointer<FFModel> &m : std::as_const(p->models))
                if (m && matches(m.data()))
                    return m;
        }
    }
    return nullptr;
}

} // namespace

FFModel::FFModel(QObject *parent) : QObject(parent) {}

FFModel::~FFModel()
{
    // What is left of the model can no longer release its state: nothing may
    // reach viewGoes() from here on.
    disconnect(m_viewDestroyed);
    disconnect(m_declarationDestroyed);
}

void FFModel::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void FFModel::componentComplete()
{
    if (!m_view)
        setView(parent());
    init(m_view);
    followView();
}

void FFModel::followView()
{
    m_followsView = true;
    if (m_view)
        m_viewDestroyed = connect(m_view, &QObject::destroyed, this, &FFModel::viewGoes);
    // The declaration's end (Component.onDestruction) comes while its whole
    // tree is still standing, before the view's destruction does.
    if (QObject *attached = qmlAttachedPropertiesObject<QQmlComponent>(this)) {
        const QMetaObject *meta = attached->metaObject();
        const QMetaMethod destruction = meta->method(meta->indexOfSignal("destruction()"));
        const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("viewGoes()"));
        if (destruction.isValid() && slot.isValid())
            m_declarationDestroyed = connect(attached, destruction, this, slot);
    }
}

void FFModel::viewGoes()
{
    dispose();
}

bool FFModel::event(QEvent *event)
{
    if (event->type() == QEvent::DeferredDelete && m_followsView)
        dispose();
    return QObject::event(event);
}

void FFModel::setDisposeWithComponent(bool value)
{
    if (m_disposeWithComponent == value)
        return;
    m_disposeWithComponent = value;
    Q_EMIT disposeWithComponentChanged();
}

void FFModel::init(QObject *context)
{
    // A disposed model stays disposed: initialising it again would make what
    // nobody is left to release.
    if (m_isInitialized || m_isDisposed)
        return;
    if (!m_view)
        setView(context);
    initState(context);
    m_isInitialized = true;
    Q_EMIT lifecycleChanged();
}

void FFModel::dispose()
{
    if (m_isDisposed)
        return;
    m_isDisposed = true;
    // initState never ran: there is nothing of it to release.
    if (m_isInitialized)
        disposeState();
    Q_EMIT lifecycleChanged();
}

void FFModel::maybeDispose()
{
    if (m_disposeWithComponent)
        dispose();
}

FFModel *ffmodel_detail::findProvided(QObject *context, const QMetaObject *type)
{
    return findNearest(context, [type](const FFModel *m) { return m->metaObject() == type; });
}

QObject *wrapWithModel(FFModel *model, QObject *child)
{
    if (!model || !child)
        return child;
    model->setDisposeWithComponent(false);
    ProvidedModels *p = providedOn(child);
    if (!p)
        p = new ProvidedModels(child);
    // One model per class on a view: a newer one replaces the older.
    p->models.removeIf([model](const QPointer<FFModel> &m) {
        return !m || m->metaObject() == model->metaObject();
    });
    p->models.append(model);
    return child;
}


FFModels &FFModels::instance()
{
    static FFModels *s = new FFModels;
    return *s;
}

FFModels *FFModels::create(QQmlEngine *, QJSEngine *)
{
    FFModels *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

FFModel *FFModels::providedModel(QObject *context, const QString &className) const
{
    return findNearest(context, [&className](const FFModel *m) {
        return QLatin1String(m->metaObject()->className()) == className;
    });
}
