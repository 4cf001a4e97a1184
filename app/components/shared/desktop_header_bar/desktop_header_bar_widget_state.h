#pragma once
// The header bar's state. Made with the shell frame in both layouts: at start
// it makes the header's model (kept in DesktopHeaderBarState), checks the
// session tokens, starts loading the profile when none is held, and sets the
// greeting. It follows the router's location and carries out the bar's taps.

#include "common/notifiers/desktop_header_bar_model.h"
#include "components/shared/desktop_header_bar/menu_items.h"
#include "ff/nav/route_names.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

class DesktopHeaderBarWidgetState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(DesktopHeaderBarModel *model READ model NOTIFY changed)
    Q_PROPERTY(TextEditingController *searchTextController READ searchTextController NOTIFY changed)
    // The router location last read; "" at first.
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY changed)
    // The greeting shows on the home page; the narrow header leaves out its
    // search box on discover, whose own search field is there.
    Q_PROPERTY(bool showGreeting READ showGreeting NOTIFY changed)
    Q_PROPERTY(bool showsDiscover READ showsDiscover NOTIFY changed)
    Q_PROPERTY(QString greetingText READ greetingText NOTIFY changed)
    Q_PROPERTY(QString profileName READ profileName NOTIFY changed)
    Q_PROPERTY(bool hasMultipleAccounts READ hasMultipleAccounts NOTIFY changed)
    Q_PROPERTY(bool hasUnreadMessages READ hasUnreadMessages NOTIFY changed)
    Q_PROPERTY(PictureKind pictureKind READ pictureKind NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QList<MenuItem> menuRows READ menuRows CONSTANT)
    Q_PROPERTY(bool coreAppDataReady READ coreAppDataReady NOTIFY changed)

public:
    enum class PictureKind { Placeholder, Svg, Image };
    Q_ENUM(PictureKind)

    explicit DesktopHeaderBarWidgetState(QObject *parent = nullptr);
    ~DesktopHeaderBarWidgetState() override;

    void classBegin() override {}
    // Starts the header (see the class comment) once the view is complete.
    void componentComplete() override;

    DesktopHeaderBarModel *model() const { return m_model; }
    TextEditingController *searchTextController() const;
    QString currentRoute() const { return m_currentRoute; }
    bool showGreeting() const { return m_currentRoute == RouteNames::path(RouteNames::home()); }
    bool showsDiscover() const { return m_currentRoute == RouteNames::path(RouteNames::discover()); }
    QString greetingText() const;
    QString profileName() const;
    bool hasMultipleAccounts() const;
    bool hasUnreadMessages() const;
    PictureKind pictureKind() const;
    QString pictureUrl() const;
    QList<MenuItem> menuRows() const;
    bool coreAppDataReady() const { return m_coreAppDataReady; }

    // The picture form of an address: none or not an image by its extension
    // is the placeholder; an SVG address is drawn as SVG.
    static PictureKind pictureKindFor(const QString &url);
    // "Good Morning", "Good Afternoon" or "Good Evening" for that local time.
    static QString greetingAt(const QDateTime &localTime);
    // The clock the greeting reads (tests set their own; empty: the system's).
    static void setClock(std::function<QDateTime()> clock);

    // Token check, then the profile load when no profile is held (not
    // awaited), then the greeting.
    QCoro::Task<void> initCoreAppData();

    // The discover search over the header's text: after 1200 ms without a
    // further call, or at once.
    Q_INVOKABLE void runSearch(bool runImmediately = false);
    // The clear button: one light haptic impact, empty text, an immediate search.
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void openFanmail();
    Q_INVOKABLE void openSettings();
    // A tap on the name row: the account switch sheet when the user has more
    // than one account; nothing otherwise.
    Q_INVOKABLE void tapProfileName();
    // The account menu's entry named `text`.
    Q_INVOKABLE bool chooseMenuItem(const QString &text);

Q_SIGNALS:
    void changed();

private:
    void init();
    // While this state lives: currentRoute becomes the router's location.
    void getCurrentRoute();

    QPointer<DesktopHeaderBarModel> m_model;
    QString m_currentRoute{QStringLiteral("")};
    QMetaObject::Connection m_routeSubscription;
    bool m_started = false;
    bool m_coreAppDataReady = false;
};
