#pragma once
// The members sheet of a page: its admins, members and invitees, the invite
// search, and each row's split and role controls as the member rules allow.
// Every change reads the members again and tells the opener (`changeCallback`), so
// the dashboard reads its lists again once the sheet closes.

#include "common/models/artist_page_values.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One member's row, with the controls the member rules allow.
struct PageMemberRow {
    Q_GADGET
    QML_VALUE_TYPE(pageMemberRow)
    Q_PROPERTY(QString section MEMBER section CONSTANT)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString pictureUrl MEMBER pictureUrl CONSTANT)
    Q_PROPERTY(QString split MEMBER split CONSTANT)
    Q_PROPERTY(bool isAdmin MEMBER isAdmin CONSTANT)
    Q_PROPERTY(bool showSplit MEMBER showSplit CONSTANT)
    Q_PROPERTY(bool showMakeAdmin MEMBER showMakeAdmin CONSTANT)
    Q_PROPERTY(bool showRemoveAdmin MEMBER showRemoveAdmin CONSTANT)
    Q_PROPERTY(bool showRemove MEMBER showRemove CONSTANT)
    // A change of this member runs.
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)

public:
    QString section;
    int index = 0;
    QString id;
    QString name;
    QString pictureUrl;
    QString split;
    bool isAdmin = false;
    bool showSplit = false;
    bool showMakeAdmin = false;
    bool showRemoveAdmin = false;
    bool showRemove = false;
    bool busy = false;
    bool operator==(const PageMemberRow &) const = default;
};

// "Admins", "Members" or "Pending" with its rows.
struct PageMemberSection {
    Q_GADGET
    QML_VALUE_TYPE(pageMemberSection)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(bool pending MEMBER pending CONSTANT)
    Q_PROPERTY(QList<PageMemberRow> rows MEMBER rows CONSTANT)

public:
    QString title;
    bool pending = false;
    QList<PageMemberRow> rows;
    int count() const { return int(rows.size()); }
    bool operator==(const PageMemberSection &) const = default;
};

// A profile the invite search offers.
struct PageInviteSuggestion {
    Q_GADGET
    QML_VALUE_TYPE(pageInviteSuggestion)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    // Empty for the shipped picture.
    Q_PROPERTY(QString pictureUrl MEMBER pictureUrl CONSTANT)

public:
    QString id;
    QString name;
    QString pictureUrl;
    bool operator==(const PageInviteSuggestion &) const = default;
};

class PageMembersModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ArtistPage page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QVariant changeCallback READ changeCallback WRITE setChangeCallback NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QList<PageMemberSection> sections READ sections NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // An invitation is on its way.
    Q_PROPERTY(bool isInviting READ isInviting NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchChanged)
    Q_PROPERTY(QList<PageInviteSuggestion> suggestions READ suggestions NOTIFY searchChanged)
    Q_PROPERTY(QString query READ query NOTIFY searchChanged)

public:
    explicit PageMembersModel(QObject *parent = nullptr);
    static QString view() { return QStringLiteral("PageMembersDropupWidget"); }
    // Typing rests this long before the search is sent.
    static int searchDelayMs();
    static void setSearchDelayMs(int ms);

    ArtistPage page() const { return m_page; }
    void setPage(const ArtistPage &page);
    QVariant changeCallback() const { return m_onChange; }
    void setChangeCallback(const QVariant &callback) { m_onChange = callback; }
    QString name() const { return m_page.name; }
    QList<PageMemberSection> sections() const;
    bool isLoading() const { return m_loading; }
    bool isInviting() const { return m_inviting; }
    bool isSearching() const { return m_searching; }
    QList<PageInviteSuggestion> suggestions() const { return m_suggestions; }
    QString query() const { return m_query; }

    Q_INVOKABLE QCoro::QmlTask reload();
    QCoro::Task<bool> load();
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE QCoro::QmlTask invite(const QVariant &id);
    // What a split field keeps of typed text.
    Q_INVOKABLE QString filterSplit(const QString &typed) const { return PageSplits::filterInput(typed); }
    Q_INVOKABLE QCoro::QmlTask saveSplit(const QString &section, int index, const QString &split);
    // Asks in the prompt, then makes the member an admin ("makeAdmin"),
    // takes the role ("removeAdmin") or removes them ("remove").
    Q_INVOKABLE QCoro::QmlTask ask(const QString &section, int index, const QString &what);
    Q_INVOKABLE void openProfile(const QString &section, int index) const;

Q_SIGNALS:
    void changed();
    void searchChanged();

protected:
    void initState(QObject *) override;

private:
    const QList<PageMember> *listOf(const QString &section) const;
    const PageMember *at(const QString &section, int index) const;
    QCoro::Task<void> search(QString query);
    QCoro::Task<void> afterChange(bool changed);

    ArtistPage m_page;
    QVariant m_onChange;
    bool m_inviting = false;
    QList<PageMember> m_admins;
    QList<PageMember> m_members;
    QList<PageMember> m_pending;
    bool m_loading = false;
    bool m_searching = false;
    QString m_query;
    QList<PageInviteSuggestion> m_suggestions;
    QString m_busyId;
    quint64 m_searchGeneration = 0;
    QTimer m_searchTimer;
    bool m_inviteLogged = false;
};
