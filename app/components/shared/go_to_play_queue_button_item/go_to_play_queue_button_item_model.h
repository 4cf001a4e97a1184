#pragma once
// The "Go to play queue" button of the library's heading row: it opens the
// play queue screen with its own app bar.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class GoToPlayQueueButtonItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(QString iconText READ iconText CONSTANT)

public:
    // Remix Icon glyph.
    static constexpr char32_t kPlayQueueGlyph = 0xF00D;

    explicit GoToPlayQueueButtonItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    QString label() const { return QStringLiteral("Go to play queue"); }
    QString iconFamily() const;
    QString iconText() const;

    // A light haptic impact, then the route "PlayQueueScreen" pushed with
    // "showAppBar" = "true". False when no router is there to push it.
    Q_INVOKABLE bool openPlayQueue();

protected:
    void initState(QObject *) override {}
};
