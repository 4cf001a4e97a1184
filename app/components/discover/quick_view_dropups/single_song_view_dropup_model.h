#pragma once
// The quick view of one song: its cover with the collectible and stream
// badges, a play row that follows the current song, like, reviews, save,
// queue or unqueue, and for its owner promotion, transactions, splits, the
// public or private switch and deletion; copying and sharing its link.

#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"

class SingleSongViewDropupModel : public QuickViewDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate NOTIFY stateChanged)

public:
    explicit SingleSongViewDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &actionPerformed = {});

    bool isLiked() const { return songLiked(); }
    bool isPrivate() const { return songPrivate(); }

    bool hasContent() const override;
    QString title() const override;
    QString subtitle() const override;
    QList<QuickViewBadge> badges() const override;
    bool coverTappable() const override { return hasContent(); }
    void tapCover() override;
    void tapBadge(const QString &key) override;

protected:
    void deriveState() override;
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;
};
