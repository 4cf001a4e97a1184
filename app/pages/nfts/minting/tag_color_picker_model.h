#pragma once
// The tier tag colour picker's state: a free choice by hue, saturation and
// value (dragged or stepped by keys) or typed as hex, beside the preset tag
// colours. `color` is what "Select" hands back ("#ffrrggbb", opaque).

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class TagColorPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal hue READ hue NOTIFY colorChanged)
    Q_PROPERTY(qreal saturation READ saturation NOTIFY colorChanged)
    Q_PROPERTY(qreal value READ value NOTIFY colorChanged)
    Q_PROPERTY(QString color READ color NOTIFY colorChanged)
    Q_PROPERTY(QString hexText READ hexText NOTIFY colorChanged)
    Q_PROPERTY(QString hexError READ hexError NOTIFY hexErrorChanged)
    Q_PROPERTY(QStringList presets READ presets CONSTANT)
    // The colours chosen with "Select" in this run, newest first.
    Q_PROPERTY(QStringList recentColors READ recentColors NOTIFY recentColorsChanged)

public:
    explicit TagColorPickerModel(QObject *parent = nullptr);

    qreal hue() const { return m_hue; }
    qreal saturation() const { return m_saturation; }
    qreal value() const { return m_value; }
    QString color() const;
    QString hexText() const;
    QString hexError() const { return m_hexError; }
    static QStringList presets();
    static QStringList recentColors();
    static constexpr int kRecentColorCount = 8;
    // The colour "Select" hands back, kept first among the recent ones.
    Q_INVOKABLE QString select();

    // The colour the picker opens on ("#aarrggbb" or "#rrggbb"); none or an
    // unreadable one opens on the default tag colour.
    Q_INVOKABLE void start(const QString &current);
    Q_INVOKABLE void setHue(qreal hue);
    Q_INVOKABLE void setSaturationValue(qreal saturation, qreal value);
    // Keys: each arrow moves by one step of the dimension it drives.
    Q_INVOKABLE void step(qreal hue, qreal saturation, qreal value);
    // "#RRGGBB", "RRGGBB", "#RGB" or "RGB"; anything else leaves the colour
    // and sets `hexError`. Returns whether the text was taken.
    Q_INVOKABLE bool setHexText(const QString &text);
    Q_INVOKABLE void choosePreset(const QString &preset);

    // The text forms "#RRGGBB" / "#RGB" (with or without "#") as a colour.
    static std::optional<QColor> parseHex(const QString &text);

Q_SIGNALS:
    void colorChanged();
    void hexErrorChanged();
    void recentColorsChanged();

private:
    void setFrom(const QColor &color);
    void setHexError(const QString &error);

    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 0;
    QString m_hexError;
};
