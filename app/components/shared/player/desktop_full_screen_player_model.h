#pragma once
// The desktop frame of the full-screen player, and the mobile sheet that
// holds the same content: the background from the cover colour, the looping
// video artwork, closing, and the frame's own keys.

#include "ff/ff_model.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace FullScreenPlayerBackground {
// 0xFF111111 while no cover colour is known, else the cover colour.
QColor topColor();
} // namespace FullScreenPlayerBackground

class DesktopFullScreenPlayerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // Drawn only on large windows.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QColor backgroundTopColor READ backgroundTopColor NOTIFY changed)
    Q_PROPERTY(QString videoArtworkUrl READ videoArtworkUrl NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)

public:
    explicit DesktopFullScreenPlayerModel(QObject *parent = nullptr);

    bool shown() const;
    QColor backgroundTopColor() const { return FullScreenPlayerBackground::topColor(); }
    QString videoArtworkUrl() const { return m_videoArtworkUrl; }
    bool isPlaying() const;

    Q_INVOKABLE void close();
    // The frame's keys, when the content does not take them: Space and the
    // arrows while the desktop player shows. Every key counts as handled.
    Q_INVOKABLE bool keyReleased(int key);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    void onPlayStateChanged();
    QString m_videoArtworkUrl;
};

class MobileFullScreenPlayerDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor backgroundTopColor READ backgroundTopColor NOTIFY changed)
    Q_PROPERTY(QString videoArtworkUrl READ videoArtworkUrl NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)

public:
    static QString view() { return QStringLiteral("MobileFullScreenPlayerDropupWidget"); }

    explicit MobileFullScreenPlayerDropupModel(QObject *parent = nullptr);
    ~MobileFullScreenPlayerDropupModel() override;

    QColor backgroundTopColor() const { return FullScreenPlayerBackground::topColor(); }
    QString videoArtworkUrl() const { return m_videoArtworkUrl; }
    bool isPlaying() const;

    // The sheet's visible part: the shell hides the floating players while
    // any of it shows.
    Q_INVOKABLE void setVisibleFraction(double fraction);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}
    void disposeState() override;

private:
    void onPlayStateChanged();
    QString m_videoArtworkUrl;
    bool m_reportedVisible = false;
};
