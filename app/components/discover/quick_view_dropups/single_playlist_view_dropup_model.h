#pragma once
// The quick view of one playlist: its cover opens the playlist page and its
// creator's name the creator's profile; play, like, reviews, save, queue,
// share, and for its owner the playlist delete sheet (whose outcome leaves
// the quick view as it is); the playlist's set (MediaActionSets).

#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"

class SinglePlaylistViewDropupModel : public QuickViewDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLiked READ collectionLiked NOTIFY stateChanged)

public:
    explicit SinglePlaylistViewDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &actionPerformed = {});

    bool coverTappable() const override { return hasContent(); }
    void tapCover() override;

protected:
    QCoro::Task<void> runAction(QString key) override;
};
