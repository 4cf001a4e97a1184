#pragma once
// The quick view of one album: play it (or the page it was found on), like
// it, its reviews, save its songs, queue them or take them all out of the
// queue again, share it, and for its owner delete it; the album's set
// (MediaActionSets).

#include "components/discover/quick_view_dropups/quick_view_dropup_model.h"

class SingleAlbumViewDropupModel : public QuickViewDropupModel {
    Q_OBJECT
    QML_ELEMENT
    // Awaited after a successful delete, before the sheets close.
    Q_PROPERTY(QVariant deletedCallback MEMBER m_deleted NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ collectionLiked NOTIFY stateChanged)

public:
    explicit SingleAlbumViewDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &actionPerformed = {},
                               const QVariant &deleted = {});

    bool coverTappable() const override { return hasContent(); }
    void tapCover() override { tapSubtitle(); }

protected:
    // Every one of "song_ids" is in the user's play queue (an empty list
    // too); an album without the key only adds.
    std::optional<bool> collectionQueued() const override;
    QCoro::Task<void> queueCollection() override;
    QCoro::Task<void> runAction(QString key) override;

private:
    QVariant m_deleted;
};
