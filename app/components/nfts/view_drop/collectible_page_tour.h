#pragma once
// The one-time guided tour of a collectible page: its steps in order (the
// anchor each one lights, its text and where the text sits), shown once per
// profile under the page's tour flag. While the tour runs the page attaches
// its anchors (`active`); the view maps each anchor name to the item that
// carries it and the shared tour overlay lights them one by one.

#include "common/app_tour/app_tour_step.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class CollectiblePageTour : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the collectible pages")
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    Q_PROPERTY(bool decided READ isDecided NOTIFY changed)
    Q_PROPERTY(QList<AppTourStep> steps READ steps NOTIFY changed)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity CONSTANT)

public:
    // Anchor names the collectible pages map to their items.
    static inline const QString kFirstTierTab = QStringLiteral("firstTierTab");
    static inline const QString kFirstVisual = QStringLiteral("firstVisual");
    static inline const QString kFirstVisualThumbnail = QStringLiteral("firstVisualThumbnail");
    static inline const QString kViewSingleNFTButton = QStringLiteral("viewSingleNFTButton");
    static inline const QString kNftDetailsTab = QStringLiteral("nftDetailsTab");
    static inline const QString kFirstBreadCrumb = QStringLiteral("firstBreadCrumb");
    // The overlay is shown this long after the anchors are attached.
    static constexpr int kShowDelayMs = 100;

    using Step = AppTourStep;

    // The collectible pages shade at 0.5; a page may ask for another shade.
    explicit CollectiblePageTour(QObject *parent = nullptr, double shadowOpacity = 0.5)
        : QObject(parent), m_shadowOpacity(shadowOpacity)
    {
    }

    bool isActive() const { return m_active; }
    bool isDecided() const { return m_decided; }
    QList<Step> steps() const { return m_steps; }
    double shadowOpacity() const { return m_shadowOpacity; }
    bool hasRun() const { return m_asked; }

    // Asks once whether the tour of `flag` is due; when it is, attaches the
    // anchors and, a moment later, asks the view to show `steps`.
    QCoro::Task<void> start(QString flag, QList<Step> steps);
    // The overlay finished or was skipped: the anchors are detached.
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void changed();
    void showRequested();

private:
    QList<Step> m_steps;
    double m_shadowOpacity;
    bool m_active = false;
    bool m_decided = false;
    bool m_asked = false;
};
