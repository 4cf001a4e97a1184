#pragma once
// The action sheet of one profile: play its music (or the page it stands
// in), like it, its reviews, save its songs to a playlist, queue them and
// share it. The title opens the profile.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class ProfileActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    // Awaited after a like or unlike.
    Q_PROPERTY(QVariant refreshCallback MEMBER m_refresh NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)

public:
    explicit ProfileActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &refreshCallback = {});

    bool isLiked() const { return m_isLiked; }
    // The account type, and " · " with the place when there is one.
    QString subtitle() const override;
    bool titleTappable() const override { return hasContent(); }
    bool subtitleTappable() const override { return false; }
    void tapTitle() override;

Q_SIGNALS:
    void optionsChanged();

protected:
    void deriveState() override;
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;

private:
    QVariant m_refresh;
    bool m_isLiked = false;
};
