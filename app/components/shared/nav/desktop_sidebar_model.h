#pragma once
// The desktop side bar: its model (the entries and what a tap does) and its
// controller (the marked entry, collapsed or extended). Both live as long as
// the shell frame, also while a narrow window shows nothing of the bar.

#include "components/shared/nav/navigation_entries.h"
#include "ff/ff_model.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DesktopSidebarModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<NavigationEntryRow> entries READ entries CONSTANT)

public:
    explicit DesktopSidebarModel(QObject *parent = nullptr) : FFModel(parent) {}

    QList<NavigationEntryRow> entries() const;

    // The entry's action: nothing on the entry's own first page; otherwise
    // one light haptic impact, the library's extra step, and the switch to
    // the entry's branch. False when nothing was done.
    bool runEntryAction(int index) const;

protected:
    void initState(QObject *) override {}
};

// Which entry is marked and whether the bar shows labels. The mark is on
// the entry last tapped (Home until the first tap); navigation by other
// means (the header's search or menu, links, app links) leaves it there.

class SidebarController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool extended READ extended NOTIFY extendedChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    Q_PROPERTY(double width READ width NOTIFY extendedChanged)
    Q_PROPERTY(int toggleDurationMs READ toggleDurationMs CONSTANT)

public:
    static constexpr double kCollapsedWidth = 100;
    static constexpr double kExtendedWidth = 320;
    static constexpr int kToggleMs = 300;

    explicit SidebarController(QObject *parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    bool extended() const { return m_extended; }
    bool animating() const { return m_animation.isActive(); }
    // The width the bar is heading to.
    double width() const { return m_extended ? kExtendedWidth : kCollapsedWidth; }
    int toggleDurationMs() const;

    // Flips collapsed and extended; ignored (false) while a change animates.
    Q_INVOKABLE bool toggleExtended();

    // A tap on entry `index`: the model's action, then the mark.
    Q_INVOKABLE void tapEntry(DesktopSidebarModel *model, int index);

Q_SIGNALS:
    void selectedIndexChanged();
    void extendedChanged();
    void animatingChanged();

private:
    void select(int index);

    int m_selectedIndex = 0;
    bool m_extended = false;
    QTimer m_animation;
};
