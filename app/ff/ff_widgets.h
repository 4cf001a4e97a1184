#pragma once
// The common filled button: its style options and its press guard. While an
// action started by a press runs, further presses are ignored and the label
// gives way to a spinner, so a slow action cannot start twice.

#include "ff/ff_geometry.h"
#include "ff/ff_theme.h"

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

// A copy of `style` with every attribute but its colour (the colour is unset).
TextStyle withoutColor(const TextStyle &style);

// The style of one button, as the caller builds it. Optional values are left
// undefined (elevation, height, width, iconPadding, borderSide, hoverColor).
class FFButtonOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextStyle textStyle READ textStyle WRITE setTextStyle NOTIFY optionsChanged)
    Q_PROPERTY(QVariant elevation READ elevation WRITE setElevation NOTIFY optionsChanged)
    Q_PROPERTY(QVariant height READ height WRITE setHeight NOTIFY optionsChanged)
    Q_PROPERTY(QVariant width READ width WRITE setWidth NOTIFY optionsChanged)
    Q_PROPERTY(QVariant padding READ padding WRITE setPadding NOTIFY optionsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY optionsChanged)
    Q_PROPERTY(QVariant iconPadding READ iconPadding WRITE setIconPadding NOTIFY optionsChanged)
    Q_PROPERTY(QVariant borderRadius READ borderRadius WRITE setBorderRadius NOTIFY optionsChanged)
    Q_PROPERTY(QVariant borderSide READ borderSide WRITE setBorderSide NOTIFY optionsChanged)
    Q_PROPERTY(QVariant hoverColor READ hoverColor WRITE setHoverColor NOTIFY optionsChanged)

    // Resolved for the view.
    Q_PROPERTY(double elevationValue READ elevationValue NOTIFY optionsChanged)
    Q_PROPERTY(bool hasHeight READ hasHeight NOTIFY optionsChanged)
    Q_PROPERTY(double heightValue READ heightValue NOTIFY optionsChanged)
    Q_PROPERTY(bool hasWidth READ hasWidth NOTIFY optionsChanged)
    Q_PROPERTY(double widthValue READ widthValue NOTIFY optionsChanged)
    Q_PROPERTY(FFEdgeInsets paddingInsets READ paddingInsets NOTIFY optionsChanged)
    Q_PROPERTY(FFEdgeInsets iconPaddingInsets READ iconPaddingInsets NOTIFY optionsChanged)
    Q_PROPERTY(FFCornerRadii radii READ radii NOTIFY optionsChanged)
    Q_PROPERTY(FFBorderSide outline READ outline NOTIFY optionsChanged)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor NOTIFY optionsChanged)
    Q_PROPERTY(QColor spinnerColor READ spinnerColor NOTIFY optionsChanged)
    Q_PROPERTY(TextStyle labelStyle READ labelStyle NOTIFY optionsChanged)
    Q_PROPERTY(double minWidth READ minWidth CONSTANT)
    Q_PROPERTY(double minHeight READ minHeight CONSTANT)
    Q_PROPERTY(double spinnerSize READ spinnerSize CONSTANT)
    Q_PROPERTY(double minLabelFontSize READ minLabelFontSize CONSTANT)

public:
    // Smallest size of a content-sized button.
    static constexpr double kMinWidth = 64;
    static constexpr double kMinHeight = 36;
    // The spinner's box while an action runs.
    static constexpr double kSpinnerSize = 23;
    // The label shrinks down to this size before it is cut.
    static constexpr double kMinLabelFontSize = 12;

    explicit FFButtonOptions(QObject *parent = nullptr) : QObject(parent) {}

    static double minWidth() { return kMinWidth; }
    static double minHeight() { return kMinHeight; }
    static double spinnerSize() { return kSpinnerSize; }
    static double minLabelFontSize() { return kMinLabelFontSize; }

    TextStyle textStyle() const { return m_textStyle; }
    void setTextStyle(const TextStyle &v);
    QVariant elevation() const { return m_elevation; }
    void setElevation(const QVariant &v);
    QVariant height() const { return m_height; }
    void setHeight(const QVariant &v);
    QVariant width() const { return m_width; }
    void setWidth(const QVariant &v);
    QVariant padding() const { return m_padding; }
    void setPadding(const QVariant &v);
    QColor color() const { return m_color; }
    void setColor(const QColor &v);
    QVariant iconPadding() const { return m_iconPadding; }
    void setIconPadding(const QVariant &v);
    QVariant borderRadius() const { return m_borderRadius; }
    void setBorderRadius(const QVariant &v);
    QVariant borderSide() const { return m_borderSide; }
    void setBorderSide(const QVariant &v);
    QVariant hoverColor() const { return m_hoverColor; }
    void setHoverColor(const QVariant &v);

    // 0 when not given.
    double elevationValue() const;
    bool hasHeight() const;
    double heightValue() const;
    bool hasWidth() const;
    double widthValue() const;
    FFEdgeInsets paddingInsets() const { return FFEdgeInsets::from(m_padding); }
    // None when not given.
    FFEdgeInsets iconPaddingInsets() const { return FFEdgeInsets::from(m_iconPadding); }
    FFCornerRadii radii() const { return FFCornerRadii::from(m_borderRadius); }
    FFBorderSide outline() const { return FFBorderSide::from(m_borderSide); }
    // The label's colour in every state: the style's, or the default
    // foreground (the theme's primary) when the style has none.
    QColor foregroundColor() const;
    // The style's colour, white when it has none.
    QColor spinnerColor() const;
    // The style without its colour; a style that names no family is drawn
    // in the theme's text family (never the system's default face).
    TextStyle labelStyle() const;

    // hoverColor while hovered when given, otherwise color (also pressed or focused).
    Q_INVOKABLE QColor backgroundColor(bool hovered) const;

Q_SIGNALS:
    void optionsChanged();

private:
    template <class T>
    void assign(T &field, const T &v);

    TextStyle m_textStyle;
    QVariant m_elevation;
    QVariant m_height;
    QVariant m_width;
    QVariant m_padding;
    QColor m_color;
    QVariant m_iconPadding;
    QVariant m_borderRadius;
    QVariant m_borderSide;
    QVariant m_hoverColor;
};

// The press handler of one button. With showLoadingIndicator a press starts the
// action only when none is running and `loading` holds until it has finished;
// without, every press starts the action and nothing waits for it.
class FFButtonPressGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showLoadingIndicator READ showLoadingIndicator WRITE setShowLoadingIndicator NOTIFY showLoadingIndicatorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit FFButtonPressGuard(QObject *parent = nullptr) : QObject(parent) {}

    bool showLoadingIndicator() const { return m_showLoadingIndicator; }
    void setShowLoadingIndicator(bool v);
    bool loading() const { return m_loading; }

    // `action` is a script function; it may return a promise or a C++ task
    // (QCoro::QmlTask). True when the press started it.
    Q_INVOKABLE bool press(const QJSValue &action);
    // The same for C++ callers. A thrown exception ends the run like a
    // completion; it is not passed on.
    bool press(std::function<QCoro::Task<void>()> action);

Q_SIGNALS:
    void showLoadingIndicatorChanged();
    void loadingChanged();

private:
    bool begin();
    void setLoading(bool v);

    bool m_showLoadingIndicator = true;
    bool m_loading = false;
};
