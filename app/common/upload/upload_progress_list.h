#pragma once
// The rows of an upload sheet: one per upload, found by an index that only
// grows (never by position), with the exact bytes sent kept at once and the
// views told at most about 30 times a second.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UploadProgressListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the upload sheets")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        UploadIndexRole = Qt::UserRole + 1,
        FileNameRole,
        LabelRole,
        UploadProgressRole,
        UploadFailedRole,
        StatusTextRole,
        CancellableRole,
    };

    struct Entry {
        int uploadIndex = 0;
        QString fileName;
        QString label;
        qint64 bytesSent = 0;
        qint64 bytesTotal = 0;
        bool failed = false;
        bool done = false;
        double progress() const;
        // "Failed", "Success" or the whole percentage ("37%").
        QString statusText() const;
        bool cancellable() const { return !failed && !done && progress() < 1.0; }
    };

    explicit UploadProgressListModel(QObject *parent = nullptr);

    // How often views hear of progress at most; tests make it shorter.
    static int notifyIntervalMs();
    static void setNotifyIntervalMs(int ms);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_entries.size()); }

    // A new row at the end; its index is the number of rows ever added before it.
    int add(const QString &fileName, const QString &label = {});
    bool contains(int uploadIndex) const;
    std::optional<Entry> entry(int uploadIndex) const;
    QList<Entry> entries() const { return m_entries; }
    // Exact figures at once; the views later, with the next notification.
    void setProgress(int uploadIndex, qint64 bytesSent, qint64 bytesTotal);
    void setFailed(int uploadIndex);
    // Everything arrived and was accepted.
    void setDone(int uploadIndex);
    void remove(int uploadIndex);
    // A list whose failed rows leave by themselves `ms` after the failure and
    // at once by their close control; 0 (the default) keeps them until the
    // sheet goes.
    void setFailedRowLifetimeMs(int ms) { m_failedRowLifetimeMs = ms; }
    int failedRowLifetimeMs() const { return m_failedRowLifetimeMs; }

    // The row's close control.
    Q_INVOKABLE void cancel(int uploadIndex);

Q_SIGNALS:
    void countChanged();
    void cancelRequested(int uploadIndex);

private:
    int rowOf(int uploadIndex) const;
    void notifyRow(int row);
    void flush();

    QList<Entry> m_entries;
    QList<int> m_dirty; // upload indexes whose progress the views have not heard of
    int m_nextIndex = 0;
    int m_failedRowLifetimeMs = 0;
    QTimer m_notify;
};
