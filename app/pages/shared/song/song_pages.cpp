/*
 * Ties four route names of the song owner's screens to the QML components that draw them, all in
 * the shared pages module. Both names are plain strings, so the compiler cannot catch a
 * misspelling, and each must match its component exactly.
 */
#include "pages/shared/song/song_pages.h"

#include "ff/nav/view_registry.h"

namespace SongPages {

void install()
{
    ViewRegistry &views = ViewRegistry::instance();
    views.registerView(QStringLiteral("SongMetadataScreen"), QStringLiteral("SongMetadataScreenWidget"),
                       QmlModule::kPagesShared);
    views.registerView(QStringLiteral("SongCustomSplitsScreen"), QStringLiteral("SongCustomSplitsScreenWidget"),
                       QmlModule::kPagesShared);
    views.registerView(QStringLiteral("SongPromotionScreen"), QStringLiteral("SongPromotionScreenWidget"),
                       QmlModule::kPagesShared);
    views.registerView(QStringLiteral("SongTransactionsHistoryScreen"),
                       QStringLiteral("SongTransactionsHistoryScreenWidget"), QmlModule::kPagesShared);
}

} // namespace SongPages
