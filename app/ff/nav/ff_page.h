#pragma once
// What a page tells the page stack that shows it, as attached properties
// (`FFPage.paintsWholePage: true`): whether it paints every pixel of itself,
// and, for the shell's page, where framed pages go and whether one shows.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FFPageTraits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached to a page as FFPage")
    // The page paints all of itself: whatever lies behind the stack is hidden.
    Q_PROPERTY(bool paintsWholePage READ paintsWholePage WRITE setPaintsWholePage NOTIFY changed)
    // The shell's page: where a top-level page shown inside its frame goes.
    Q_PROPERTY(QQuickItem *framedPageHost READ framedPageHost WRITE setFramedPageHost NOTIFY changed)
    // The shell's page: such a page is on top (set by the stack).
    Q_PROPERTY(bool framedPageShown READ framedPageShown WRITE setFramedPageShown NOTIFY changed)

public:
    explicit FFPageTraits(QObject *parent = nullptr) : QObject(parent) {}

    bool paintsWholePage() const { return m_paintsWholePage; }
    void setPaintsWholePage(bool value);
    QQuickItem *framedPageHost() const { return m_framedPageHost; }
    void setFramedPageHost(QQuickItem *host);
    bool framedPageShown() const { return m_framedPageShown; }
    void setFramedPageShown(bool value);

Q_SIGNALS:
    void changed();

private:
    bool m_paintsWholePage = false;
    QPointer<QQuickItem> m_framedPageHost;
    bool m_framedPageShown = false;
};

class FFPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only attached")
    QML_ATTACHED(FFPageTraits)

public:
    static FFPageTraits *qmlAttachedProperties(QObject *object) { return new FFPageTraits(object); }
    // The traits of `page`, made when it declared none.
    static FFPageTraits *traitsOf(QObject *page);
};
