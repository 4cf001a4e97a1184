#pragma once
// The rules of the single-choice drop-down: the label of each option, which
// option is current, the menu's search filter and what a choice does. The
// view (FFDropDown) lays them out.

#include "ff/form_field_controller.h"
#include "ff/text_editing_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class FFDropDownController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FormFieldController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY optionsChanged)
    // A list of texts, or null: each option's text form.
    Q_PROPERTY(QVariant optionLabels READ optionLabels WRITE setOptionLabels NOTIFY optionsChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY disabledChanged)
    Q_PROPERTY(TextEditingController *searchController READ searchController CONSTANT)
    // A list of texts, or null: what the search matches for each option (its label when null).
    Q_PROPERTY(QVariant searchTexts READ searchTexts WRITE setSearchTexts NOTIFY filterChanged)
    // How long the search text rests before the menu is filtered by it; 0 filters on every key.
    Q_PROPERTY(int filterDelayMs READ filterDelayMs WRITE setFilterDelayMs NOTIFY filterDelayMsChanged)
    // The search text the menu is filtered by now.
    Q_PROPERTY(QString appliedSearch READ appliedSearch NOTIFY filterChanged)

    Q_PROPERTY(QStringList labels READ labels NOTIFY optionsChanged)
    // Index of the controller's value among the options; -1 when it is none of them.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY currentChanged)
    // Indexes of the options the search text keeps, in menu order.
    Q_PROPERTY(QList<int> filteredIndexes READ filteredIndexes NOTIFY filterChanged)

public:
    explicit FFDropDownController(QObject *parent = nullptr);

    FormFieldController *controller() const { return m_controller; }
    void setController(FormFieldController *controller);
    QVariantList options() const { return m_options; }
    void setOptions(const QVariantList &options);
    QVariant optionLabels() const { return m_optionLabels; }
    void setOptionLabels(const QVariant &labels);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    TextEditingController *searchController() const { return m_search; }
    QVariant searchTexts() const { return m_searchTexts; }
    void setSearchTexts(const QVariant &texts);
    int filterDelayMs() const { return m_filterDelayMs; }
    void setFilterDelayMs(int ms);
    QString appliedSearch() const { return m_appliedSearch; }

    QStringList labels() const { return m_labels; }
    int currentIndex() const;
    QString currentLabel() const;
    QList<int> filteredIndexes() const;

    // The text form of an option when it has no label of its own.
    static QString textOf(const QVariant &option);
    // The label of each option: its own label when the list has one at its
    // index, else its text form; of equal options the last label wins.
    static QStringList labelsFor(const QVariantList &options, const QVariant &optionLabels);
    // Options whose label, lower-cased, contains the lower-cased search text.
    static QList<int> filter(const QStringList &labels, const QString &search);

    // The user chose the option at `index`; ignored while disabled.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE bool canOpen() const { return !m_disabled; }
    // The menu closed: its search text goes.
    Q_INVOKABLE void menuClosed();
    // Filters by the search text at once, without waiting for the delay.
    Q_INVOKABLE void applySearchNow();

Q_SIGNALS:
    void controllerChanged();
    void optionsChanged();
    void disabledChanged();
    void filterDelayMsChanged();
    void currentChanged();
    void filterChanged();
    // Every change of the controller's value, whoever made it.
    void changed(const QVariant &value);

private:
    void relabel();
    void onControllerValueChanged();
    void onSearchEdited();

    QPointer<FormFieldController> m_controller;
    QVariantList m_options;
    QVariant m_optionLabels;
    QStringList m_labels;
    bool m_disabled = false;
    TextEditingController *m_search;
    QVariant m_searchTexts;
    QStringList m_searchList;
    int m_filterDelayMs = 0;
    QString m_appliedSearch;
    QTimer *m_filterTimer;
    QMetaObject::Connection m_listener;
};
