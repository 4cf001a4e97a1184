#pragma once
// The pages dashboard: the pages the user is a member of ("Active") and the
// invitations not yet accepted ("Pending Invites"), with joining, each
// page's members and actions sheets, and the create form. A page's actions
// (switch to it, edit, leave, delete) are offered by PageActionsDropupModel.

#include "common/app_tour/app_tour_step.h"
#include "common/models/artist_page_values.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A tab of the dashboard: its title, its label with the count ("Active (2)").
struct PagesDashboardTab {
    Q_GADGET
    QML_VALUE_TYPE(pagesDashboardTab)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    QString title;
    QString label;
    bool selected = false;
    bool operator==(const PagesDashboardTab &) const = default;
};

// A page of the shown list, as drawn.
struct PagesDashboardRow {
    Q_GADGET
    QML_VALUE_TYPE(pagesDashboardRow)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString roleLine MEMBER roleLine CONSTANT)
    // Empty for the shipped picture.
    Q_PROPERTY(QString pictureUrl MEMBER pictureUrl CONSTANT)
    Q_PROPERTY(bool isPending MEMBER isPending CONSTANT)
    Q_PROPERTY(bool isJoining MEMBER isJoining CONSTANT)

public:
    int index = 0;
    QString name;
    QString roleLine;
    QString pictureUrl;
    bool isPending = false;
    bool isJoining = false;
    bool operator==(const PagesDashboardRow &) const = default;
};

// An action of the page's actions sheet.
struct PageAction {
    Q_GADGET
    QML_VALUE_TYPE(pageAction)
    // "switch", "edit", "leave" or "delete".
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    QString key;
    QString title;
    QString icon;
    bool operator==(const PageAction &) const = default;
};

class PagesDashboardModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The route of the page that shows it.
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(QList<PagesDashboardTab> tabs READ tabs NOTIFY changed)
    // The shown list.
    Q_PROPERTY(QList<PagesDashboardRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // While the tour is due: its controls carry their anchors, and its steps.
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY tourChanged)
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps NOTIFY tourChanged)
    Q_PROPERTY(int placeholderRowCount READ placeholderRowCount CONSTANT)

public:
    static constexpr int kPlaceholderHoldMs = 500;
    static constexpr int kTourDelayMs = 100;
    static constexpr int kPlaceholderRows = 8;

    static QString routeName();
    explicit PagesDashboardModel(QObject *parent = nullptr);

    static inline const QString kActive = QStringLiteral("Active");
    static inline const QString kPending = QStringLiteral("Pending Invites");

    QString selectedTab() const { return m_tab; }
    QList<PagesDashboardTab> tabs() const;
    QList<PagesDashboardRow> rows() const;
    bool isLoading() const { return m_loading; }
    QString emptyText() const;
    const QList<ArtistPage> &shown() const { return m_tab == kActive ? m_active : m_pending; }
    QString actingProfileId() const { return m_actingId; }

    Q_INVOKABLE void selectTab(const QString &title);
    // Reads the lists again; `showLoader` false for a pull.
    Q_INVOKABLE QCoro::QmlTask reload(bool showLoader = true);
    // A pull: light haptic feedback, then the lists again without the placeholder.
    Q_INVOKABLE QCoro::QmlTask pullToRefresh();
    static int placeholderRowCount() { return kPlaceholderRows; }
    QCoro::Task<bool> load(bool showLoader);
    Q_INVOKABLE QCoro::QmlTask join(int index);
    Q_INVOKABLE QCoro::QmlTask openMembers(int index);
    Q_INVOKABLE QCoro::QmlTask openActions(int index);
    Q_INVOKABLE QCoro::QmlTask createPage();

    bool tourKeysOn() const { return m_tourKeysOn; }
    static QList<AppTourStep> tourSteps();
    Q_INVOKABLE void tourFinished();

Q_SIGNALS:
    void changed();
    void tourChanged();
    // The tour's steps are in place: the view shows it.
    void showTourRequested();

protected:
    void initState(QObject *) override;

private:
    const ArtistPage *at(int index) const;
    void initPageTutorial();
    QCoro::Task<void> checkPageTutorial();

    QString m_tab = kActive;
    QString m_actingId;
    QList<ArtistPage> m_active;
    QList<ArtistPage> m_pending;
    bool m_loading = false;
    int m_joining = -1;
    quint64 m_generation = 0;
    bool m_tourKeysOn = false;
};

// The actions sheet of one page: the actions the viewer may take, each behind
// the confirmation prompt. A successful switch, leave or delete closes both
// the prompt and this sheet; a failure leaves this sheet open for another try.
class PageActionsDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ArtistPage page READ page WRITE setPage NOTIFY changed)
    // The id of the profile the user acts as.
    Q_PROPERTY(QString actingProfileId READ actingProfileId WRITE setActingProfileId NOTIFY changed)
    Q_PROPERTY(QVariant refreshCallback READ refreshCallback WRITE setRefreshCallback NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QList<PageAction> actions READ actions NOTIFY changed)
    Q_PROPERTY(QString busyKey READ busyKey NOTIFY changed)

public:
    explicit PageActionsDropupModel(QObject *parent = nullptr) : FFModel(parent) {}
    static QString view() { return QStringLiteral("PageActionsDropupWidget"); }

    ArtistPage page() const { return m_page; }
    void setPage(const ArtistPage &page);
    QString actingProfileId() const { return m_actingId; }
    void setActingProfileId(const QString &id);
    QVariant refreshCallback() const { return m_onRefresh; }
    void setRefreshCallback(const QVariant &callback);
    QString name() const { return m_page.name; }
    QList<PageAction> actions() const;
    QString busyKey() const { return m_busy; }

    // Asks in the prompt, then runs the action; `content` is the sheet's content item.
    Q_INVOKABLE QCoro::QmlTask run(QObject *content, const QString &key);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> runTask(QPointer<QObject> content, QString key);

    ArtistPage m_page;
    QString m_actingId;
    QVariant m_onRefresh;
    QString m_busy;
};
