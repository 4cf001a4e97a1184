#pragma once
// The players of narrow windows: the floating card (song, like, next,
// actions, play/pause and a thin seek row; a tap opens the full-screen
// sheet, a sideways swipe dismisses it) and the collapsed bubble that stands
// in for it after a dismissal. The shell decides where and when they show.

#include "ff/ff_model.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class MobileBottomPlayerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY changed)
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)
    Q_PROPERTY(bool isSongLiked READ isSongLiked NOTIFY changed)
    Q_PROPERTY(bool isLikeInProgress READ isLikeInProgress NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool rotateArtwork READ rotateArtwork NOTIFY changed)
    Q_PROPERTY(QColor coverColor READ coverColor NOTIFY changed)
    // The guided tour over the player, the first time for the user.
    Q_PROPERTY(bool showTour READ showTour NOTIFY changed)
    Q_PROPERTY(QString tourText READ tourText CONSTANT)

public:
    static inline const QString kTourKey = QStringLiteral("seenPlayerTour");

    explicit MobileBottomPlayerModel(QObject *parent = nullptr);

    bool hasSong() const;
    bool dismissed() const;
    QString title() const;
    QString artistName() const;
    QString artworkSource() const;
    QString defaultArtwork() const;
    bool isSongLiked() const;
    bool isLikeInProgress() const;
    bool isPlaying() const;
    bool rotateArtwork() const;
    QColor coverColor() const;
    bool showTour() const { return m_showTour; }
    QString tourText() const;

    Q_INVOKABLE QString songLength(qint64 ms) const;
    Q_INVOKABLE void likeSong();
    Q_INVOKABLE void skipNext();
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void seek(qint64 positionMs);
    Q_INVOKABLE void openActions();
    Q_INVOKABLE void openFullScreenPlayer();
    // A sideways swipe went past the threshold.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void endTour();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    void onPlayStateChanged();
    QCoro::Task<void> checkTour();

    bool m_showTour = false;
    QString m_artworkUrl;
};

class MobileCollapsedPlayerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)
    Q_PROPERTY(bool rotateArtwork READ rotateArtwork NOTIFY changed)
    Q_PROPERTY(QColor coverColor READ coverColor NOTIFY changed)

public:
    explicit MobileCollapsedPlayerModel(QObject *parent = nullptr);

    QString artworkSource() const;
    QString defaultArtwork() const;
    bool rotateArtwork() const;
    QColor coverColor() const;

    // Brings the floating player back.
    Q_INVOKABLE void restore();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    void onPlayStateChanged();
    QString m_artworkUrl;
};
