#pragma once
// Artist pages on the local platforms: the pages of a user and the
// invitations to others, joining, acting as a page, leaving and deleting,
// members with roles and revenue splits, invitations and page creation.
// The platform keeps the rules the client shows: only a page's admins
// invite, change splits and roles or remove others; a split lies between 0
// and 100; an admin takes the role from no one's row but another's; the last
// admin does not leave; only members act as a page.

#include "support/fake_platform.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct ArtistPageState {
    struct Page {
        QString id; // the page's profile id
        QString groupId;
        QString name;
        QString keyword;
        QString imagePath;
        QString accountType;
        QStringList genres;
    };
    struct Person {
        QString profileId;
        QString personId;
        QString name;
        QString keyword;
        QString imagePath;
    };
    struct Membership {
        QString groupId;
        QString profileId;
        bool admin = false;
        bool pending = false;
        QString split; // percent, as last set
    };

    QList<Page> pages;
    QHash<QString, Person> people; // by profile id
    QList<Membership> memberships;
    // The profile each user acts as, by main profile id (absent: their own).
    QHash<QString, QString> acting;
    int nextGroup = 901;
    int nextProfile = 9601;
    // The signed-in user's main profile id; none refuses the request.
    std::function<std::optional<QString>(const RecordedRequest &)> viewer;

    const Page *page(const QString &groupId) const;
    const Page *pageByProfile(const QString &profileId) const;
    Membership *membership(const QString &groupId, const QString &profileId);
    bool isAdmin(const QString &groupId, const QString &profileId) const;
    // The profile `userProfileId` acts as now.
    QString actingProfile(const QString &userProfileId) const { return acting.value(userProfileId, userProfileId); }
};

namespace ArtistPageRoutes {
void install(FakePlatform &platform, std::shared_ptr<ArtistPageState> state);
} // namespace ArtistPageRoutes
