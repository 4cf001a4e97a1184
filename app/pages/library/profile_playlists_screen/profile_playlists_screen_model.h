#pragma once
// The public playlists of one profile, page by page, as cards or tiles. The
// list lives in this model and goes with the screen; nothing is cached.
//
// The pages come on the one pager: a pull to refresh starts a new
// generation, so a page asked for before it is never appended after the new
// first page; a failed page is asked for again; an empty page ends the paging.

#include "components/shared/music/listing.h"
#include "components/shared/music/profile_listing_screen_model.h"

#include <QCoroQmlTask>
#include <QJsonValue>
#include <QtQml/qqmlregistration.h>

class ProfilePlaylistsScreenModel;

class ProfilePlaylistsPageContext : public ListingPageContext {
    Q_OBJECT
public:
    explicit ProfilePlaylistsPageContext(ProfilePlaylistsScreenModel *screen);
    std::function<void()> refreshPlaylistsAction() const override;

private:
    ProfilePlaylistsScreenModel *m_screen;
};

class ProfilePlaylistsScreenModel : public ProfileListingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant profileJSON READ profileJSONValue WRITE setProfileJSONValue NOTIFY profileJSONChanged)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY profileJSONChanged)
    Q_PROPERTY(int offset READ offset NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY layoutChanged)

public:
    explicit ProfilePlaylistsScreenModel(QObject *parent = nullptr);

    QJsonValue profileJSON() const { return m_profileJSON; }
    void setProfileJSON(const QJsonValue &profileJSON);
    // The route's value as the view has it.
    QVariant profileJSONValue() const { return profileJSON().toVariant(); }
    void setProfileJSONValue(const QVariant &value);
    QString profileKeyword() const;
    QString profileTitle() const;
    int offset() const { return paged().currentPage().offset; }
    int count() const { return pageSize(); }
    double gridChildAspectRatio() const;

    // A playlist page opened from here closed with "refreshPlaylists".
    Q_INVOKABLE void refreshPlaylists();

Q_SIGNALS:
    void profileJSONChanged();

protected:
    void initState(QObject *context) override;
    QCoro::Task<ApiReply> requestPage(Pager::Page page) override;
    QLatin1String listingsKey() const override { return QLatin1String("playlists"); }
    // A reply that is no map (the platform's plain-text refusal) shows no toast.
    void pageFailed(const ApiReply &reply) override;

private:
    QJsonValue m_profileJSON;
    // The profile's listing read once.
    Listing m_profile;
};
