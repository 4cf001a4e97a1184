#pragma once
// The rules of the multiple-choice checkbox list: which options are checked,
// what a tap does, and when the screen is told. The controller's value is what
// shows checked; the group keeps its own copy in step with it.

#include "ff/form_field_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class FFCheckboxGroupController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QStringList options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(FormFieldController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // The screen already had a selection before the group was built.
    Q_PROPERTY(bool initialized READ initialized WRITE setInitialized NOTIFY initializedChanged)
    Q_PROPERTY(QStringList checkboxValues READ checkboxValues NOTIFY checkboxValuesChanged)
    Q_PROPERTY(QStringList selectedValues READ selectedValues NOTIFY selectionChanged)

public:
    explicit FFCheckboxGroupController(QObject *parent = nullptr) : QObject(parent) {}

    QStringList options() const { return m_options; }
    void setOptions(const QStringList &options);
    FormFieldController *controller() const { return m_controller; }
    void setController(FormFieldController *controller);
    bool initialized() const { return m_initialized; }
    void setInitialized(bool v);

    QStringList checkboxValues() const { return m_checkboxValues; }
    // The controller's value; empty when it has none.
    QStringList selectedValues() const;

    // Takes the initial selection and starts listening; views do this when
    // they are complete. Without `initialized`, a non-empty initial selection
    // is reported once after the first frame. Runs once.
    void start();

    Q_INVOKABLE bool isChecked(int index) const;
    // A tap on the box of the option at `index`, turning it on or off.
    Q_INVOKABLE void setChecked(int index, bool checked);

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    void optionsChanged();
    void controllerChanged();
    void initializedChanged();
    void checkboxValuesChanged();
    void selectionChanged();
    void changed(const QStringList &selected);

private:
    void listen();
    void onControllerValueChanged();

    QStringList m_options;
    QPointer<FormFieldController> m_controller;
    bool m_initialized = false;
    bool m_started = false;
    QStringList m_checkboxValues;
    QMetaObject::Connection m_listener;
};
