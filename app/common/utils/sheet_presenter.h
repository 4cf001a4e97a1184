#pragma once
// The panels open over the screens (side sheets on large windows, bottom
// sheets on narrow ones), top last. DropupUtils opens them; the sheet host
// view draws them; a panel's content closes its own with Dropup.close(result).
//
// A bottom sheet that reports itself keeps AppState.showingMobileDropup true
// from the frame after it opens until the frame after the last such sheet
// closed; the narrow layout hides its floating player and bottom bar meanwhile.

#include "common/utils/ui_timing.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QQmlComponent>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class SheetPresenter;

// One open panel. Its geometry is fixed when it opens.
class DropupRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened through DropupUtils")
    Q_PROPERTY(int sheetId READ sheetId CONSTANT)
    Q_PROPERTY(bool sideSheet READ isSideSheet CONSTANT)
    // A dialog centred over the window, of the panel's width and height.
    Q_PROPERTY(bool dialog READ isDialog CONSTANT)
    Q_PROPERTY(QString view READ view CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QQmlComponent *component READ component CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(double requestedHeight READ requestedHeight CONSTANT)
    // The panel's box: the side sheet's width and computed height, or the
    // window's width and exactly the requested height for a bottom sheet.
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(bool manipulateMobileBottomPlayerDisplay READ manipulateMobileBottomPlayerDisplay CONSTANT)
    Q_PROPERTY(QQuickItem *unfocusNode READ unfocusNode CONSTANT)
    Q_PROPERTY(bool open READ isOpen NOTIFY closed)
    Q_PROPERTY(int enterMs READ enterMs CONSTANT)
    Q_PROPERTY(int exitMs READ exitMs CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(double barrierOpacity READ barrierOpacity CONSTANT)
    // A side sheet anchored at the bottom left, sliding in from the left.
    Q_PROPERTY(bool fromLeft READ fromLeft CONSTANT)

public:
    int sheetId() const { return m_sheetId; }
    bool isSideSheet() const { return m_sideSheet; }
    bool isDialog() const { return m_dialog; }
    // The name of the sheet's view in the ViewRegistry; empty for a sheet
    // given as a component or a file of the caller.
    QString view() const { return m_view; }
    QUrl source() const { return m_source; }
    QQmlComponent *component() const { return m_component; }
    QVariantMap properties() const { return m_properties; }
    double requestedHeight() const { return m_requestedHeight; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    bool manipulateMobileBottomPlayerDisplay() const { return m_manipulate; }
    QQuickItem *unfocusNode() const { return m_unfocusNode; }
    bool isOpen() const { return m_open; }
    // Scaled like the other view timings, so tests can shorten them.
    int enterMs() const { return UiTiming::ms(m_sideSheet ? 200 : 250); }
    int exitMs() const { return UiTiming::ms(200); }
    double cornerRadius() const { return m_sideSheet ? 28 : 0; }
    double barrierOpacity() const { return 0.54; }
    bool fromLeft() const { return m_sideSheet && m_fromLeft; }

    // Completes with the value the panel was closed with (invalid when dismissed).
    QFuture<QVariant> result() const { return m_future; }

    // Closes the panel with `result`; a second close does nothing.
    Q_INVOKABLE void close(const QVariant &result = QVariant());
    // Closes it without a value (the barrier, Escape).
    Q_INVOKABLE void dismiss() { close(QVariant()); }

Q_SIGNALS:
    void closed(const QVariant &result);

private:
    friend class SheetPresenter;
    explicit DropupRoute(QObject *parent) : QObject(parent) {}

    int m_sheetId = 0;
    bool m_sideSheet = false;
    bool m_dialog = false;
    QString m_view;
    QUrl m_source;
    QPointer<QQmlComponent> m_component;
    QVariantMap m_properties;
    double m_requestedHeight = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_manipulate = true;
    bool m_fromLeft = false;
    // The router's page the panel opened over (0: none known).
    int m_pageKey = 0;
    QPointer<QQuickItem> m_unfocusNode;
    bool m_open = true;
    QPromise<QVariant> m_promise;
    QFuture<QVariant> m_future;
};

// What a panel shows, with its initial properties: the view registered under
// a name (ViewRegistry), or what a view hands over: a component or a QML file.
struct DropupWidget {
    DropupWidget() = default;
    DropupWidget(const QUrl &source, const QVariantMap &properties = {})
        : source(source), properties(properties) {}
    DropupWidget(QQmlComponent *component, const QVariantMap &properties = {})
        : component(component), properties(properties) {}
    static DropupWidget named(const QString &view, const QVariantMap &properties = {})
    {
        DropupWidget widget;
        widget.view = view;
        widget.properties = properties;
        return widget;
    }

    QString view;
    QUrl source;
    QPointer<QQmlComponent> component;
    QVariantMap properties;
};

struct DropupOptions {
    // Whether a bottom sheet reports itself in AppState.showingMobileDropup;
    // sheets opened from inside another sheet or from a player pass false.
    bool manipulateMobileBottomPlayerDisplay = true;
    // When given, a tap anywhere on a bottom sheet moves the focus here.
    QPointer<QQuickItem> unfocusNode;
    // A side sheet of the player bar's own shape: this share of the window's
    // width, exactly the requested height, from the left edge when asked.
    std::optional<double> sideWidthFactor;
    bool sideFromLeft = false;
    // A dialog on windows of at least kDialogMinWidth, a bottom sheet on
    // narrower ones, in place of the side or bottom sheet by the layout.
    bool dialogWhenWide = false;
};

class SheetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<QObject *> sheets READ sheets NOTIFY sheetsChanged)
    Q_PROPERTY(int count READ count NOTIFY sheetsChanged)
    Q_PROPERTY(bool anyOpen READ anyOpen NOTIFY sheetsChanged)
    Q_PROPERTY(DropupRoute *top READ top NOTIFY sheetsChanged)

public:
    static constexpr double kSideSheetWidthFactor = 0.4;
    static constexpr double kDialogMinWidth = 479;
    static constexpr double kDialogMaxWidth = 480;

    static SheetPresenter &instance();
    static SheetPresenter *create(QQmlEngine *, QJSEngine *);

    // The side sheet's height for a request, all in logical pixels: requests of
    // 60% or less of the page area above the desktop bottom player become 80%
    // of it; where that area is 500 or less, requests between 60% and 95% of it
    // become 95%; every other request keeps its height less the player's.
    static double sideSheetHeight(double requestedHeight, double pageContainerHeight,
                                  double desktopBottomPlayerHeight);

    // Opens a panel in the form the window calls for, on top of the others.
    DropupRoute *open(const DropupWidget &widget, double height, const DropupOptions &options = {});
    // Closes the top panel with `result`; nothing when none is open.
    Q_INVOKABLE void pop(const QVariant &result = QVariant());
    // Closes every open panel, the top first, each as if dismissed.
    Q_INVOKABLE void closeAll();

    QList<QObject *> sheets() const;
    int count() const { return int(m_stack.size()); }
    bool anyOpen() const { return !m_stack.isEmpty(); }
    DropupRoute *top() const { return m_stack.isEmpty() ? nullptr : m_stack.last().data(); }

Q_SIGNALS:
    void sheetOpened(DropupRoute *route);
    void sheetClosed(DropupRoute *route);
    void sheetsChanged();

private:
    SheetPresenter() = default;
    void onClosed(DropupRoute *route);
    void watchRouter();
    // The router learns the open sheets' ids, for the pages pushed over them.
    void tellRouter();
    // A panel whose page is no longer shown closes, with every one above it.
    void closeUncovered();
    bool reportingBottomSheetOpen() const;

    QList<QPointer<DropupRoute>> m_stack;
    int m_nextId = 1;
    QMetaObject::Connection m_routerWatch;
};
