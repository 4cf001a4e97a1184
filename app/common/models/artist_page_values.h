#pragma once
// Artist pages: group profiles (a band, a label) under a user's main account,
// their members with roles and revenue splits, and the account types a new
// page may take. Read once from the platform's replies; the rules of who may
// do what to a page or a member are here, so every view and the actions ask
// the same question the same way.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

// One page of the dashboard's "Active" or "Pending Invites" list.
struct ArtistPage {
    Q_GADGET
    QML_VALUE_TYPE(artistPage)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString id;      // the page's profile id
    QString groupId; // names the page in every page request
    QString name;
    QString imagePath;
    QString accountType;
    // The viewer's relation to the page.
    bool viewerIsAdmin = false;
    QString viewerProfileId; // the profile under which the viewer is a member
    QJsonObject json;        // as received, handed to the sheets

    static ArtistPage fromJson(const QJsonObject &json);
    static QList<ArtistPage> listFromJson(const QJsonValue &value);

    // What the viewer may do with the page, acting as `actingProfileId`.
    bool canSwitchTo(const QString &actingProfileId) const { return !id.isEmpty() && id != actingProfileId; }
    bool canEdit() const { return viewerIsAdmin; }
    // Leaving or deleting the viewer's own main profile makes no sense.
    bool canLeave() const { return !id.isEmpty() && id != viewerProfileId; }
    bool canDelete() const { return canLeave() && viewerIsAdmin; }
    // "Artist (You)" for the page acted as, "Band " otherwise.
    QString roleLine(const QString &actingProfileId) const;
};

// The user's pages as the dashboard reads them, and the profile the user acts as.
struct ArtistPagesReply {
    QString actingProfileId;
    QList<ArtistPage> active;
    QList<ArtistPage> pending;

    static ArtistPagesReply fromJson(const QJsonObject &reply);
};

// One member of a page: an admin, a member or a pending invitee.
struct PageMember {
    QString id;       // profile id, sent by the role and removal requests
    QString personId; // part of the split path
    QString name;
    QString keyword;
    QString imagePath;
    QString splitText; // the revenue split in percent as text; empty when none
    bool isAdmin = false;
    // The viewer's relation to the page, as the platform sends it in every entry.
    bool viewerIsAdmin = false;
    QString viewerId;

    static PageMember fromJson(const QJsonObject &json);
    static QList<PageMember> listFromJson(const QJsonValue &value);

    bool isViewer() const { return !id.isEmpty() && id == viewerId; }
};

// A page's members reply: its three sections.
struct PageMembersReply {
    QList<PageMember> admins;
    QList<PageMember> members;
    QList<PageMember> pending;

    static PageMembersReply fromJson(const QJsonObject &reply);
};

namespace PageLocations {
// The place names a location search's reply suggests (its first list of
// names), in order; anything that is no text is skipped.
QStringList suggestionsOf(const QJsonObject &reply);
} // namespace PageLocations

// A profile the invite search found, not in the page yet.
struct PageInvitee {
    QString id; // sent by the invitation
    QString name;
    QString imagePath;

    static PageInvitee fromJson(const QJsonObject &json);
    static QList<PageInvitee> listFromJson(const QJsonValue &value);
    // The people of an invite search's reply.
    static QList<PageInvitee> searchResultsFromJson(const QJsonObject &reply);
};

// Which controls a member's row offers. Every viewer sees the split field
// outside the Pending section (the platform decides who may save it); an
// admin may remove any row, their own too, and takes the admin role from
// every admin but themselves.
struct MemberControls {
    bool split = false;
    bool makeAdmin = false;
    bool removeAdmin = false;
    bool remove = false;

    static MemberControls of(const PageMember &member, bool pendingSection);
    bool operator==(const MemberControls &) const = default;
};

namespace PageSplits {
// What a split field keeps of typed text: its leading digits, at most one
// decimal point and the digits after it ("1.2.3" keeps "1.2", "a" keeps "").
QString filterInput(const QString &typed);
// Why `text` cannot be saved as a split, or none: only a blank text is kept
// back; any other (0, 150, a lone point) goes as typed and the platform decides.
std::optional<QString> problem(const QString &text);
} // namespace PageSplits

// An account type a page may take, and which of the form's sections it asks for.
struct AccountType {
    Q_GADGET
    QML_VALUE_TYPE(pageAccountType)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool specializations MEMBER specializations CONSTANT)
    Q_PROPERTY(bool genres MEMBER genres CONSTANT)
    Q_PROPERTY(bool instruments MEMBER instruments CONSTANT)
    Q_PROPERTY(bool bio MEMBER bio CONSTANT)
    Q_PROPERTY(bool goals MEMBER goals CONSTANT)
    Q_PROPERTY(bool experience MEMBER experience CONSTANT)
    Q_PROPERTY(bool influences MEMBER influences CONSTANT)

public:
    QString title;
    QString value;
    bool specializations = false;
    bool genres = false;
    bool instruments = false;
    bool bio = false;
    bool goals = false;
    bool experience = false;
    bool influences = false;

    static AccountType fromJson(const QJsonObject &json);
    static QList<AccountType> listFromJson(const QJsonValue &value);
};

// A specialization of the platform's fixed list.
struct Specialization {
    QString title;
    QString value;
    static QList<Specialization> listFromJson(const QJsonValue &value);
};

// What the create-page form holds; the request is made from it.
struct NewPageForm {
    QString name;
    std::optional<AccountType> accountType;
    QString location;
    QStringList specializationTitles;
    QStringList specializationValues;
    QStringList genres;
    QStringList instruments;
    QString biography;
    QString goals;
    QString experience;
    QString influences;

    // The first missing input, in the form's order, or none.
    std::optional<QString> problem() const;
    // The create request's fields in order: the nine fixed ones always, then
    // one per chosen specialization. Sections the chosen account type hides
    // keep what was entered in them, and it is sent.
    QList<std::pair<QString, QString>> fields() const;
};

// The names a genre or instrument search offers: those of `options`
// containing `typed` in any case; nothing for an empty text.
QStringList matchingNames(const QStringList &options, const QString &typed);
// The names of a reply list once each, each at its first place.
QStringList distinctNames(const QJsonValue &value);
