#pragma once
// The player's commands for views: each starts the command and returns; the
// views follow MusicPlayState and WindowsAudioPlayer for what it changed.
// Song and entity JSON come as the views hold them.

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class PlayerActionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerActions)
    QML_SINGLETON
public:
    // One instance for every engine of the process.
    static PlayerActionsQml &instance();
    static PlayerActionsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void playItem(const QJsonValue &entityId, const QJsonValue &entityJson, const QString &entityType) const;
    Q_INVOKABLE void playSongOnList(const QJsonValue &entityId, const QJsonValue &entityJson,
                                    const QString &entityType, const QJsonValue &songItem) const;
    Q_INVOKABLE void playOrPauseSong() const;
    Q_INVOKABLE void skipNext() const;
    Q_INVOKABLE void skipPrevious() const;
    Q_INVOKABLE void toggleShuffle() const;
    Q_INVOKABLE void toggleRepeat() const;
    Q_INVOKABLE void muteUnmute() const;
    // The seek bar's chosen position, once a drag or tap has ended.
    Q_INVOKABLE void seek(double positionMs) const;
    Q_INVOKABLE void setVolume(double volume) const;

private:
    PlayerActionsQml() = default;
};
