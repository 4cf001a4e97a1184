#pragma once
// The once-per-flag rule of the guided tours, the record kept per profile in
// the preferences store and on the platform, and the description of one tour
// target. Storage, network and decoding failures are ignored: they read as
// "no record", and a screen then shows its tour.

#include "common/app_tour/app_tour_views_tracker_model.h"
#include "ff/ff_theme.h"

#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <QCoroTask>

#include <optional>

// One highlighted target of a tour and the text shown beside it. A tap on the
// dimmed overlay or on the target moves the tour on.
struct AppTourTargetFocus {
    Q_GADGET
    Q_PROPERTY(QString identify MEMBER identify)
    Q_PROPERTY(QQuickItem *target READ targetItem)
    Q_PROPERTY(Qt::Alignment alignSkip MEMBER alignSkip)
    Q_PROPERTY(double contentTop MEMBER contentTop)
    Q_PROPERTY(double contentLeft MEMBER contentLeft)
    Q_PROPERTY(double contentRight MEMBER contentRight)
    Q_PROPERTY(double contentPadding MEMBER contentPadding)
    Q_PROPERTY(Qt::Alignment contentCrossAxisAlignment MEMBER contentCrossAxisAlignment)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(TextStyle textStyle MEMBER textStyle)
    Q_PROPERTY(Qt::Alignment textAlign MEMBER textAlign)
    Q_PROPERTY(bool enableOverlayTab MEMBER enableOverlayTab)
    Q_PROPERTY(bool enableTargetTab MEMBER enableTargetTab)

public:
    QString identify;
    QPointer<QQuickItem> target;
    Qt::Alignment alignSkip;
    // The content block, placed at a custom position.
    double contentTop = 0;
    double contentLeft = 0;
    double contentRight = 0;
    double contentPadding = 20;
    Qt::Alignment contentCrossAxisAlignment = Qt::AlignLeft;
    QString text;
    TextStyle textStyle;
    Qt::Alignment textAlign = Qt::AlignLeft;
    bool enableOverlayTab = true;
    bool enableTargetTab = true;

    QQuickItem *targetItem() const { return target; }
};

class AppTourUtils {
public:
    AppTourUtils() = delete;

    static const QString kSharedPreferencesKeyPrefix; // "desktopAppPageTourViewsJSONString"

    // "desktopAppPageTourViewsJSONString-<keyword>"
    static QString formatAppTourSharedPreferencesKey(const QString &profileKeyword);

    // The record in UserSession, else the one stored for the signed-in profile;
    // none when signed out or on any failure.
    static QCoro::Task<std::optional<AppTourViewsTrackerModel>> getLatestAppTourViewTrackerModel();
    // A record with only hasStartedAppTour set, kept in UserSession and stored
    // when signed in. When a record reached UserSession meanwhile, that one is
    // kept and returned. None when it could not be stored.
    static QCoro::Task<std::optional<AppTourViewsTrackerModel>> createNewAppTourViewTrackerModelAndStore();
    static QCoro::Task<void> saveNewAppTourPageViewsJSONToSharedPreferences(QJsonObject map);
    // Posts the latest record; the reply is not acted on.
    static QCoro::Task<void> saveLatestAppTourPageViewsToAPI();
    // Takes over the record carried by a freshly loaded own profile.
    static QCoro::Task<void> processAppTourDetailsFromProfileJSON(QJsonObject profile);
    // True the first time a flag is asked for (the tour is then marked seen,
    // stored and posted), false on every later call.
    static QCoro::Task<bool> checkIfShouldShowAppTourOnPageAndMarkViewed(QString flagName);

    // `targetKey` identifies the highlighted view; its identity is its
    // objectName, or a text made from its address when it has none.
    static AppTourTargetFocus generateAppTourTargetFocus(Qt::Alignment skipAlignment, const QString &text,
                                                         QQuickItem *targetKey, double top,
                                                         Qt::Alignment contentCrossAxisAlignment = Qt::AlignLeft,
                                                         Qt::Alignment tutorialTextAlign = Qt::AlignLeft);
};
