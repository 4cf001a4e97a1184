/*
 * Loads the options of the name and specialization pickers and edits the chosen ones, either in
 * the form's object or in the picker's own lists. The getters read from the target when one is set
 * and the edits write to the same place, so both sides must keep making the same choice. The
 * target's signal is passed on as the picker's own, which lets changes made elsewhere in the form
 * reach the open picker.
 */
#include "components/shared/pickers/picker_models.h"

#include "common/actions/pages/artist_page_requests.h"
#include "ff/haptic_feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

void PickedNames::setNames(const QStringList &names)
{
    // Order counts in this comparison: the same names in another order are a change.
    if (names == m_names)
        return;
    m_names = names;
    Q_EMIT changed();
}

void PickedNames::add(const QString &name)
{
    if (m_names.contains(name))
        return;
    m_names.append(name);
    Q_EMIT changed();
}

void PickedNames::remove(const QString &name)
{
    if (m_names.removeAll(name) > 0)
        Q_EMIT changed();
}

void PickedSpecializations::set(const QStringList &titles, const QStringList &values)
{
    if (titles == m_titles && values == m_values)
        return;
    m_titles = titles;
    m_values = values;
    Q_EMIT changed();
}

void NamePickerModel::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    // This only notifies. The options are fetched by load(), which uses the kind set when it
    // starts.
    m_kind = kind;
    Q_EMIT changed();
}

void NamePickerModel::setSelected(const QStringList &names)
{
    // This fills the picker's own list, which selected() does not read while a target is set.
    m_selected = names;
    m_selected.removeDuplicates();
    Q_EMIT changed();
}

void NamePickerModel::setTarget(PickedNames *target)
{
    if (target == m_target)
        return;
    // Otherwise the former target would go on triggering this picker's notice.
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target)
        connect(m_target, &PickedNames::changed, this, &NamePickerModel::changed);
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
    // Copied before the wait, so that the request and the key read from its reply stay the same
    // even if the kind changes meanwhile.
    const QString kind = m_kind;
    const ApiReply reply = co_await ArtistPageRequests::autocomplete(kind);
    // A failed reply leaves the earlier options in place and sends no notice.
    if (!self || self->isDisposed() || !reply.success())
        co_return;
    m_all = distinctNames(reply.value(kind));
    Q_EMIT changed();
}

void NamePickerModel::add(const QString &name)
{
    // Only a suggested name is accepted, so free text is dropped, and so is every name before the
    // options have loaded. The query is cleared in either case.
    if (m_all.contains(name)) {
        if (m_target)
            m_target->add(name);
        else if (!m_selected.contains(name))
            m_selected.append(name);
    }
    m_query.clear();
    Q_EMIT changed();
}

void NamePickerModel::remove(const QString &name)
{
    if (m_target)
        m_target->remove(name);
    else
        m_selected.removeAll(name);
    Q_EMIT changed();
}

QString NamePickerModel::result() const
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(selected())).toJson(QJsonDocument::Compact));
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

void SpecializationPickerModel::setTarget(PickedSpecializations *target)
{
    if (target == m_target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target)
        connect(m_target, &PickedSpecializations::changed, this, &SpecializationPickerModel::changed);
    Q_EMIT changed();
}

QList<SpecializationRow> SpecializationPickerModel::rows() const
{
    QList<SpecializationRow> out;
    // A row is chosen by its value alone; the title plays no part.
    for (const Specialization &s : m_options)
        out.append({s.title, s.value, selectedValues().contains(s.value)});
    return out;
}

void SpecializationPickerModel::toggle(const QString &value)
{
    HapticFeedback::instance().lightImpact();
    // A value not among the loaded options changes nothing and sends no notice; only the haptic
    // tick is felt.
    for (const Specialization &s : m_options) {
        if (s.value != value)
            continue;
        // Both lists are edited as copies and stored together, so a target announces titles and
        // values in one change.
        QStringList values = selectedValues();
        QStringList titles = selectedTitles();
        // The value, then the title, each taken out when there, else added at the end.
        if (!values.removeOne(s.value))
            values.append(s.value);
        // With values a, b and titles A, B, toggling a leaves b and B; toggling it again gives b,
        // a and B, A, so the positions still match.
        if (!titles.removeOne(s.title))
            titles.append(s.title);
        if (m_target) {
            m_target->set(titles, values);
        } else {
            m_values = values;
            m_titles = titles;
        }
        Q_EMIT changed();
        return;
    }
}

QString SpecializationPickerModel::result() const
{
    const QJsonObject json{{QStringLiteral("titles"), QJsonArray::fromStringList(selectedTitles())},
                           {QStringLiteral("values"), QJsonArray::fromStringList(selectedValues())}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}
