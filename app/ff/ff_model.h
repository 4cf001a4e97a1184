#pragma once
// Base of every screen and component model. A model is initialised once, however
// many views ask for it, and disposed once, by its owner: the page, the parent
// model that handed it down, or the component itself when nobody did.
//
// A model declared in QML follows its view: it is initialised with the view
// when its declaration completes, and disposed when the view or the model's
// own declaration goes. The view is the object the model is declared in, or
// `view` where that is another one.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>


class FFModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Models are made by their screens")
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY lifecycleChanged)
    Q_PROPERTY(bool isDisposed READ isDisposed NOTIFY lifecycleChanged)
    Q_PROPERTY(bool disposeWithComponent READ disposeWithComponent NOTIFY disposeWithComponentChanged)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit FFModel(QObject *parent = nullptr);
    ~FFModel() override;

    // The view the model serves: the one given, else the object it is declared
    // in or the one it was initialised with. The lifecycle follows the view it
    // has when its declaration completes; a later one changes nothing of it.
    QObject *view() const { return m_view; }
    void setView(QObject *view);

    bool isInitialized() const { return m_isInitialized; }
    bool isDisposed() const { return m_isDisposed; }
    // True until a parent hands the model down (wrapWithModel).
    bool disposeWithComponent() const { return m_disposeWithComponent; }
    void setDisposeWithComponent(bool value);

    // Runs initState the first time only (never on a disposed model).
    Q_INVOKABLE void init(QObject *context);
    // Releases what initState made; a second call does nothing, and a model
    // that was never initialised has nothing to release.
    Q_INVOKABLE void dispose();
    // What a component calls when it goes away: disposes only a model it owns.
    Q_INVOKABLE void maybeDispose();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void lifecycleChanged();
    void disposeWithComponentChanged();
    void viewChanged();

protected:
    // A model that follows its view releases its state before a deferred deletion.
    bool event(QEvent *event) override;

    // Creates controllers and child models (with createModel and the same context).
    virtual void initState(QObject *context) = 0;
    // Releases them, child models included; a model whose state goes with it
    // has nothing to do.
    virtual void disposeState() {}

private:
    Q_SLOT void viewGoes();
    void followView();

    QPointer<QObject> m_view;
    bool m_isInitialized = false;
    bool m_disposeWithComponent = true;
    bool m_isDisposed = false;
    bool m_followsView = false;
    QMetaObject::Connection m_viewDestroyed;
    QMetaObject::Connection m_declarationDestroyed;
};

namespace ffmodel_detail {
// The nearest model of exactly `type` handed down to `context` or above it
// (visual parents first, then object parents); null when there is none.
FFModel *findProvided(QObject *context, const QMetaObject *type);
} // namespace ffmodel_detail

// Hands `model` down to `child` and its subtree: the child's createModel finds it
// instead of building a second one, and the child no longer disposes it.
QObject *wrapWithModel(FFModel *model, QObject *child);

// The model of class T handed down to `context` or above, or a new one from
// `builder`; either way initialised (once) with `context`.
template <class T>
T *createModel(QObject *context, const std::function<T *()> &builder)
{
    static_assert(std::is_base_of_v<FFModel, T>);
    T *model = static_cast<T *>(ffmodel_detail::findProvided(context, &T::staticMetaObject));
    if (!model)
        model = builder();
    if (model)
        model->init(context);
    return model;
}

class QQmlEngine;
class QJSEngine;

// The same helpers for views.
class FFModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FFModels &instance();
    static FFModels *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE QObject *wrapWithModel(FFModel *model, QObject *child) { return ::wrapWithModel(model, child); }
    // `className` is the model's C++ class name.
    Q_INVOKABLE FFModel *providedModel(QObject *context, const QString &className) const;

private:
    FFModels() = default;
};
