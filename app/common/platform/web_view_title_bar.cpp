/*
 * Recognises a title-bar run from the entry arguments and asks the one view factory held for the
 * process for its view; without a factory the view is an empty URL.
 */
#include "common/platform/web_view_title_bar.h"

#include <limits>

namespace WebViewTitleBar {
namespace {
// Made at its first use, so setViewFactory may be called even during static initialisation.
ViewFactory &factory()
{
    static ViewFactory f;
    return f;
}

std::optional<qint64> integerOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<WebViewTitleBarArguments> parseArguments(const QStringList &entryArguments)
{
    if (entryArguments.size() < 2 || entryArguments.at(0) != QLatin1String(kMarker))
        return std::nullopt;
    const std::optional<qint64> id = integerOf(entryArguments.at(1));
    if (!id)
        return std::nullopt;
    WebViewTitleBarArguments arguments;
    arguments.windowId = *id;
    if (entryArguments.size() > 2) {
        const std::optional<qint64> padding = integerOf(entryArguments.at(2));
        // The padding is parsed as 64 bits and narrowed only when it fits an int: "12" gives 12,
        // while "3000000000" leaves 0.
        if (padding && *padding >= std::numeric_limits<int>::min() && *padding <= std::numeric_limits<int>::max())
            arguments.titleBarTopPadding = int(*padding);
    }
    return arguments;
}

void setViewFactory(ViewFactory f)
{
    factory() = std::move(f);
}

QUrl viewFor(const WebViewTitleBarArguments &arguments)
{
    return factory() ? factory()(arguments) : QUrl();
}
} // namespace WebViewTitleBar
