#pragma once
// The activity feed of one profile, page by page on the one pager, as tiles
// or cards; the owner posts status updates from here, and a post that went
// through reloads the feed from its start. "Own profile" is the acting
// profile's keyword, read when the screen starts.

#include "common/models/profile_values.h"
#include "common/utils/sheet_presenter.h"
#include "components/shared/music/profile_listing_screen_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonValue>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ActivityScreenModel : public ProfileListingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant profileJSON READ profileJSONValue WRITE setProfileJSONValue NOTIFY profileJSONChanged)
    Q_PROPERTY(QString profileTitle READ profileTitle NOTIFY profileJSONChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY stateChanged)
    Q_PROPERTY(double gridChildAspectRatio READ gridChildAspectRatio NOTIFY stateChanged)

public:
    explicit ActivityScreenModel(QObject *parent = nullptr);

    QJsonValue profileJSON() const { return m_profileJSON; }
    void setProfileJSON(const QJsonValue &profileJSON);
    QVariant profileJSONValue() const { return m_profileJSON.toVariant(); }
    void setProfileJSONValue(const QVariant &json) { setProfileJSON(jsonObjectOf(json)); }
    QString profileKeyword() const;
    QString profileTitle() const;
    bool isOwner() const { return m_ownKeyword && !profileKeyword().isEmpty() && *m_ownKeyword == profileKeyword(); }
    double gridChildAspectRatio() const;

    // The owner's status sheet; a post that went through reloads the feed.
    Q_INVOKABLE void openStatusUpdate(QObject *context);

    QCoro::Task<void> afterStatusSheet(QVariant result);

Q_SIGNALS:
    void profileJSONChanged();

protected:
    void initState(QObject *context) override;
    QCoro::Task<ApiReply> requestPage(Pager::Page page) override;
    QLatin1String listingsKey() const override { return QLatin1String("feed"); }

private:
    QCoro::Task<void> readOwnKeyword();

    // The profile as handed; its entity's id goes to the status sheet as it came.
    QJsonValue m_profileJSON;
    ProfilePage m_profile;
    std::optional<QString> m_ownKeyword;
};

class PostStatusUpdateDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PostStatusUpdateDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("PostStatusUpdateDropupWidget"); }
    static DropupWidget widget(const QJsonValue &profileId);
    static QString refreshResult() { return QStringLiteral("refresh"); }

    // Sends the trimmed text; the sheet closes with "refresh" once posted.
    static QCoro::Task<bool> post(QPointer<DropupRoute> sheet, QJsonValue profileId, QString text);
    Q_INVOKABLE QCoro::QmlTask post(QObject *content, const QJsonValue &profileId, const QString &text);

protected:
    void initState(QObject *) override {}
};
