#pragma once
// The repaint region of every frame the software renderer draws, as the
// renderer itself reports it on its debug category ("render QRegion(...)"),
// while an instance lives: a test reads what a change made the window draw
// again. Other messages go on to the handler installed before it.

#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class RepaintRegions {
public:
    RepaintRegions()
    {
        s_current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.softwarecontext.renderer.debug=true"));
        m_previous = qInstallMessageHandler(&RepaintRegions::handler);
    }
    ~RepaintRegions()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_current = nullptr;
    }
    RepaintRegions(const RepaintRegions &) = delete;
    RepaintRegions &operator=(const RepaintRegions &) = delete;

    // Frames drawn so far (a frame that repaints nothing is not counted).
    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_regions.size());
    }
    // The last frame's region as the renderer printed it: "QRegion(x,y wxh)"
    // for one rectangle, "QRegion(size=n, ...)" for more.
    QString last() const
    {
        QMutexLocker lock(&m_mutex);
        return m_regions.isEmpty() ? QString() : m_regions.last();
    }
    // Every frame's region, oldest first.
    QStringList all() const
    {
        QMutexLocker lock(&m_mutex);
        return m_regions;
    }
    // How one rectangle prints.
    static QString oneRectangle(const QRect &r)
    {
        return QStringLiteral("QRegion(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        static const QRegularExpression region(QStringLiteral("^render (QRegion\\((?:[^()]|\\([^()]*\\))*\\))"));
        if (s_current && type == QtDebugMsg && context.category
            && qstrcmp(context.category, "qt.scenegraph.softwarecontext.renderer") == 0) {
            const QRegularExpressionMatch m = region.match(message);
            if (m.hasMatch() && m.captured(1) != QLatin1String("QRegion(null)")) {
                QMutexLocker lock(&s_current->m_mutex);
                s_current->m_regions.append(m.captured(1));
            }
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline RepaintRegions *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_regions;
};

} // namespace testsupport
