#pragma once
// The gallery of one profile: photos or videos, page by page on the one
// pager (a tab change or a refresh starts a new generation, so a late page
// of the other tab is dropped). The owner deletes items and retitles videos;
// anyone may ask to make a photo their own profile picture (the platform
// decides).

#include "common/models/profile_values.h"
#include "common/utils/paged_json_list.h"
#include "ff/ff_model.h"

class ApiReply;

#include <QAbstractListModel>
#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

// The gallery's cards for the grid: one row a photo or video, with the
// roles its card draws. Pages are appended as rows, so the cards already made
// stay (a list property would rebuild every card, and reload its picture, at
// each page and each change of the loading flag).
class GalleryItemRows : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        UrlRole,
        TitleRole,
        ViewCountRole,
        HasViewCountRole,
        VideoUrlRole,
        StoredVideoRole,
        ThumbnailRole
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The whole list anew (a first page, a tab change, a refresh).
    void reset(const QJsonArray &items);
    // Items added after the rows there are.
    void append(const QJsonArray &items, int from);
    // A linked video's thumbnail once it is known, for the rows still showing it.
    void setThumbnail(const QString &id, const QString &embedId, const QString &url);

private:
    struct Row {
        QString id;
        QString url;
        QString title;
        int viewCount = 0;
        bool hasViewCount = false;
        QString videoUrl;
        bool storedVideo = false;
        QString embedId;
        QString thumbnail;
    };
    static Row rowOf(const QJsonValue &value);
    QList<Row> m_rows;
};

class GalleryScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant profileJSON READ profileJSON WRITE setProfileJSON NOTIFY configurationChanged)
    Q_PROPERTY(QString profileKeyword READ profileKeyword WRITE setProfileKeyword NOTIFY configurationChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)
    // The acting keyword is in: the grid shows its cards only then, so the
    // owner's controls never come after them.
    Q_PROPERTY(bool ownKeywordKnown READ ownKeywordKnown NOTIFY changed)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY changed)
    // [{id, path, url, isStoredVideo, storedVideoUrl, embedId, title, viewCount}]
    Q_PROPERTY(QList<GalleryItem> items READ items NOTIFY changed)
    // The same items as rows, for the grid.
    Q_PROPERTY(QAbstractListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // A profile page's block: pages of 12 in a window 1080 or more wide, of
    // 6 in a narrower one, judged at each start; otherwise the listings that
    // fill the page area's grid.
    Q_PROPERTY(bool profileBlock READ profileBlock WRITE setProfileBlock NOTIFY configurationChanged)
    // The tab the first page is of ("photos" unless set before the start).
    Q_PROPERTY(QString initialTab READ selectedTab WRITE setInitialTab NOTIFY changed)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY changed)
    // A full-window viewer opened from here is showing.
    Q_PROPERTY(bool viewerOpen READ viewerOpen NOTIFY viewerOpenChanged)

public:
    // The page size until the window has been measured.
    static constexpr int kPageSize = 12;
    explicit GalleryScreenModel(QObject *parent = nullptr);

    QVariant profileJSON() const { return m_routeMap; }
    void setProfileJSON(const QVariant &json);
    QString profileKeyword() const { return m_routeKeyword; }
    void setProfileKeyword(const QString &keyword);
    // The route's profile's name; empty when the route brought a keyword only.
    QString subtitle() const { return m_routeTitle; }
    QString selectedTab() const { return m_tab; }
    bool loading() const { return m_loading; }
    bool hasProfile() const { return m_profile.isValid(); }
    bool isOwner() const;
    bool ownKeywordKnown() const { return m_ownKeyword.has_value(); }
    bool atEnd() const { return m_list.pager().atEnd(); }
    QList<GalleryItem> items() const;
    QAbstractListModel *rows() { return &m_rows; }
    int count() const { return m_list.count(); }
    QString emptyText() const { return QStringLiteral("No ") + m_tab + QStringLiteral(" uploaded"); }
    const PagedJsonList &list() const { return m_list; }
    QString keyword() const { return m_profile.keyword.isEmpty() ? m_routeKeyword : m_profile.keyword; }

    Q_INVOKABLE void selectTab(const QString &type);
    // A horizontal swipe: negative velocity goes to videos, positive to photos.
    Q_INVOKABLE void swipe(double velocity);
    Q_INVOKABLE void loadMore();
    // The full-window viewer of the tab's items, at `index`.
    Q_INVOKABLE bool openViewer(int index);
    bool viewerOpen() const { return m_viewerOpen; }
    // The viewers' load-more: the next page, then the whole list; at once
    // the list there is while a page is on its way. None once the model is gone.
    QCoro::Task<std::optional<QJsonArray>> loadMoreForViewer();
    // The page size anew from the grid that fills the page area (a new
    // orientation); fewer items than that ask for the next page.
    Q_INVOKABLE void updatePageSize();
    int pageSize() const { return m_list.pager().pageSize(); }
    bool profileBlock() const { return m_profileBlock; }
    void setProfileBlock(bool block);
    // The block's page size for the window its view is shown in.
    int blockPageSize() const;
    void setInitialTab(const QString &type);
    // The listings that fill the page area's grid; 12 before it is measured.
    static int pageSizeForWindow();
    Q_INVOKABLE QCoro::QmlTask refresh();
    Q_INVOKABLE QCoro::QmlTask deleteItem(int index);
    // The owner's delete control: "Delete Photo?" or "Delete Video?" first;
    // only its confirm button deletes.
    Q_INVOKABLE void askToDelete(QObject *context, int index);
    // The owner's title control on a video: the title sheet, after which
    // the videos are read again.
    Q_INVOKABLE void openTitleSheet(QObject *context, int index);
    // A long press on a photo, anyone's: the sheet that makes it the
    // signed-in user's picture.
    Q_INVOKABLE void openSetPictureSheet(QObject *context, int index);
    // The owner's upload sheets; each reloads the tab after an upload.
    Q_INVOKABLE void openUpload(QObject *context, const QString &kind);

    QCoro::Task<void> fetch(Pager::Page page, bool showLoader);
    // Pull to refresh: the first page again, the list kept until it lands.
    QCoro::Task<void> reload();
    QCoro::Task<bool> deleteAt(int index);

Q_SIGNALS:
    void changed();
    void configurationChanged();
    // A first page (of a start, a tab change or a refresh) came back empty.
    void firstPageEmpty();
    void viewerOpenChanged();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> start();
    QCoro::Task<void> readOwnKeyword();
    // The next page (with its placeholders); false when none was asked.
    QCoro::Task<bool> loadNext();
    std::optional<GalleryItem> itemAt(int index) const;
    bool ownerEditLanded(const ApiReply &reply, const QString &done = QString());
    // Starts the lookups of the linked videos' thumbnails from row `from` on.
    void resolveThumbnails(int from);

    QVariant m_routeMap;
    QString m_routeKeyword;
    QString m_routeTitle;
    ProfilePage m_profile;
    std::optional<QString> m_ownKeyword;
    QString m_tab = QStringLiteral("photos");
    bool m_loading = false;
    bool m_profileBlock = false;
    bool m_started = false;
    bool m_viewerOpen = false;
    PagedJsonList m_list{Pager::Kind::Offset, kPageSize, &PagedJsonList::plainId};
    GalleryItemRows m_rows;
};
