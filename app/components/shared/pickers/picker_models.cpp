#include "components/shared/pickers/picker_models.h"

#include "common/actions/pages/artist_page_requests.h"
#include "ff/haptic_feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

void NamePickerModel::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT changed();
}

void NamePickerModel::setSelected(const QStringList &names)
{
    m_selected = names;
    m_selected.removeDuplicates();
    Q_EMIT changed();
}

void NamePickerModel::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    Q_EMIT changed();
}

QCoro::Task<void> NamePickerModel::load()
{
    QPointer<NamePickerModel> self(this);
    const QString kind = m_kind;
    const ApiReply reply = co_await ArtistPageRequests::autocomplete(kind);
    if (!self || self->isDisposed() || !reply.success())
        co_return;
    m_all = distinctNames(reply.value(kind));
    Q_EMIT changed();
}

void NamePickerModel::add(const QString &name)
{
    if (m_all.contains(name) && !m_selected.contains(name))
        m_selected.append(name);
    m_query.clear();
    Q_EMIT changed();
}

void NamePickerModel::remove(const QString &name)
{
    m_selected.removeAll(name);
    Q_EMIT changed();
}

QString NamePickerModel::result() const
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(m_selected)).toJson(QJsonDocument::Compact));
}

void SpecializationPickerModel::setSelectedTitles(const QStringList &titles)
{
    m_titles = titles;
    Q_EMIT changed();
}

void SpecializationPickerModel::setSelectedValues(const QStringList &values)
{
    m_values = values;
    Q_EMIT changed();
}

QCoro::Task<void> SpecializationPickerModel::load()
{
    QPointer<SpecializationPickerModel> self(this);
    const QJsonValue reply = co_await ArtistPageRequests::specializations();
    if (!self || self->isDisposed() || !reply.isArray())
        co_return;
    m_options = Specialization::listFromJson(reply);
    Q_EMIT changed();
}

QList<SpecializationRow> SpecializationPickerModel::rows() const
{
    QList<SpecializationRow> out;
    for (const Specialization &s : m_options)
        out.append({s.title, s.value, m_values.contains(s.value)});
    return out;
}

void SpecializationPickerModel::toggle(const QString &value)
{
    HapticFeedback::instance().lightImpact();
    for (const Specialization &s : m_options) {
        if (s.value != value)
            continue;
        // Value and title go together, so the two lists stay in step.
        const qsizetype at = m_values.indexOf(value);
        if (at >= 0) {
            m_values.removeAt(at);
            if (at < m_titles.size())
                m_titles.removeAt(at);
        } else {
            m_values.append(s.value);
            m_titles.append(s.title);
        }
        Q_EMIT changed();
        return;
    }
}

QString SpecializationPickerModel::result() const
{
    const QJsonObject json{{QStringLiteral("titles"), QJsonArray::fromStringList(m_titles)},
                           {QStringLiteral("values"), QJsonArray::fromStringList(m_values)}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}
