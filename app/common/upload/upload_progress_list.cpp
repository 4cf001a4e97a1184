/*
 * Keeps one row per upload for a Qt view and limits how often progress redraws it. Callers hold
 * the number add() returned, and each call looks up the row anew, because rows shift when others
 * are removed. Progress is stored at once but announced in batches by a timer, while failure and
 * completion are announced immediately. Transfers are not stopped here: cancel() either drops a
 * failed row or emits a request for a listener to act on.
 */
#include "common/upload/upload_progress_list.h"

#include <cmath>

namespace {
// Shared by all models; 33 ms allows about 30 batches a second. It is read when the timer starts,
// so a change applies from the next batch.
int s_notifyIntervalMs = 33;
}

double UploadProgressListModel::Entry::progress() const
{
    // Tested before the total, so a finished empty file counts as complete, not as 0.
    if (done)
        return 1.0;
    // Avoids dividing by zero while the total is unknown.
    if (bytesTotal <= 0)
        return 0.0;
    return double(bytesSent) / double(bytesTotal);
}

QString UploadProgressListModel::Entry::statusText() const
{
    // Comes first, so an upload that fails after its last byte does not read as a success.
    if (failed)
        return QStringLiteral("Failed");
    // Reached once all bytes are counted, even before setDone().
    if (progress() >= 1.0)
        return QStringLiteral("Success");
    // Rounded to the nearest whole: 1 of 3 bytes shows 33%, and 0.996 already shows 100%.
    return QString::number(qRound(progress() * 100)) + QLatin1Char('%');
}

UploadProgressListModel::UploadProgressListModel(QObject *parent) : QAbstractListModel(parent)
{
    m_notify.setSingleShot(true);
    connect(&m_notify, &QTimer::timeout, this, &UploadProgressListModel::flush);
}

int UploadProgressListModel::notifyIntervalMs() { return s_notifyIntervalMs; }
void UploadProgressListModel::setNotifyIntervalMs(int ms) { s_notifyIntervalMs = ms; }

int UploadProgressListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant UploadProgressListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case UploadIndexRole:
        return e.uploadIndex;
    case FileNameRole:
        return e.fileName;
    case LabelRole:
    case Qt::DisplayRole:
        return e.label.isEmpty() ? e.fileName : e.label;
    case UploadProgressRole:
        return e.progress();
    case UploadFailedRole:
        return e.failed;
    case StatusTextRole:
        return e.statusText();
    case CancellableRole:
        return e.cancellable();
    default:
        return {};
    }
}

QHash<int, QByteArray> UploadProgressListModel::roleNames() const
{
    return {{UploadIndexRole, "uploadIndex"},     {FileNameRole, "fileName"},
            {LabelRole, "label"},                 {UploadProgressRole, "uploadProgress"},
            {UploadFailedRole, "uploadFailed"},   {StatusTextRole, "statusText"},
            {CancellableRole, "cancellable"}};
}

int UploadProgressListModel::add(const QString &fileName, const QString &label)
{
    // Counted separately from the row, so a late report for a removed upload does not hit the row
    // that took its place.
    const int index = m_nextIndex++;
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(Entry{index, fileName, label, 0, 0, false, false});
    endInsertRows();
    Q_EMIT countChanged();
    return index;
}

int UploadProgressListModel::rowOf(int uploadIndex) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).uploadIndex == uploadIndex)
            return i;
    }
    return -1;
}

bool UploadProgressListModel::contains(int uploadIndex) const { return rowOf(uploadIndex) >= 0; }

std::optional<UploadProgressListModel::Entry> UploadProgressListModel::entry(int uploadIndex) const
{
    const int row = rowOf(uploadIndex);
    if (row < 0)
        return std::nullopt;
    return m_entries.at(row);
}

void UploadProgressListModel::notifyRow(int row)
{
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
}

void UploadProgressListModel::setProgress(int uploadIndex, qint64 bytesSent, qint64 bytesTotal)
{
    const int row = rowOf(uploadIndex);
    if (row < 0)
        return;
    Entry &e = m_entries[row];
    // A late report must not move a failed or finished row back to a percentage.
    if (e.failed || e.done)
        return;
    e.bytesSent = bytesSent;
    e.bytesTotal = bytesTotal;
    // Stores the upload's number, not its row, since rows may shift before the flush; repeated
    // reports queue it once.
    if (!m_dirty.contains(uploadIndex))
        m_dirty.append(uploadIndex);
    // A running timer is left alone; restarting it on each report would postpone the flush for as
    // long as reports kept coming quickly.
    if (!m_notify.isActive())
        m_notify.start(s_notifyIntervalMs);
}

void UploadProgressListModel::flush()
{
    // Emptied before any signal goes out, so progress set by a slot during the loop queues for the
    // next batch.
    const QList<int> dirty = std::exchange(m_dirty, {});
    for (int uploadIndex : dirty) {
        const int row = rowOf(uploadIndex);
        if (row >= 0)
            notifyRow(row);
    }
}

void UploadProgressListModel::setFailed(int uploadIndex)
{
    const int row = rowOf(uploadIndex);
    if (row < 0)
        return;
    m_entries[row].failed = true;
    m_dirty.removeAll(uploadIndex);
    notifyRow(row);
    // With a lifetime of zero or less the row stays. The model is the timer's context, so nothing
    // fires after its destruction, and remove() ignores a row already gone.
    if (m_failedRowLifetimeMs > 0)
        QTimer::singleShot(m_failedRowLifetimeMs, this, [this, uploadIndex] { remove(uploadIndex); });
}

void UploadProgressListModel::setDone(int uploadIndex)
{
    const int row = rowOf(uploadIndex);
    // A failure is final: a later completion does not overwrite it.
    if (row < 0 || m_entries.at(row).failed)
        return;
    Entry &e = m_entries[row];
    e.done = true;
    e.bytesSent = e.bytesTotal;
    m_dirty.removeAll(uploadIndex);
    notifyRow(row);
}

void UploadProgressListModel::remove(int uploadIndex)
{
    const int row = rowOf(uploadIndex);
    if (row < 0)
        return;
    // Without this, the next flush would look up a number that no longer has a row.
    m_dirty.removeAll(uploadIndex);
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void UploadProgressListModel::cancel(int uploadIndex)
{
    const std::optional<Entry> e = entry(uploadIndex);
    // Dismisses a failed row early instead of waiting for its timer. Otherwise the row stays until
    // the listener acts on the request.
    if (e && e->failed && m_failedRowLifetimeMs > 0)
        remove(uploadIndex);
    else if (e && e->cancellable())
        Q_EMIT cancelRequested(uploadIndex);
}
