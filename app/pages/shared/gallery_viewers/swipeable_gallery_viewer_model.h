#pragma once
// The full-window gallery viewers: one page per image, paged sideways, or
// one video of a list at a time. Previous and next jump without animation;
// reaching the last item asks the caller for more, and its answer is the
// whole list from then on. The viewer tells its caller as it opens and
// closes, and keeps the narrow layout's floating player hidden meanwhile.

#include "components/shared/gallery_viewer/gallery_viewer_session.h"
#include "ff/ff_model.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The viewer's images as rows, so that a longer list adds pages and the
// ones shown stay where they are.
class GalleryViewerImageRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { AddressRole = Qt::UserRole + 1, SvgRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_addresses.size());
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // True when the rows were made anew (the pager then starts at its first).
    bool setItems(const QJsonArray &items);
    QString addressAt(int row) const { return row >= 0 && row < m_addresses.size() ? m_addresses.at(row) : QString(); }

private:
    QStringList m_addresses;
};

class SwipeableGalleryViewerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString viewerSession READ viewerSession WRITE setViewerSession NOTIFY changed)
    Q_PROPERTY(bool videos READ videos NOTIFY changed)
    Q_PROPERTY(QAbstractListModel *pages READ pages CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool showPrevious READ showPrevious NOTIFY changed)
    Q_PROPERTY(bool showNext READ showNext NOTIFY changed)
    // The selected video, as the player takes it.
    Q_PROPERTY(QString videoId READ videoId NOTIFY changed)
    Q_PROPERTY(bool videoOwner READ videoOwner NOTIFY changed)
    Q_PROPERTY(bool videoFromService READ videoFromService NOTIFY changed)
    Q_PROPERTY(QString videoUrl READ videoUrl NOTIFY changed)

public:
    explicit SwipeableGalleryViewerModel(QObject *parent = nullptr);

    QString viewerSession() const { return m_handle; }
    void setViewerSession(const QString &handle);
    bool videos() const;
    QAbstractListModel *pages() { return &m_pages; }
    int count() const { return int(m_items.size()); }
    int selectedIndex() const { return m_index; }
    bool loading() const { return m_loads > 0; }
    bool showPrevious() const { return m_index > 0; }
    bool showNext() const { return m_index < count() - 1 || loading(); }
    QString videoId() const;
    bool videoOwner() const;
    bool videoFromService() const;
    QString videoUrl() const;

    // The pager shows page `index` (a swipe, a key or a jump).
    Q_INVOKABLE void pageChanged(int index);
    // The buttons; on the images the pager then jumps (jumpTo).
    Q_INVOKABLE void selectNext();
    Q_INVOKABLE void selectPrevious();
    // A sideways drag over the video ended: towards the right the previous
    // one, towards the left the next; no velocity, nothing.
    Q_INVOKABLE void dragEnded(double velocity);
    Q_INVOKABLE void imageFailed(const QString &address) const;

Q_SIGNALS:
    void changed();
    // The image pager goes to `index` at once; with `report` it tells the
    // page it arrived at (pageChanged), as after a swipe.
    void jumpTo(int index, bool report);

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    QCoro::Task<void> loadMore();
    void setItems(const QJsonArray &items);
    void setPages();
    QJsonObject selectedVideo() const;

    QString m_handle;
    std::shared_ptr<GalleryViewerSession> m_session;
    QJsonArray m_items;
    int m_index = 0;
    int m_loads = 0;
    // The rows are being replaced: the pager's own moves are not the user's.
    bool m_settling = false;
    bool m_opened = false;
    QString m_hiddenOnRoute;
    GalleryViewerImageRows m_pages;
};
