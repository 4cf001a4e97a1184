#pragma once
// Shared set-up of the media sheet and reviews tests: a shown window with
// the sheet and toast hosts over the local media platform, signing in as
// one of its users, and opening a sheet by name until its content is up.

#include "support/test_registry.h"
#include "support/api_test_support.h"
#include "support/media_platform.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/utils/sheet_presenter.h"
#include "ff/frame_scheduler.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace MediaTestSupport {

inline const char *kSheetWindow = R"(
import QtQuick
import Ondrix.Common

Window {
    width: 1280
    height: 720
    visible: true
    Item { id: pages; objectName: "pages"; anchors.fill: parent }
    SheetHost { anchors.fill: parent }
    ToastHost { anchors.fill: parent }
}
)";

// Signs in as the user with id `subject` of MediaPlatform, keyword stored.
inline void signInAs(const QByteArray &subject, const QString &keyword)
{
    ApiTestSupport::storeTokens(ApiTestSupport::validJwt(subject), ApiTestSupport::validJwt(subject));
    ApiTestSupport::store(QStringLiteral("userProfileKeyword"), keyword);
}

class SheetWindow {
public:
    explicit SheetWindow(QmlHarness &harness)
    {
        m_window = qobject_cast<QQuickWindow *>(harness.create(kSheetWindow));
    }
    ~SheetWindow() { delete m_window; }

    QQuickWindow *window() const { return m_window; }
    QQuickItem *pages() const { return testsupport::findItem(m_window->contentItem(), QStringLiteral("pages")); }

    void resize(int width, int height = 720)
    {
        m_window->resize(width, height);
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        WindowMetrics::instance().setPageContainerHeight(height);
        WindowMetrics::instance().setDesktopBottomPlayerHeight(0);
        FrameScheduler::flush();
        QTRY_COMPARE(m_window->contentItem()->width(), double(width));
    }

    QQuickItem *item(const QString &name) const { return testsupport::findLastItem(m_window->contentItem(), name); }

    // The content of the top sheet; null while none is up.
    QQuickItem *content() const
    {
        QQuickItem *area = item(QStringLiteral("sheetContent"));
        return area && !area->childItems().isEmpty() ? area->childItems().constFirst() : nullptr;
    }
    int openCount() const { return SheetPresenter::instance().count(); }

    // Opens `widget` and waits until its content is up; the content.
    QQuickItem *open(const DropupWidget &widget, double height = 600)
    {
        const int before = openCount();
        SheetPresenter::instance().open(widget, height);
        return waitForSheets(before + 1);
    }

    // Waits until `count` sheets are open and the top one has slid in, so
    // that clicks land where its items are; its content, or null.
    QQuickItem *waitForSheets(int count)
    {
        if (!QTest::qWaitFor([&] { return openCount() == count && panelCount() == count && content(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        const bool side = SheetPresenter::instance().top()->isSideSheet();
        const bool in = QTest::qWaitFor([&] {
            QQuickItem *panel = item(QStringLiteral("sheetPanel"));
            return panel && (side ? panel->x() + panel->width() == m_window->width()
                                  : panel->y() + panel->height() == m_window->height());
        }, testsupport::kWaitTimeoutMs);
        return in ? content() : nullptr;
    }

    // Panels on screen, those still sliding out included.
    int panelCount() const
    {
        int count = 0;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
            if (i->objectName() == QLatin1String("sheetPanel"))
                ++count;
            for (QQuickItem *c : i->childItems())
                walk(c);
        };
        walk(m_window->contentItem());
        return count;
    }
    // Waits until the panels that closed have gone from the screen.
    bool waitForClosedSheetsGone()
    {
        return QTest::qWaitFor([&] { return panelCount() == openCount(); }, testsupport::kWaitTimeoutMs);
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        testsupport::layOutAround(target);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, testsupport::centreOf(target));
    }

    void closeAll()
    {
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
    }

private:
    QQuickWindow *m_window = nullptr;
};

// The model a sheet's view exposes as "model".
template<class T>
T *modelOf(QQuickItem *content)
{
    return content ? qobject_cast<T *>(content->property("model").value<QObject *>()) : nullptr;
}

} // namespace MediaTestSupport
