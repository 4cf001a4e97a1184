#pragma once
// The player bar of the desktop layout: what it shows of the current song,
// the transport and mode commands, the like state kept per song, the wallet
// block and the keyboard shortcuts. Everything it shows is read from
// MusicPlayState and AppState; the commands go to PlayerActions and
// SharedPlayerFunctions.

#include "common/models/media_values.h"
#include "common/utils/money.h"
#include "ff/ff_model.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class DesktopBottomPlayerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY changed)
    Q_PROPERTY(bool showSeekRow READ showSeekRow NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    // The picture to draw: the song's artwork, or the default asset.
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)
    Q_PROPERTY(int queueCount READ queueCount NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool playButtonBusy READ playButtonBusy NOTIFY changed)
    Q_PROPERTY(bool rotateArtwork READ rotateArtwork NOTIFY changed)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY changed)
    Q_PROPERTY(bool repeat READ repeat NOTIFY changed)
    // The visualizer needs the platform's page, so a connection.
    Q_PROPERTY(bool showVisualizer READ showVisualizer NOTIFY changed)
    Q_PROPERTY(bool isSongLiked READ isSongLiked NOTIFY changed)
    Q_PROPERTY(bool isLikeInProgress READ isLikeInProgress NOTIFY changed)
    Q_PROPERTY(bool showReviews READ showReviews NOTIFY changed)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY changed)
    Q_PROPERTY(bool walletLoaded READ walletLoaded NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(QString dollarText READ dollarText NOTIFY changed)

public:
    static inline const QString kPlayQueueSideSheet = QStringLiteral("PlayQueueSideSheetWidget");
    static inline const QString kWalletSideSheet = QStringLiteral("WalletSideSheetWidget");
    // The player bar's side sheets take this share of the window's width.
    static constexpr double kSideSheetWidthFactor = 0.35;
    static inline const QString kDefaultArtwork = QStringLiteral("qrc:/ondrix/images/default_music_listing.svg");

    explicit DesktopBottomPlayerModel(QObject *parent = nullptr);

    bool hasSong() const;
    bool showSeekRow() const;
    QString title() const;
    QString artistName() const;
    QString artworkSource() const;
    QString defaultArtwork() const { return kDefaultArtwork; }
    int queueCount() const;
    bool isLoading() const;
    bool isPlaying() const;
    bool playButtonBusy() const { return isLoading() || m_isPlayPauseInProgress; }
    bool rotateArtwork() const;
    bool shuffle() const;
    bool repeat() const;
    bool showVisualizer() const;
    bool isSongLiked() const;
    bool isLikeInProgress() const;
    bool showReviews() const;
    QString volumeIcon() const { return volumeIconFor(currentVolume()); }
    bool walletLoaded() const;
    QString balanceText() const;
    QString dollarText() const;

    // The kit icon name of a volume: muted, low, medium, high.
    static QString volumeIconFor(double volume);
    // "Ᵽ " and the balance with four decimals; "$ " and its value with two.
    static QString balanceTextFor(const std::optional<Money> &balance);
    // The dollar line of a balance past every amount.
    static QString tooLargeToShowText();
    static QString dollarTextFor(const std::optional<Money> &balance, const std::optional<Money> &price);
    // The absolute artwork address of a song ("player_artwork" before
    // "artwork"); empty without one.
    static QString artworkUrlOf(const Song &song);

    // "mm:ss" of a time in milliseconds, in whole seconds.
    Q_INVOKABLE QString songLength(qint64 ms) const;
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void skipNext();
    Q_INVOKABLE void skipPrevious();
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void toggleRepeat();
    Q_INVOKABLE void openVisualizer();
    Q_INVOKABLE void muteUnmute();
    Q_INVOKABLE void likeSong();
    Q_INVOKABLE void seek(qint64 positionMs);
    Q_INVOKABLE void openFullScreenPlayer();
    // The play queue beside the bar (the side sheet of a large window).
    Q_INVOKABLE void openPlayQueue();
    // The wallet history beside the bar.
    Q_INVOKABLE void openWalletSheet();
    Q_INVOKABLE void openArtistProfile();
    Q_INVOKABLE void openReviews();
    // The share sheet of the current song's page.
    Q_INVOKABLE void openShareSheet();
    // A released key: Space toggles play, the arrows change songs; nothing
    // while a video player screen is showing. Every key counts as handled.
    Q_INVOKABLE bool keyReleased(int key);
    // The rendered height of the bar, 0 when the window is not large.
    Q_INVOKABLE void reportHeight(double height, bool largeWindow);

    // True while the router shows a video player screen.
    static bool isVideoRouteActive();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    void onPlayStateChanged();
    double currentVolume() const;
    const Song &currentSong() const;
    QCoro::Task<void> playPauseTask();
    QCoro::Task<void> getWalletDetails();

    bool m_isPlayPauseInProgress = false;
    QString m_artworkUrl;
};
