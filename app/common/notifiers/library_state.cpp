#include "common/notifiers/library_state.h"

#include <QJSEngine>

// ---- LibraryPageSequence ----

void LibraryPageSequence::reset()
{
    ++m_generation;
    m_expected = 0;
    m_ended = false;
    m_waiting.clear();
}

QList<LibraryPageSequence::Page> LibraryPageSequence::accept(Page page)
{
    QList<Page> ready;
    // A page already applied (a second reply for it) or one before the first.
    if (page.offset < m_expected || m_ended)
        return ready;
    m_waiting.insert(page.offset, std::move(page));
    while (!m_ended && m_waiting.contains(m_expected)) {
        Page next = m_waiting.take(m_expected);
        // A page asked with no size would never move on; one item at least.
        m_expected = next.offset + std::max(1, next.count);
        // An empty page past the first: the list is complete.
        if (next.items.isEmpty() && next.offset > 0)
            m_ended = true;
        ready.append(std::move(next));
    }
    if (m_ended)
        m_waiting.clear();
    return ready;
}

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
    m_pageContext = context;
    Q_EMIT notified();
}

void LibraryState::resetPaging()
{
    m_listingsSequence.reset();
    m_playableSequence.reset();
    m_requestedCount.clear();
    m_offsetBefore.clear();
    m_noMoreOwnedNfts = false;
}

void LibraryState::setOffset(int offset)
{
    if (offset <= 0) {
        offset = 0;
        resetPaging();
    }
    m_offset = offset;
    Q_EMIT notified();
}

int LibraryState::nextPageOffset() const
{
    return m_offset + m_requestedCount.value(m_offset, m_defaultListingsCount);
}

void LibraryState::advanceOffset()
{
    const int next = nextPageOffset();
    m_offsetBefore.insert(next, m_offset);
    m_offset = next;
    Q_EMIT notified();
}

void LibraryState::rollBackOffsetFrom(int offset)
{
    if (offset <= 0 || m_offset != offset)
        return;
    // Back to the page before without starting the list again.
    m_offset = m_offsetBefore.value(offset, std::max(0, offset - m_requestedCount.value(offset, m_defaultListingsCount)));
    Q_EMIT notified();
}

int LibraryState::pageSizeFor(int offset)
{
    const auto it = m_requestedCount.constFind(offset);
    if (it != m_requestedCount.cend())
        return *it;
    m_requestedCount.insert(offset, m_defaultListingsCount);
    return m_defaultListingsCount;
}

void LibraryState::setIsLoading(bool value)
{
    m_isLoading = value;
    Q_EMIT notified();
}

void LibraryState::setDefaultListingsCount(int value)
{
    m_defaultListingsCount = std::max(1, value);
    Q_EMIT notified();
}

void LibraryState::setListingsJSON(const QJsonArray &listings)
{
    m_listings = listings;
    Q_EMIT listingsReset();
    Q_EMIT notified();
}

void LibraryState::appendListingsJSON(const QJsonArray &listings)
{
    if (listings.isEmpty())
        return;
    const int first = int(m_listings.size());
    for (const QJsonValue &item : listings)
        m_listings.append(item);
    Q_EMIT listingsAppended(first, int(listings.size()));
    Q_EMIT notified();
}

void LibraryState::setPlayableLibrarySectionEntities(const QJsonArray &entities)
{
    m_playable = entities;
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
}

void LibraryState::appendPlayableLibrarySectionEntities(const QJsonArray &entities)
{
    if (entities.isEmpty())
        return;
    for (const QJsonValue &item : entities)
        m_playable.append(item);
    Q_EMIT playableEntitiesChanged();
    Q_EMIT notified();
}

void LibraryState::setProfileTabs(const QJsonValue &tabs)
{
    m_profileTabs = tabs;
    Q_EMIT notified();
}

QVariant LibraryState::selectedLibrarySectionValue() const
{
    return m_selectedSection ? QVariant(*m_selectedSection) : QVariant();
}

void LibraryState::setSelectedLibrarySection(const std::optional<QString> &section)
{
    if (section != m_selectedSection)
        resetPaging();
    m_selectedSection = section;
    Q_EMIT notified();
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

void LibraryState::setLastNftId(const QString &id)
{
    m_lastNftId = id;
    if (id == QLatin1String("0"))
        m_noMoreOwnedNfts = false;
    Q_EMIT notified();
}

void LibraryState::setLastNftSerial(const QString &serial)
{
    m_lastNftSerial = serial;
    Q_EMIT notified();
}

void LibraryState::setOwnsCollectibles(bool value)
{
    m_ownsCollectibles = value;
    Q_EMIT notified();
}

void LibraryState::setLoadMoreOwnedNFTs(bool)
{
    Q_EMIT notified();
}

void LibraryState::setOwnedNftsExhausted(bool exhausted)
{
    m_noMoreOwnedNfts = exhausted;
    Q_EMIT notified();
}

void LibraryState::setLibraryPageDataModel(const std::optional<LibraryPageDataModel> &model)
{
    const bool same = model.has_value() == m_pageModel.has_value() && (!model || *model == *m_pageModel);
    if (!same)
        resetPaging();
    m_pageModel = model;
    Q_EMIT notified();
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

