#pragma once
// Sizes, styles and images the onboarding screens share: font sizes that
// scale with the window, lengths as parts of the layout, the title and
// subtitle styles, and the product images when the application ships them.

#include "ff/ff_theme.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class OnboardingUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A nominal size N is drawn at N * fontScale.
    Q_PROPERTY(double layoutWidth READ layoutWidth NOTIFY layoutChanged)
    Q_PROPERTY(double layoutHeight READ layoutHeight NOTIFY layoutChanged)
    Q_PROPERTY(TextStyle titleStyle READ titleStyle NOTIFY layoutChanged)
    Q_PROPERTY(TextStyle subTitleStyle READ subTitleStyle NOTIFY layoutChanged)
    // Empty when the image is not among the application's resources.
    Q_PROPERTY(QString logoSource READ logoSource CONSTANT)
    Q_PROPERTY(QString backgroundSource READ backgroundSource CONSTANT)
    Q_PROPERTY(QString launcherIconSource READ launcherIconSource CONSTANT)

public:
    static OnboardingUtils &instance();
    static OnboardingUtils *create(QQmlEngine *, QJSEngine *);

    // The window's size, or a desktop default before the window is measured.
    static double layoutWidth();
    static double layoutHeight();
    static double fontScale();
    static double scaled(double nominal) { return nominal * fontScale(); }

    static TextStyle titleStyle();
    static TextStyle subTitleStyle();
    static QString logoSource();
    static QString backgroundSource();
    static QString launcherIconSource();

    Q_INVOKABLE double scaledSize(double nominal) const { return scaled(nominal); }
    Q_INVOKABLE double percentHeight(double percent) const { return layoutHeight() * percent / 100.0; }
    // The size to decode the picture `source` (one of the sources above) at
    // to draw it fitted in a box of `boxWidth` by `boxHeight` at `pixelRatio`:
    // the box's pixels, the picture's aspect kept, never above the file's own
    // size. The file's size for a box not yet measured or a picture unread.
    Q_INVOKABLE QSize fittedDecodeSize(const QString &source, double boxWidth, double boxHeight,
                                       double pixelRatio) const;

Q_SIGNALS:
    void layoutChanged();

private:
    OnboardingUtils();
};
