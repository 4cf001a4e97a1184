#pragma once
// The action sheet of the song the player holds: like, review, save to a
// playlist, add to or remove from the play queue, copy the link and share.
// The song is taken when the sheet is made and kept until it closes, even
// when the player moves on; only the play-queue row follows the live queue.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class PlayerActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)

public:
    explicit PlayerActionsDropupModel(QObject *parent = nullptr);

    static QString view();

    bool isLiked() const;
    bool hasContent() const override;
    QString title() const override;
    QString subtitle() const override;
    bool subtitleTappable() const override { return false; }
    // The full link of the song's page.
    QString link() const;

protected:
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;

private:
    QCoro::Task<void> like();
};
