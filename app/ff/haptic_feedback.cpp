/*
 * Counts impact requests and signals each one from a single process-wide object.
 */
#include "ff/haptic_feedback.h"

#include <QJSEngine>

HapticFeedback &HapticFeedback::instance()
{
    static HapticFeedback *s = new HapticFeedback;
    return *s;
}

HapticFeedback *HapticFeedback::create(QQmlEngine *, QJSEngine *)
{
    HapticFeedback *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void HapticFeedback::lightImpact()
{
    // Counted first: impactRequested also notifies lightImpactCount.
    ++m_lightImpacts;
    Q_EMIT impactRequested();
}
