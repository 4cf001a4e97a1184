#pragma once
// The one-time guided tour of a collectible page: the steps' texts in order,
// shown once per profile under the page's tour flag; a tap moves on, "SKIP
// TUTORIAL" ends it.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class CollectiblePageTour : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the collectible pages")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY changed)

public:
    explicit CollectiblePageTour(QObject *parent = nullptr) : QObject(parent) {}

    bool isVisible() const { return m_visible; }
    QString text() const { return m_step < m_texts.size() ? m_texts.at(m_step) : QString(); }
    int step() const { return m_step; }
    int stepCount() const { return int(m_texts.size()); }
    bool hasRun() const { return m_asked; }

    // Asks once whether the tour of `flag` is due and shows it with `texts`.
    QCoro::Task<void> start(QString flag, QStringList texts);
    Q_INVOKABLE void next();
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void changed();

private:
    QStringList m_texts;
    int m_step = 0;
    bool m_visible = false;
    bool m_asked = false;
};
