#pragma once
// Views that the shell frame and the header bar place but other parts of the
// application provide: the players of both layouts and the sheets the header
// opens. Each part registers its QML file here at start-up; until then the
// slot stays empty (a sheet whose view is not registered does not open).

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class ShellWidgetSlots : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl desktopBottomPlayer READ desktopBottomPlayer NOTIFY slotsChanged)
    Q_PROPERTY(QUrl desktopFullScreenPlayer READ desktopFullScreenPlayer NOTIFY slotsChanged)
    Q_PROPERTY(QUrl mobileBottomPlayer READ mobileBottomPlayer NOTIFY slotsChanged)
    Q_PROPERTY(QUrl mobileCollapsedPlayer READ mobileCollapsedPlayer NOTIFY slotsChanged)

public:
    // The names of the slots.
    static inline const QString kDesktopBottomPlayer = QStringLiteral("DesktopBottomPlayerWidget");
    static inline const QString kDesktopFullScreenPlayer = QStringLiteral("DesktopFullScreenPlayerWidget");
    static inline const QString kMobileBottomPlayer = QStringLiteral("MobileBottomPlayerWidget");
    static inline const QString kMobileCollapsedPlayer = QStringLiteral("MobileCollapsedPlayerWidget");
    static inline const QString kSwitchProfileDropup = QStringLiteral("SwitchProfileDropupWidget");
    static inline const QString kBuySellOptionsDropup = QStringLiteral("BuySellOptionsDropupWidget");

    static ShellWidgetSlots &instance();
    static ShellWidgetSlots *create(QQmlEngine *, QJSEngine *);

    // An empty url clears the slot.
    Q_INVOKABLE void setUrl(const QString &name, const QUrl &url);
    Q_INVOKABLE QUrl url(const QString &name) const { return m_urls.value(name); }

    QUrl desktopBottomPlayer() const { return url(kDesktopBottomPlayer); }
    QUrl desktopFullScreenPlayer() const { return url(kDesktopFullScreenPlayer); }
    QUrl mobileBottomPlayer() const { return url(kMobileBottomPlayer); }
    QUrl mobileCollapsedPlayer() const { return url(kMobileCollapsedPlayer); }

Q_SIGNALS:
    void slotsChanged();

private:
    ShellWidgetSlots() = default;
    QHash<QString, QUrl> m_urls;
};
