/*
 * Keeps two paged lists, one for the library sections and one for the owned collectibles, and
 * sends each listings call to the one that the selected section names. A load takes a page, and
 * its reply comes back with that same page to be landed or failed; a refused page changes nothing
 * for the watchers. A different section or library restarts both lists. Row signals tell views
 * what to rebuild or append, and notified() follows them as the general notice.
 */
#include "common/notifiers/library_state.h"

#include "common/models/json_fields.h"

#include <QJSEngine>

// ---- LibraryState ----

LibraryState &LibraryState::instance()
{
    static LibraryState *s = new LibraryState;
    return *s;
}

LibraryState *LibraryState::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    LibraryState *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void LibraryState::setPageContext(QObject *context)
{
    // The field is a QPointer: it turns null by itself when the view is destroyed, and no notice
    // is sent at that moment.
    m_pageContext = context;
    Q_EMIT notified();
}

const PagedListings &LibraryState::paged() const
{
    // With no section selected the comparison is false, so the sections' list answers.
    return m_selectedSection == QStringLiteral("owned_collectibles") ? m_collectibles : m_sections;
}

PagedListings &LibraryState::paged()
{
    return m_selectedSection == QStringLiteral("owned_collectibles") ? m_collectibles : m_sections;
}

void LibraryState::startNewLists()
{
    // Both lists restart, not just the selected one, so a section entered later does not show rows
    // loaded for an earlier library.
    for (PagedListings *list : {&m_sections, &m_collectibles}) {
        list->setPageSize(m_defaultListingsCount);
        list->startNewList();
    }
}

void LibraryState::startNewList()
{
    startNewLists();
    Q_EMIT listingsReset();
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
}

// Sends no listingsReset(): the rows stay in the views until emitListings() gets a landing marked
// as replaced.
void LibraryState::restartPaging()
{
    paged().setPageSize(m_defaultListingsCount);
    paged().restartPaging();
    Q_EMIT notified();
}

bool LibraryState::advancePage()
{
    if (!paged().advancePage())
        return false;
    Q_EMIT notified();
    return true;
}

Pager::Page LibraryState::takeListingsPage() { return paged().takeListingsPage(); }

// `landed` must hold a value, as it is read without a check; landListings() returns before this
// call when it is empty. Rows added without replacing, say 20 from row 40, give
// listingsAppended(40, 20). An empty page that replaces nothing gives only notified().
void LibraryState::emitListings(const std::optional<PagedJsonList::Landed> &landed)
{
    if (landed->replaced)
        Q_EMIT listingsReset();
    else if (landed->added > 0)
        Q_EMIT listingsAppended(landed->first, landed->added);
    Q_EMIT notified();
}

bool LibraryState::landListings(const Pager::Page &page, const QJsonArray &listings, bool serverEnd)
{
    // The cursor of a collectibles page is its last item; an empty page
    // leaves it where it was, which ends the list.
    const QString cursor = listings.isEmpty() ? page.cursor : collectibleCursor(listings.last());
    const std::optional<PagedJsonList::Landed> landed = paged().landListings(page, listings, serverEnd, cursor);
    if (!landed)
        return false;
    emitListings(landed);
    return true;
}

void LibraryState::failListings(const Pager::Page &page)
{
    if (paged().failListings(page))
        Q_EMIT notified();
}

bool LibraryState::landPlayable(const Pager::Page &page, const PlayPage &entities)
{
    // Goes to the sections' list whatever is selected, since collectibles have no songs.
    if (!m_sections.landPlayable(page, entities))
        return false;
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
    return true;
}

void LibraryState::failPlayable(const Pager::Page &page)
{
    if (!m_sections.failPlayable(page))
        return;
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
}

// Notifies even when the value is unchanged, so a slot on notified() that calls this without a
// condition would call itself again.
void LibraryState::setIsLoading(bool value)
{
    m_isLoading = value;
    Q_EMIT notified();
}

void LibraryState::setDefaultListingsCount(int value)
{
    // Zero or a negative size becomes 1, so no page is asked for with a size below one.
    m_defaultListingsCount = std::max(1, value);
    // The next page asked for takes the new size; a page out keeps its own.
    m_sections.setPageSize(m_defaultListingsCount);
    m_collectibles.setPageSize(m_defaultListingsCount);
    Q_EMIT notified();
}

void LibraryState::setProfileTabs(const QJsonValue &tabs)
{
    m_profileTabs = tabs;
    Q_EMIT notified();
}

void LibraryState::setSelectedLibrarySection(const std::optional<QString> &section)
{
    // Selecting the same section again keeps the loaded rows and pages.
    if (section == m_selectedSection) {
        Q_EMIT notified();
        return;
    }
    // Stored before the restart, because slots on the signals sent by startNewList() read the
    // listings through the new selection.
    m_selectedSection = section;
    startNewList();
}

void LibraryState::setSelectedLibraryTabIndex(int index)
{
    m_selectedTabIndex = index;
    Q_EMIT notified();
}

void LibraryState::setUserWalletId(const std::optional<QString> &walletId)
{
    m_userWalletId = walletId;
    Q_EMIT notified();
}

QString LibraryState::lastNftId() const
{
    // Reads the collectibles' own page, whatever section is selected. A cursor "1234 7" gives
    // "1234" here and "7" in lastNftSerial().
    const QString cursor = m_collectibles.currentPage().cursor;
    return cursor.isEmpty() ? QStringLiteral("0") : cursor.section(QLatin1Char(' '), 0, 0);
}

QString LibraryState::lastNftSerial() const
{
    const QString cursor = m_collectibles.currentPage().cursor;
    return cursor.isEmpty() ? QStringLiteral("0") : cursor.section(QLatin1Char(' '), 1, 1);
}

QString LibraryState::collectibleCursor(const QJsonValue &nft)
{
    const QJsonObject map = nft.toObject();
    const QString id = JsonFields::id(map.value(QLatin1String("token_id"))).value_or(QString());
    const QString serial = JsonFields::id(map.value(QLatin1String("serial_number"))).value_or(QString());
    // The space is the separator that lastNftId() and lastNftSerial() split on. Without a token id
    // the cursor is empty, even if there is a serial.
    return id.isEmpty() ? QString() : id + QLatin1Char(' ') + serial;
}

void LibraryState::setOwnsCollectibles(bool value)
{
    m_ownsCollectibles = value;
    Q_EMIT notified();
}

void LibraryState::setLibraryPageDataModel(const std::optional<LibraryPageDataModel> &model)
{
    // Same means both empty, or both set and equal. The has_value() test comes first so that an
    // empty m_pageModel is never dereferenced, and the whole comparison must precede the store
    // below.
    const bool same = model.has_value() == m_pageModel.has_value() && (!model || *model == *m_pageModel);
    m_pageModel = model;
    if (same)
        Q_EMIT notified();
    else
        startNewList();
}

void LibraryState::setAppLinkingModel(const std::optional<LibraryPageDataModel> &model, bool shouldNotifyListeners)
{
    m_appLinkingModel = model;
    if (!shouldNotifyListeners)
        return;
    Q_EMIT appLinkingModelChanged();
    Q_EMIT notified();
}

void LibraryState::resetAppLinkingData(bool shouldNotifyListeners)
{
    setAppLinkingModel(std::nullopt, shouldNotifyListeners);
}

void LibraryState::resetMainPageModelData()
{
    setLibraryPageDataModel(std::nullopt);
}

// Each step sends its own notified(); at the first one the app-link model is still in place.
void LibraryState::resetAllLibraryModelData()
{
    resetMainPageModelData();
    resetAppLinkingData(true);
}

