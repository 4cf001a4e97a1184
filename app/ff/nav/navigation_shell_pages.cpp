/*
 * Builds the text from the enumerator's own key: wallet gives "NavigationShellPages.wallet".
 */
#include "ff/nav/navigation_shell_pages.h"

#include <QMetaEnum>

QString navigationShellPagesText(NavigationShellPages page)
{
    const QMetaEnum e = QMetaEnum::fromType<NavigationShellPages>();
    return QStringLiteral("NavigationShellPages.") + QString::fromLatin1(e.valueToKey(int(page)));
}
