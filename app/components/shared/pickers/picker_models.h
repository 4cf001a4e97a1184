#pragma once
// The genre, instrument and specialization pickers, used by the create-page
// form and the profile edit sheets. A picker edits its own copy of the
// selection; "Save" hands it back as JSON text (an array of names, or
// {"titles", "values"} for specializations); any other close changes nothing.

#include "common/models/artist_page_values.h"
#include "ff/ff_model.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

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
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QStringList options READ options NOTIFY changed)

public:
    explicit NamePickerModel(QObject *parent = nullptr) : PickerModel(parent) {}

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QStringList selected() const { return m_selected; }
    void setSelected(const QStringList &names);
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
    Q_PROPERTY(QList<SpecializationRow> rows READ rows NOTIFY changed)

public:
    explicit SpecializationPickerModel(QObject *parent = nullptr) : PickerModel(parent) {}

    QStringList selectedTitles() const { return m_titles; }
    void setSelectedTitles(const QStringList &titles);
    QStringList selectedValues() const { return m_values; }
    void setSelectedValues(const QStringList &values);
    QList<SpecializationRow> rows() const;

    Q_INVOKABLE void toggle(const QString &value);
    QString result() const override;

private:
    QCoro::Task<void> load() override;

    QList<Specialization> m_options;
    QStringList m_titles;
    QStringList m_values;
};
