#pragma once
// The window as the layout sees it: its size and orientation, the kind of
// device, the page container beside the navigation, the desktop player's
// height and whether the bottom navigation shows. One instance per process;
// the kit's own helpers (the narrow-width test) read it too. Read and written
// on the UI thread.
//
// Each property has its own signal, sent only when the value changed. The
// size and the orientation are stored at once and announced after the current
// frame (once per frame however often they change in it), so that a resize
// relays out once.

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class WindowMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QSizeF windowSize READ windowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(DeviceOrientation deviceOrientation READ deviceOrientation NOTIFY deviceOrientationChanged)
    Q_PROPERTY(DeviceType deviceType READ deviceType CONSTANT)
    Q_PROPERTY(double pageContainerWidth READ pageContainerWidth NOTIFY pageContainerWidthChanged)
    Q_PROPERTY(double pageContainerHeight READ pageContainerHeight NOTIFY pageContainerHeightChanged)
    Q_PROPERTY(double desktopBottomPlayerHeight READ desktopBottomPlayerHeight NOTIFY desktopBottomPlayerHeightChanged)
    Q_PROPERTY(bool showMobileBottomNavigationBar READ showMobileBottomNavigationBar NOTIFY showMobileBottomNavigationBarChanged)

public:
    enum class DeviceOrientation { Unset, Portrait, Landscape };
    Q_ENUM(DeviceOrientation)
    enum class DeviceType { Unset, Mobile, Tablet, Desktop };
    Q_ENUM(DeviceType)

    static WindowMetrics &instance();
    static WindowMetrics *create(QQmlEngine *, QJSEngine *);

    // Logical pixels; 0 x 0 until the window is first measured.
    QSizeF windowSize() const { return m_windowSize; }
    DeviceOrientation deviceOrientation() const { return m_deviceOrientation; }
    DeviceType deviceType() const { return m_deviceType; }
    double pageContainerWidth() const { return m_pageContainerWidth; }
    double pageContainerHeight() const { return m_pageContainerHeight; }
    double desktopBottomPlayerHeight() const { return m_desktopBottomPlayerHeight; }
    bool showMobileBottomNavigationBar() const { return m_showMobileBottomNavigationBar; }

    // Announced after the current frame.
    Q_INVOKABLE void setWindowSize(const QSizeF &value);
    Q_INVOKABLE void setDeviceOrientation(WindowMetrics::DeviceOrientation value);
    // Announced at once (a NaN always counts as a change).
    Q_INVOKABLE void setPageContainerWidth(double value);
    Q_INVOKABLE void setPageContainerHeight(double value);
    Q_INVOKABLE void setDesktopBottomPlayerHeight(double value);
    Q_INVOKABLE void setShowMobileBottomNavigationBar(bool value);
    // Start-up only, before any view reads them: no notice.
    void setDeviceOrientationWithoutNotice(DeviceOrientation value) { m_deviceOrientation = value; }
    void setDeviceType(DeviceType value) { m_deviceType = value; }

Q_SIGNALS:
    void windowSizeChanged();
    void deviceOrientationChanged();
    void pageContainerWidthChanged();
    void pageContainerHeightChanged();
    void desktopBottomPlayerHeightChanged();
    void showMobileBottomNavigationBarChanged();

private:
    WindowMetrics() = default;

    QSizeF m_windowSize{0, 0};
    DeviceOrientation m_deviceOrientation = DeviceOrientation::Unset;
    DeviceType m_deviceType = DeviceType::Unset;
    double m_pageContainerWidth = 0.0;
    double m_pageContainerHeight = 0.0;
    double m_desktopBottomPlayerHeight = 0.0;
    bool m_showMobileBottomNavigationBar = true;
    bool m_windowSizeNoticePending = false;
    bool m_orientationNoticePending = false;
};
