/*
 * Holds the text and visibility of a single process-wide snack bar, shared by C++ and QML, and
 * hides it when a one-shot timer runs out.
 */
#include "common/utils/bottom_snack_bar.h"

#include "common/utils/toast_presenter.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <cmath>

BottomSnackBar &BottomSnackBar::instance()
{
    static BottomSnackBar *s = new BottomSnackBar;
    return *s;
}

BottomSnackBar *BottomSnackBar::create(QQmlEngine *, QJSEngine *)
{
    BottomSnackBar *b = &instance();
    // Keeps the QML engine from deleting the static instance.
    QJSEngine::setObjectOwnership(b, QJSEngine::CppOwnership);
    return b;
}

BottomSnackBar::BottomSnackBar()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BottomSnackBar::hideCurrent);
}

void BottomSnackBar::show(const QString &text, int durationMs)
{
    m_text = text;
    m_visible = true;
    // Restarting the timer gives a replacing text its full time.
    m_timer.start(int(std::lround(std::max(0, durationMs) * ToastPresenter::timeScale())));
    Q_EMIT changed();
    Q_EMIT shown(text);
}

void BottomSnackBar::hideCurrent()
{
    m_timer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT changed();
}
