#pragma once
// The action sheet of one album: play it (or the page it stands in), like
// it, its reviews, save its songs to a playlist, queue them, share it, and
// for its owner delete it; the album's set (MediaActionSets). The opener
// hears of a like and a deletion only through its callbacks.

#include "components/shared/dropups/media_action_dropups/collection_actions_dropup_model.h"

class AlbumActionsDropupModel : public CollectionActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AlbumActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &likedCallback = {},
                               const QVariant &deletedCallback = {});
};
