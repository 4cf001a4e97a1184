#pragma once
// What the action sheets of an album and a playlist share besides their
// collection's set (MediaActionSets): the opener's callbacks after a like
// and after a deletion, and the liked state the header shows.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

class CollectionActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each collection's sheet has its own model")
    // Started after every like or unlike.
    Q_PROPERTY(QVariant likedCallback MEMBER m_liked NOTIFY optionsChanged)
    // Awaited after a deletion, before the sheets close.
    Q_PROPERTY(QVariant deletedCallback MEMBER m_deleted NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ collectionLiked NOTIFY stateChanged)

public:
    CollectionActionsDropupModel(MediaActionSets::Collection kind, QObject *parent);

Q_SIGNALS:
    void optionsChanged();

protected:
    // The sheet `view` over `listing`, with the opener's callbacks.
    static DropupWidget widgetNamed(const QString &view, const QJsonObject &listing, const QVariant &likedCallback,
                                    const QVariant &deletedCallback);
    QCoro::Task<void> runAction(QString key) override;

private:
    QVariant m_liked;
    QVariant m_deleted;
};
