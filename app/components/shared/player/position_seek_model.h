#pragma once
// The seek bar's state: the position it shows, whether the user drags it, and
// the time bubble. It follows `positionMs` while idle, ignores it while a drag
// runs, and reports the chosen position once, when the drag (or a tap) ends.

#include "ff/ff_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class PositionSeekModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // Milliseconds as the views' numbers (a double holds every whole
    // millisecond up to 2^53); whole milliseconds inside.
    Q_PROPERTY(double positionMs READ viewPositionMs WRITE setViewPositionMs NOTIFY positionMsChanged)
    Q_PROPERTY(double durationMs READ viewDurationMs WRITE setViewDurationMs NOTIFY changed)
    Q_PROPERTY(double visibleValueMs READ viewVisibleValueMs NOTIFY changed)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    // The slider's range and value, in milliseconds.
    Q_PROPERTY(double maximum READ maximum NOTIFY changed)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)

public:
    explicit PositionSeekModel(QObject *parent = nullptr) : FFModel(parent) {}

    qint64 positionMs() const { return m_positionMs; }
    void setPositionMs(qint64 value);
    qint64 durationMs() const { return m_durationMs; }
    void setDurationMs(qint64 value);
    qint64 visibleValueMs() const { return m_visibleValueMs; }
    double viewPositionMs() const { return double(m_positionMs); }
    void setViewPositionMs(double value) { setPositionMs(qRound64(value)); }
    double viewDurationMs() const { return double(m_durationMs); }
    void setViewDurationMs(double value) { setDurationMs(qRound64(value)); }
    double viewVisibleValueMs() const { return double(m_visibleValueMs); }
    bool isDragging() const { return m_isDragging; }
    QString label() const { return m_label; }
    double percent() const;
    double maximum() const { return double(m_durationMs); }
    // A position beyond the duration shows a full bar.
    double sliderValue() const;

    Q_INVOKABLE void dragStarted();
    // A slider value in milliseconds, during a drag or once for a tap.
    Q_INVOKABLE void valueChangedTo(double valueMs);
    // Ends the drag and reports the last value a change set.
    Q_INVOKABLE void dragEnded();

Q_SIGNALS:
    void positionMsChanged();
    void changed();
    void seekRequested(qint64 positionMs);

protected:
    void initState(QObject *) override {}

private:
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    qint64 m_visibleValueMs = 0;
    bool m_isDragging = false;
    QString m_label;
};
