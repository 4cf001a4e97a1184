#pragma once
// What a page tells the page stack that shows it, as attached properties
// (`FFPage.paintsWholePage: true`): whether it paints every pixel of itself.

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

public:
    explicit FFPageTraits(QObject *parent = nullptr) : QObject(parent) {}

    bool paintsWholePage() const { return m_paintsWholePage; }
    void setPaintsWholePage(bool value);

Q_SIGNALS:
    void changed();

private:
    bool m_paintsWholePage = false;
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
