/*
 * Drives a dropdown with search over options of mixed types. Options and labels are first turned
 * into plain values, then relabel() derives one label per option, which both the current label and
 * the filter use. Search edits reach the filter through an optional delay. Choosing only writes to
 * the form controller, and its change signal then updates the current selection and reports the
 * new value.
 */
#include "ff/ff_drop_down.h"

#include "ff/value_text.h"
#include "ff/script_value.h"

#include <QHash>
#include <QJSValue>
#include <QJsonValue>

FFDropDownController::FFDropDownController(QObject *parent)
    : QObject(parent), m_search(new TextEditingController(this)), m_filterTimer(new QTimer(this))
{
    // Single shot, so each pause in typing applies the search once.
    m_filterTimer->setSingleShot(true);
    connect(m_filterTimer, &QTimer::timeout, this, &FFDropDownController::applySearchNow);
    connect(m_search, &TextEditingController::textChanged, this, &FFDropDownController::onSearchEdited);
}

void FFDropDownController::setSearchTexts(const QVariant &texts)
{
    // Script values are made plain first, so that an equal list is recognised and raises no
    // signal.
    const QVariant p = ScriptValue::plain(texts);
    if (p == m_searchTexts)
        return;
    m_searchTexts = p;
    m_searchList.clear();
    if (p.isValid() && !p.isNull())
        for (const QVariant &t : p.toList())
            m_searchList.append(ScriptValue::plain(t).toString());
    Q_EMIT filterChanged();
}

// A wait already running keeps its old length; zero or less makes edits apply at once.
void FFDropDownController::setFilterDelayMs(int ms)
{
    if (m_filterDelayMs == ms)
        return;
    m_filterDelayMs = ms;
    Q_EMIT filterDelayMsChanged();
}

void FFDropDownController::onSearchEdited()
{
    if (m_filterDelayMs <= 0) {
        applySearchNow();
        return;
    }
    // Starting again restarts the wait: with 300 ms, edits at 0 and 200 ms filter once, at 500 ms.
    m_filterTimer->start(m_filterDelayMs);
}

void FFDropDownController::applySearchNow()
{
    // Cancels a pending wait, so a direct call is not followed by a late second one.
    m_filterTimer->stop();
    if (m_appliedSearch == m_search->text())
        return;
    m_appliedSearch = m_search->text();
    Q_EMIT filterChanged();
}

void FFDropDownController::setController(FormFieldController *controller)
{
    if (m_controller == controller)
        return;
    // Disconnected first, so the old controller no longer reports changes here.
    if (m_listener)
        disconnect(m_listener);
    m_controller = controller;
    if (m_controller)
        m_listener = connect(m_controller, &FormFieldController::valueChanged, this,
                             &FFDropDownController::onControllerValueChanged);
    Q_EMIT controllerChanged();
    Q_EMIT currentChanged();
}

void FFDropDownController::setOptions(const QVariantList &options)
{
    QVariantList plainOptions;
    plainOptions.reserve(options.size());
    for (const QVariant &o : options)
        plainOptions.append(ScriptValue::plain(o));
    if (plainOptions == m_options)
        return;
    m_options = plainOptions;
    relabel();
}

void FFDropDownController::setOptionLabels(const QVariant &labels)
{
    const QVariant p = ScriptValue::plain(labels);
    if (p == m_optionLabels)
        return;
    m_optionLabels = p;
    relabel();
}

void FFDropDownController::setDisabled(bool disabled)
{
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    Q_EMIT disabledChanged();
}

void FFDropDownController::relabel()
{
    // Labels come before the signals, because handlers read the current label and the filtered
    // indexes from them.
    m_labels = labelsFor(m_options, m_optionLabels);
    Q_EMIT optionsChanged();
    Q_EMIT currentChanged();
    Q_EMIT filterChanged();
}

QString FFDropDownController::textOf(const QVariant &option)
{
    const QVariant p = ScriptValue::plain(option);
    if (!p.isValid() || p.isNull())
        return QStringLiteral("null");
    switch (p.metaType().id()) {
    case QMetaType::QString:
        return p.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(p.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueText::ofReal(p.toDouble());
    default:
        break;
    }
    // Values of other types, such as booleans, lists and maps, go through JSON; those JSON cannot
    // represent fall back to QVariant's own text.
    const QJsonValue json = QJsonValue::fromVariant(p);
    if (!json.isNull() && !json.isUndefined())
        return ValueText::of(json);
    return p.toString();
}

QStringList FFDropDownController::labelsFor(const QVariantList &options, const QVariant &optionLabels)
{
    const QVariant p = ScriptValue::plain(optionLabels);
    QStringList given;
    const bool hasLabels = p.isValid() && !p.isNull();
    if (hasLabels) {
        for (const QVariant &l : p.toList())
            given.append(ScriptValue::plain(l).toString());
    }
    QStringList own;
    own.reserve(options.size());
    // A short label list is filled up with option text: options 1, 2, 3 with the label "One" give
    // "One", "2", "3".
    for (qsizetype i = 0; i < options.size(); ++i)
        own.append(hasLabels && i < given.size() ? given.at(i) : textOf(options.at(i)));
    // Equal options share one entry of the label map: the last one's label.
    QStringList out = own;
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Searching from the end finds the last equal option. Options 1, 2, 1 labelled a, b, c
        // become c, b, c.
        for (qsizetype j = options.size() - 1; j > i; --j) {
            if (ScriptValue::sameValue(options.at(i), options.at(j))) {
                out[i] = own.at(j);
                break;
            }
        }
    }
    return out;
}

// Returns positions rather than labels, so a filtered row can be passed to choose(). An empty
// search keeps every position.
QList<int> FFDropDownController::filter(const QStringList &labels, const QString &search)
{
    const QString needle = search.toLower();
    QList<int> kept;
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i).toLower().contains(needle))
            kept.append(i);
    return kept;
}

// Gives the first equal option, or -1 without a controller, without a value, or when the value is
// not among the options.
int FFDropDownController::currentIndex() const
{
    if (!m_controller || !m_controller->hasValue())
        return -1;
    const QVariant v = m_controller->value();
    for (int i = 0; i < m_options.size(); ++i)
        if (ScriptValue::sameValue(m_options.at(i), v))
            return i;
    return -1;
}

QString FFDropDownController::currentLabel() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_labels.size() ? m_labels.at(i) : QString();
}

QList<int> FFDropDownController::filteredIndexes() const
{
    // Search texts count only with exactly one per option, as positions must line up. With 3
    // options and 2 texts, the labels are searched.
    if (m_searchList.isEmpty() || m_searchList.size() != m_labels.size())
        return filter(m_labels, m_appliedSearch);
    return filter(m_searchList, m_appliedSearch);
}

void FFDropDownController::choose(int index)
{
    // A disabled dropdown ignores choices but still follows changes made through the controller.
    if (m_disabled || !m_controller || index < 0 || index >= m_options.size())
        return;
    m_controller->setValue(m_options.at(index));
}

void FFDropDownController::menuClosed()
{
    m_search->clear();
    // Clearing may only start the delay, so the empty search is applied now and the next opening
    // shows the full list.
    applySearchNow();
}

void FFDropDownController::onControllerValueChanged()
{
    Q_EMIT currentChanged();
    // Checked after the signal, since a handler may have removed the controller.
    if (m_controller)
        Q_EMIT changed(m_controller->value());
}
