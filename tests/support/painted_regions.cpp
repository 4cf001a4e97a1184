/*
 * Collects what the software renderer reports as painted by listening to Qt's log. The constructor
 * empties the shared lists, then installs a message handler and a category filter; record turns a
 * matching debug line into a region, and take, count and lastPrinted read what has gathered.
 * Handler and filter are plain functions, so their state sits in globals, with one mutex around
 * the two lists. The destructor puts back the filter and handler that were there before.
 */
#include "support/painted_regions.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <utility>

namespace testsupport {

// Named, not anonymous: the unity build joins this file with others that
// keep a message handler of their own.
namespace pr {

constexpr char kCategory[] = "qt.scenegraph.softwarecontext.renderer";

QMutex g_mutex;
QList<QRegion> g_regions;
QStringList g_printed;
QtMessageHandler g_previous = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && context.category && qstrcmp(context.category, kCategory) == 0) {
        // One level of parentheses may stand inside the outer pair, so the text of a region with
        // several rectangles is captured whole instead of ending at the first closing one.
        static const QRegularExpression printed(QStringLiteral("^render (QRegion\\((?:[^()]|\\([^()]*\\))*\\))"));
        const QRegularExpressionMatch m = printed.match(message);
        if (m.hasMatch()) {
            const QRegion region = PaintedRegions::parse(message);
            QMutexLocker lock(&pr::g_mutex);
            pr::g_regions.append(region);
            // An empty region still counts as a frame in g_regions but leaves no text, so the two
            // lists can differ in length.
            if (!region.isEmpty())
                pr::g_printed.append(m.captured(1));
        }
        return;
    }
    if (pr::g_previous)
        pr::g_previous(type, context, message);
}

// Only the renderer's own category is turned on; the others keep the filter
// they had.
void filter(QLoggingCategory *category)
{
    // The earlier filter runs first because it may switch this category off; the setting below
    // then has the last word.
    if (pr::g_previousFilter)
        pr::g_previousFilter(category);
    if (qstrcmp(category->categoryName(), kCategory) == 0)
        category->setEnabled(QtDebugMsg, true);
}

} // namespace pr

PaintedRegions::PaintedRegions()
{
    {
        QMutexLocker lock(&pr::g_mutex);
        pr::g_regions.clear();
        pr::g_printed.clear();
    }
    pr::g_previous = qInstallMessageHandler(pr::record);
    pr::g_previousFilter = QLoggingCategory::installFilter(pr::filter);
}

PaintedRegions::~PaintedRegions()
{
    QLoggingCategory::installFilter(pr::g_previousFilter);
    qInstallMessageHandler(pr::g_previous);
    pr::g_previous = nullptr;
    pr::g_previousFilter = nullptr;
}

QList<QRegion> PaintedRegions::take()
{
    QMutexLocker lock(&pr::g_mutex);
    pr::g_printed.clear();
    return std::exchange(pr::g_regions, {});
}

QString PaintedRegions::lastPrinted() const
{
    QMutexLocker lock(&pr::g_mutex);
    return pr::g_printed.isEmpty() ? QString() : pr::g_printed.last();
}

QString PaintedRegions::printedRectangle(const QRect &r)
{
    return QStringLiteral("QRegion(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

int PaintedRegions::count() const
{
    QMutexLocker lock(&pr::g_mutex);
    return int(pr::g_regions.size());
}

QRegion PaintedRegions::parse(const QString &text)
{
    const qsizetype start = text.indexOf(QLatin1String("QRegion("));
    if (start < 0)
        return {};
    static const QRegularExpression rect(QStringLiteral("(-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    QList<QRect> rects;
    // "QRegion(size=2, bounds=(0,0 10x10) - [(0,0 10x5), (0,5 5x5)])" gives three matches. The
    // first is the bounds, which would swallow the other two in the union, so it is dropped below.
    for (auto it = rect.globalMatch(text, start); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rects << QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    // Several rectangles are written after their bounds.
    if (text.indexOf(QLatin1String("size="), start) >= 0 && !rects.isEmpty())
        rects.removeFirst();
    QRegion region;
    for (const QRect &r : std::as_const(rects))
        region += r;
    return region;
}

} // namespace testsupport
