#pragma once
// The collectible's visual video, full screen with its sound: it pauses the
// music when it starts playing, hides the mobile floating player while it is
// shown, and always leaves its loading state, also when the video cannot be
// opened. Nothing is recorded with the platform.

#include "components/shared/video_player/video_screen_player_model.h"

#include <QtQml/qqmlregistration.h>

class NFTVisualVideoPlayerScreenModel : public VideoScreenPlayerModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NFTVisualVideoPlayerScreenModel(QObject *parent = nullptr);

protected:
    void initState(QObject *context) override;
    void disposeState() override;
    void onPlayerNotification() override;

private:
    QString m_hiddenOnRoute;
};
