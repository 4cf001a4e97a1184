#pragma once
// The shell frame's state: which of its parts show in which layout, the
// bottom bar slot, and the floating player of narrow windows (its drag, the
// drop target that hides it and the confirmation that follows, the collapsed
// bubble, the reset when the window turns).

#include "ff/window_metrics.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QRectF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class ScaffoldWithNavigationBarState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The frame's root item: it becomes the shell's scaffold context.
    Q_PROPERTY(QQuickItem *frame READ frame WRITE setFrame NOTIFY frameChanged)
    // Measured by the rectangle check and the offset reading.
    Q_PROPERTY(QQuickItem *trashTarget READ trashTarget WRITE setTrashTarget NOTIFY itemsChanged)
    Q_PROPERTY(QQuickItem *mobileBottomPlayer READ mobileBottomPlayer WRITE setMobileBottomPlayer NOTIFY itemsChanged)
    // Safe-area or keyboard insets, the larger of the two on each side.
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY insetsChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY insetsChanged)

    Q_PROPERTY(bool largeScreen READ largeScreen NOTIFY changed)
    // The three that make the frame load a view have their own notices, sent only
    // when they differ: a loaded view sets shared state as it starts, and a
    // notice of every change would re-run the binding that loaded it.
    Q_PROPERTY(BottomSlot bottomSlot READ bottomSlot NOTIFY bottomSlotChanged)
    Q_PROPERTY(bool showMobileBottomPlayer READ showMobileBottomPlayer NOTIFY showMobileBottomPlayerChanged)
    Q_PROPERTY(bool mobileBottomPlayerVisible READ mobileBottomPlayerVisible NOTIFY changed)
    Q_PROPERTY(double mobileBottomPlayerPositionY READ mobileBottomPlayerPositionY NOTIFY changed)
    Q_PROPERTY(bool showCollapsedPlayer READ showCollapsedPlayer NOTIFY collapsedPlayerChanged)
    Q_PROPERTY(bool collapsedPlayerOffstage READ collapsedPlayerOffstage NOTIFY changed)
    Q_PROPERTY(int floatingPlayerKey READ floatingPlayerKey NOTIFY collapsedPlayerChanged)
    Q_PROPERTY(double collapsedPlayerInitialX READ collapsedPlayerInitialX NOTIFY changed)
    Q_PROPERTY(double collapsedPlayerInitialY READ collapsedPlayerInitialY NOTIFY changed)

    Q_PROPERTY(bool showTrashTarget READ showTrashTarget NOTIFY changed)
    Q_PROPERTY(double trashTargetWidth READ trashTargetWidth NOTIFY changed)
    Q_PROPERTY(double trashTargetHeight READ trashTargetHeight NOTIFY changed)
    Q_PROPERTY(double trashTargetRadius READ trashTargetHeight NOTIFY changed)
    Q_PROPERTY(double trashIconSize READ trashIconSize NOTIFY changed)

    Q_PROPERTY(bool playerHeld READ playerHeld NOTIFY changed)
    Q_PROPERTY(bool playerIsDragging READ playerIsDragging NOTIFY changed)
    Q_PROPERTY(bool playerOverTrashTarget READ playerOverTrashTarget NOTIFY changed)
    Q_PROPERTY(bool showingPlayerHideConfirmation READ showingPlayerHideConfirmation NOTIFY changed)
    Q_PROPERTY(bool mobileBottomPlayerDragged READ mobileBottomPlayerDragged NOTIFY changed)
    Q_PROPERTY(double mobileBottomPlayerTopOffset READ mobileBottomPlayerTopOffset NOTIFY changed)
    Q_PROPERTY(WindowMetrics::DeviceOrientation deviceOrientation READ deviceOrientation NOTIFY changed)
    Q_PROPERTY(bool dragHapticsRunning READ dragHapticsRunning NOTIFY changed)

public:
    enum class BottomSlot { None, DesktopBottomPlayer, DesktopFullScreenPlayer, MobileBottomNavigationBar };
    Q_ENUM(BottomSlot)

    static constexpr int kDragHapticIntervalMs = 120;
    static constexpr double kCollapsedPlayerSize = 55;

    explicit ScaffoldWithNavigationBarState(QObject *parent = nullptr);
    ~ScaffoldWithNavigationBarState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem *frame() const { return m_frame; }
    void setFrame(QQuickItem *frame);
    QQuickItem *trashTarget() const { return m_trashTarget; }
    void setTrashTarget(QQuickItem *item);
    QQuickItem *mobileBottomPlayer() const { return m_mobileBottomPlayer; }
    void setMobileBottomPlayer(QQuickItem *item);
    double topInset() const { return m_topInset; }
    void setTopInset(double v);
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double v);

    bool largeScreen() const;
    BottomSlot bottomSlot() const;
    bool showMobileBottomPlayer() const;
    bool mobileBottomPlayerVisible() const;
    double mobileBottomPlayerPositionY() const;
    bool showCollapsedPlayer() const;
    bool collapsedPlayerOffstage() const { return mobileBottomPlayerVisible() == false; }
    int floatingPlayerKey() const { return m_floatingPlayerKey; }
    double collapsedPlayerInitialX() const;
    double collapsedPlayerInitialY() const;

    // Only beside a floating player (never on a large window).
    bool showTrashTarget() const
    {
        return showMobileBottomPlayer() && (m_playerHeld || m_playerOverTrashTarget);
    }
    double trashTargetWidth() const;
    double trashTargetHeight() const { return m_playerOverTrashTarget ? 100 : 65; }
    double trashIconSize() const { return m_playerOverTrashTarget ? 25 : 20; }

    bool playerHeld() const { return m_playerHeld; }
    bool playerIsDragging() const { return m_playerIsDragging; }
    bool playerOverTrashTarget() const { return m_playerOverTrashTarget; }
    bool showingPlayerHideConfirmation() const { return m_showingPlayerHideConfirmation; }
    bool mobileBottomPlayerDragged() const { return m_mobileBottomPlayerDragged; }
    double mobileBottomPlayerTopOffset() const { return m_mobileBottomPlayerTopOffset; }
    WindowMetrics::DeviceOrientation deviceOrientation() const { return m_deviceOrientation; }
    bool dragHapticsRunning() const { return m_dragHapticTimer.isActive(); }

    // The window's orientation now: wider than tall is landscape.
    static WindowMetrics::DeviceOrientation currentOrientation();
    // Where a drag leaves the player: `position` less the drag's vertical
    // delta, kept between -(bottom inset) and the page height less the top inset.
    static double clampedPlayerPosition(double position, double deltaY, double pageContainerHeight,
                                        double topInset, double bottomInset);
    // Strict overlap of two rectangles.
    static bool rectanglesOverlap(const QRectF &target, const QRectF &player);

    // ---- gestures of the mobile player ----
    Q_INVOKABLE void onVerticalDragStart() { setPlayerDragStatus(true, true); }
    Q_INVOKABLE void onLongPress() { setPlayerDragStatus(true, false); }
    // Drag down, end or cancel; long press up, end or cancel; force press end.
    Q_INVOKABLE void onRelease() { setPlayerDragStatus(false, false); }
    Q_INVOKABLE void onVerticalDragUpdate(double deltaY);

    void setPlayerDragStatus(bool held, bool isDragging = false);
    Q_INVOKABLE void checkIfPlayerDraggedToTrashIcon();
    Q_INVOKABLE void updateMobileBottomPlayerTopOffset();
    void updateMobileBottomPlayerDragStatus(bool dragged);
    void updateDeviceOrientation(WindowMetrics::DeviceOrientation orientation);
    // What follows every build: measure the player, or on a turned window
    // put it back, measure it and take the new orientation.
    void afterLayout();

    QCoro::Task<void> showPlayerDeleteConfirmationDropup();
    void onPlayerDeleted();
    void startPlayerDragHapticFeedback();
    void stopPlayerDragHapticFeedback();

Q_SIGNALS:
    void frameChanged();
    void itemsChanged();
    void insetsChanged();
    void changed();
    void bottomSlotChanged();
    void showMobileBottomPlayerChanged();
    void collapsedPlayerChanged();

private:
    void onRebuild();
    void queueAfterLayout();
    void confirmHide();
    // changed(), then the notices of the view-loading values that differ.
    void emitChanged();

    QPointer<QQuickItem> m_frame;
    QPointer<QQuickItem> m_trashTarget;
    QPointer<QQuickItem> m_mobileBottomPlayer;
    double m_topInset = 0;
    double m_bottomInset = 0;

    int m_floatingPlayerKey = 1;
    WindowMetrics::DeviceOrientation m_deviceOrientation;
    bool m_mobileBottomPlayerDragged = false;
    double m_mobileBottomPlayerTopOffset = 0;
    QTimer m_dragHapticTimer;
    bool m_playerHeld = false;
    bool m_playerIsDragging = true;
    bool m_playerOverTrashTarget = false;
    bool m_showingPlayerHideConfirmation = false;
    bool m_rebuildQueued = false;
    // A notice that arrives while the frame's views still react to the last
    // one (a player view loaded by a binding sets shared state as it starts)
    // is passed on from the event loop, not from inside those bindings.
    bool m_notifying = false;
    bool m_noticePending = false;
    // The view-loading values last announced.
    BottomSlot m_announcedBottomSlot = BottomSlot::None;
    bool m_announcedMobileBottomPlayer = false;
    bool m_announcedCollapsedPlayer = false;
    int m_announcedFloatingPlayerKey = 1;
};
