/*
 * Holds a conversation's messages as a Qt list model and keeps three things in step: the rows, the
 * id counts in m_ids and the signals views depend on. Each insertion path asks contains() first
 * and then records the new id, so a repeated id is skipped whether it comes from a full
 * replacement or a merge. Markup for a body is built when a role is read, using the link colour,
 * which follows the theme. A colour change therefore alters no stored message and only tells views
 * to read two roles again.
 */
#include "pages/fan_mail/fan_mail_message_list.h"

#include "common/models/fan_mail_values.h"
#include "ff/theme_controller.h"

#include <algorithm>

FanMailMessageList::FanMailMessageList(QObject *parent)
    : QAbstractListModel(parent), m_linkColor(ThemeController::instance().linkText().name())
{
    // Passing this as context drops the connection when the list is destroyed, so the lambda
    // cannot run on a dead object.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { setLinkColor(ThemeController::instance().linkText().name()); });
}

int FanMailMessageList::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant FanMailMessageList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_messages.size())
        return {};
    const FanMailMessage &m = m_messages.at(index.row());
    switch (role) {
    case IdRole:
        return m.id;
    case BodyRole:
        return m.body;
    case IsYouRole:
        return m.mine();
    case ReadRole:
        return m.read;
    case DisplayTimestampRole:
        return m.displayTimestamp;
    case LinkedBodyRole:
        // Made when a bubble is made, not for every message of a long history.
        return FanMailValues::linkedHtml(m.body, m_linkColor);
    case PlainBodyRole:
        // The markup is built here too, because plainBody decides by comparing it with the escaped
        // body.
        return plainBody(m.body, FanMailValues::linkedHtml(m.body, m_linkColor));
    default:
        return {};
    }
}

QHash<int, QByteArray> FanMailMessageList::roleNames() const
{
    return {{IdRole, "messageId"},
            {BodyRole, "body"},
            {IsYouRole, "isYou"},
            {ReadRole, "read"},
            {DisplayTimestampRole, "displayTimestamp"},
            {LinkedBodyRole, "linkedBody"},
            {PlainBodyRole, "plainBody"}};
}

void FanMailMessageList::setLinkColor(const QString &color)
{
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    // Only these two roles are computed from the colour. The empty check keeps the signal from
    // carrying a range that ends at row -1.
    if (!m_messages.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_messages.size()) - 1), {LinkedBodyRole, PlainBodyRole});
}

// Checks run from cheap to thorough, and the first character that rules plain text out ends the
// scan with an empty result. "see you" passes and is returned whole; "see  you" fails at its
// second space, because spaceBefore is still set from the first.
QString FanMailMessageList::plainBody(const QString &body, const QString &linkedBody)
{
    // Markup that is only the escaped text: no link was found and no line
    // break became <br>.
    if (body.isEmpty() || linkedBody != body.toHtmlEscaped() || body.front().isSpace())
        return {};
    bool spaceBefore = false;
    for (const QChar c : body) {
        if (c.isSpace()) {
            if (c != QLatin1Char(' ') || spaceBefore)
                return {};
            spaceBefore = true;
            continue;
        }
        spaceBefore = false;
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return {};
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return {};
        default:
            break;
        }
    }
    return body;
}

QVariantMap FanMailMessageList::at(int row) const
{
    if (row < 0 || row >= m_messages.size())
        return {};
    return m_messages.at(row).toVariantMap();
}

std::optional<FanMailMessage> FanMailMessageList::byId(qint64 id) const
{
    for (const FanMailMessage &m : m_messages)
        if (m.id == id)
            return m;
    return std::nullopt;
}

// The given order is kept, not sorted, so callers must pass messages newest first; positionFor
// searches on that order. Of two messages with one id, the first stays.
void FanMailMessageList::replaceAll(const QList<FanMailMessage> &messages)
{
    beginResetModel();
    m_messages.clear();
    // This has to be emptied before the loop, or contains() would reject messages that were in the
    // old list.
    m_ids.clear();
    for (const FanMailMessage &m : messages) {
        if (contains(m.id))
            continue;
        m_messages.append(m);
        if (m.hasId())
            ++m_ids[m.id];
    }
    endResetModel();
    Q_EMIT countChanged();
}

// Binary search over descending ids. With ids 9, 7, 4 and a new 8, 9 is greater and 7 is not, so
// the answer is row 1; a new 12 takes the early return to row 0.
qsizetype FanMailMessageList::positionFor(qint64 id) const
{
    // Newest first: the first message with a smaller id is where it goes.
    // Messages without an id keep their place and are stepped over.
    if (m_messages.isEmpty() || id >= m_messages.first().id)
        return 0;
    auto it = std::lower_bound(m_messages.cbegin(), m_messages.cend(), id,
                               [](const FanMailMessage &m, qint64 value) { return m.id > value; });
    return it - m_messages.cbegin();
}

QList<FanMailMessage> FanMailMessageList::merge(const QList<FanMailMessage> &messages, bool older)
{
    QList<FanMailMessage> added;
    // Oldest first, so each newer one lands in front of the one before it.
    QList<FanMailMessage> ordered = messages;
    if (!older)
        std::reverse(ordered.begin(), ordered.end());
    // Rows go in one at a time because a batch may scatter over the list, while each
    // beginInsertRows call announces one contiguous range. The id is recorded at once, so a
    // duplicate later in the same batch is skipped as well. With `older` set and 4 as the last id,
    // an incoming 3 is appended without a search.
    for (const FanMailMessage &m : ordered) {
        if (contains(m.id))
            continue;
        qsizetype row;
        if (!m.hasId())
            row = older ? m_messages.size() : 0;
        else if (older && (m_messages.isEmpty() || m_messages.last().id > m.id))
            row = m_messages.size();
        else
            row = positionFor(m.id);
        beginInsertRows(QModelIndex(), int(row), int(row));
        m_messages.insert(row, m);
        if (m.hasId())
            ++m_ids[m.id];
        endInsertRows();
        added.append(m);
    }
    if (!added.isEmpty())
        Q_EMIT countChanged();
    return added;
}

bool FanMailMessageList::removeId(qint64 id)
{
    if (!contains(id))
        return false;
    // Walking from the end means a removal shifts only rows already visited. An id of 0 never gets
    // here, since contains() answers false for it.
    for (qsizetype row = m_messages.size() - 1; row >= 0; --row) {
        if (m_messages.at(row).id != id)
            continue;
        beginRemoveRows(QModelIndex(), int(row), int(row));
        m_messages.removeAt(row);
        endRemoveRows();
    }
    m_ids.remove(id);
    Q_EMIT countChanged();
    return true;
}

void FanMailMessageList::clear()
{
    if (m_messages.isEmpty())
        return;
    beginResetModel();
    m_messages.clear();
    m_ids.clear();
    endResetModel();
    Q_EMIT countChanged();
}
