#pragma once
// The genre, instrument and specialization pickers of the create-page form.
// Given the form's own selection (PickedNames, PickedSpecializations) a
// picker edits it in place, so what was picked stays in the form however the
// sheet closes; "Save" also hands it back as JSON text (an array of names, or
// {"titles", "values"} for specializations).

#include "common/models/artist_page_values.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A form's chosen names, which a picker edits in place.
class PickedNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form that owns it")
    Q_PROPERTY(QStringList names READ names NOTIFY changed)

public:
    explicit PickedNames(QObject *parent = nullptr) : QObject(parent) {}
    QStringList names() const { return m_names; }
    void setNames(const QStringList &names);
    // Appends a name not yet there.
    void add(const QString &name);
    void remove(const QString &name);

Q_SIGNALS:
    void changed();

private:
    QStringList m_names;
};

// A form's chosen specializations: titles and values in step.
class PickedSpecializations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form that owns it")
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(QStringList values READ values NOTIFY changed)

public:
    explicit PickedSpecializations(QObject *parent = nullptr) : QObject(parent) {}
    QStringList titles() const { return m_titles; }
    QStringList values() const { return m_values; }
    void set(const QStringList &titles, const QStringList &values);

Q_SIGNALS:
    void changed();

private:
    QStringList m_titles;
    QStringList m_values;
};

// What the pickers share: the options load once the view starts, every
// change is the one notice, and "Save" takes result().
class PickerModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using FFModel::FFModel;
    // The selection as the form takes it back: JSON text.
    Q_INVOKABLE virtual QString result() const = 0;

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override { load(); }
    virtual QCoro::Task<void> load() = 0;
};

class NamePickerModel : public PickerModel {
    Q_OBJECT
    QML_ELEMENT
    // "genres" or "instruments": the list the platform suggests from.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QStringList selected READ selected WRITE setSelected NOTIFY changed)
    // The form's list, edited in place; none: the picker's own list.
    Q_PROPERTY(PickedNames *target READ target WRITE setTarget NOTIFY changed)
    // Every name the platform suggests; the field shows those the typed text matches.
    Q_PROPERTY(QStringList allNames READ allNames NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QStringList options READ options NOTIFY changed)

public:
    explicit NamePickerModel(QObject *parent = nullptr) : PickerModel(parent) {}

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QStringList selected() const { return m_target ? m_target->names() : m_selected; }
    void setSelected(const QStringList &names);
    PickedNames *target() const { return m_target; }
    void setTarget(PickedNames *target);
    QStringList allNames() const { return m_all; }
    QString query() const { return m_query; }
    void setQuery(const QString &text);
    // The names offered for the query.
    QStringList options() const { return matchingNames(m_all, m_query); }

    // Adds a name (once) and clears the search.
    Q_INVOKABLE void add(const QString &name);
    Q_INVOKABLE void remove(const QString &name);
    QString result() const override;

private:
    QCoro::Task<void> load() override;

    QString m_kind = QStringLiteral("genres");
    QStringList m_all;
    QStringList m_selected;
    QPointer<PickedNames> m_target;
    QString m_query;
};

// One specialization as the picker draws it.
struct SpecializationRow {
    Q_GADGET
    QML_VALUE_TYPE(specializationRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool chosen MEMBER chosen CONSTANT)

public:
    QString title;
    QString value;
    bool chosen = false;
};

class SpecializationPickerModel : public PickerModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList selectedTitles READ selectedTitles WRITE setSelectedTitles NOTIFY changed)
    Q_PROPERTY(QStringList selectedValues READ selectedValues WRITE setSelectedValues NOTIFY changed)
    // The form's lists, edited in place; none: the picker's own.
    Q_PROPERTY(PickedSpecializations *target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(QList<SpecializationRow> rows READ rows NOTIFY changed)

public:
    explicit SpecializationPickerModel(QObject *parent = nullptr) : PickerModel(parent) {}

    QStringList selectedTitles() const { return m_target ? m_target->titles() : m_titles; }
    void setSelectedTitles(const QStringList &titles);
    QStringList selectedValues() const { return m_target ? m_target->values() : m_values; }
    void setSelectedValues(const QStringList &values);
    PickedSpecializations *target() const { return m_target; }
    void setTarget(PickedSpecializations *target);
    QList<SpecializationRow> rows() const;

    Q_INVOKABLE void toggle(const QString &value);
    QString result() const override;

private:
    QCoro::Task<void> load() override;

    QList<Specialization> m_options;
    QStringList m_titles;
    QStringList m_values;
    QPointer<PickedSpecializations> m_target;
};
