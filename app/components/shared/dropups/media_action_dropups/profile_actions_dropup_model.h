#pragma once
// The action sheet of one profile: play its music (or the page it stands
// in), like it, its reviews, save its songs to a playlist, queue them and
// share it; the profile's set (MediaActionSets). The title opens the profile.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class ProfileActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    // Awaited after a like or unlike.
    Q_PROPERTY(QVariant refreshCallback MEMBER m_refresh NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ collectionLiked NOTIFY stateChanged)

public:
    explicit ProfileActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &refreshCallback = {});

    bool titleTappable() const override { return hasContent(); }
    bool subtitleTappable() const override { return false; }
    void tapTitle() override;

Q_SIGNALS:
    void optionsChanged();

protected:
    QCoro::Task<void> runAction(QString key) override;

private:
    QVariant m_refresh;
};
