#pragma once
// The action sheet of one album: play it (or the page it stands in), like
// it, its reviews, save its songs to a playlist, queue them, share it, and
// for its owner delete it. The opener hears of a like and a deletion only
// through its callbacks.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class AlbumActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    // Started after every like or unlike.
    Q_PROPERTY(QVariant likedCallback MEMBER m_liked NOTIFY optionsChanged)
    // Awaited after a deletion, before the sheet closes.
    Q_PROPERTY(QVariant deletedCallback MEMBER m_deleted NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)

public:
    explicit AlbumActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &likedCallback = {},
                               const QVariant &deletedCallback = {});

    bool isLiked() const { return m_isLiked; }

Q_SIGNALS:
    void optionsChanged();

protected:
    void deriveState() override;
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;

private:
    QCoro::Task<void> deleteAlbum();

    QVariant m_liked;
    QVariant m_deleted;
    bool m_isLiked = false;
};
