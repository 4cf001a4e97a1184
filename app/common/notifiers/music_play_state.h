#pragma once
// The notifier of all player state. One instance per process, made on first
// use, never freed. The player adds its fields here; so far the process only
// provides it to the views.

#include <QObject>

class MusicPlayState : public QObject {
    Q_OBJECT

public:
    static MusicPlayState &instance();

Q_SIGNALS:
    // Every change notice.
    void notified();

private:
    MusicPlayState() = default;
};
