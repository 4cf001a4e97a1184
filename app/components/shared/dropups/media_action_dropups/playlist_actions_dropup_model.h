#pragma once
// The action sheet of one playlist: play it (or the page it stands in),
// like it, its reviews, save its songs into another playlist, queue them,
// share it, and for its owner delete it. A deleted playlist's sheet closes
// after the opener has been told through its callback.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class PlaylistActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    // Started after every like or unlike.
    Q_PROPERTY(QVariant likedCallback MEMBER m_liked NOTIFY optionsChanged)
    // Awaited once the playlist was deleted, before the sheets close.
    Q_PROPERTY(QVariant deletedCallback MEMBER m_deleted NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)

public:
    explicit PlaylistActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &likedCallback = {},
                               const QVariant &deletedCallback = {});

    bool isLiked() const { return m_isLiked; }
    // The creator's name; a tap opens the creator's profile.
    QString subtitle() const override;

Q_SIGNALS:
    void optionsChanged();

protected:
    void deriveState() override;
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;
    QString subtitleProfileKeyword() const override;

private:
    QVariant m_liked;
    QVariant m_deleted;
    bool m_isLiked = false;
};
