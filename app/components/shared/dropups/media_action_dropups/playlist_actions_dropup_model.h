#pragma once
// The action sheet of one playlist: play it (or the page it stands in),
// like it, its reviews, save its songs into another playlist, queue them,
// share it, and for its owner delete it; the playlist's set
// (MediaActionSets). A deleted playlist's sheet closes after the opener has
// been told through its callback.

#include "components/shared/dropups/media_action_dropups/collection_actions_dropup_model.h"

class PlaylistActionsDropupModel : public CollectionActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlaylistActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    static DropupWidget widget(const QJsonObject &listing, const QVariant &likedCallback = {},
                               const QVariant &deletedCallback = {});
};
