/*
 * Keeps a working copy of the opener's filters while the sheet is open and turns each edit into a
 * complete new filter set. initState fills the copy, and from then on a setter queues two steps
 * for after the frame: the first changes one member, the second builds a set from the members and
 * hands it to FiltersState. That order matters, since the second step reads what the first one
 * wrote. The lists for chips and suggestions are not kept here but read from the shared states on
 * each call, with listsChanged telling the view to read again.
 */
#include "components/discover/discover_filters_dropup/discover_filters_dropup_model.h"

#include "common/models/discover_values.h"
#include "common/actions/discover/discover_actions.h"
#include "common/constants/constants.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/discover_state.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

namespace {

// The members hold "nothing chosen" as an empty string, the filter set as nullopt. This is the way
// back from the value_or(QString()) calls in initState.
std::optional<QString> discoverFiltersOptional(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// The four controllers are children of this object, so Qt deletes them with it.
DiscoverFiltersDropupModel::DiscoverFiltersDropupModel(QObject *parent)
    : FFModel(parent), m_dropDown(new FormFieldController(this)), m_location(new TextEditingController(this)), m_genre(new TextEditingController(this)),
      m_instrument(new TextEditingController(this))
{
    // The sheet follows the loaded lists while it is open.
    connect(&DiscoverState::instance(), &DiscoverState::notified, this, &DiscoverFiltersDropupModel::listsChanged);
    connect(&FiltersState::instance(), &FiltersState::discoverSubNounsListChanged, this,
            &DiscoverFiltersDropupModel::listsChanged);
}

void DiscoverFiltersDropupModel::setFiltersModel(const QVariant &value)
{
    // A new configuration changes nothing in an open sheet.
    if (m_open)
        return;
    // A value of another type, null included, gives a default set instead of keeping the previous
    // one.
    m_filtersModel = value.canConvert<DiscoverFiltersModel>() ? value.value<DiscoverFiltersModel>() : DiscoverFiltersModel{};
    Q_EMIT configChanged();
}

void DiscoverFiltersDropupModel::setForMapPage(bool value)
{
    // The queued write reads m_forMapPage only when it runs, so a switch in an open sheet would
    // send edits already made to the other set.
    if (m_open)
        return;
    m_forMapPage = value;
    Q_EMIT configChanged();
}

// The order counts: the selection is copied first because populateStandardFiltersDropdown looks up
// m_selectedStandardFilter, and the dropdown's initial value needs the title found there.
void DiscoverFiltersDropupModel::initState(QObject *)
{
    m_open = true;
    m_selectedStandardFilter = m_filtersModel.standardFilter;
    m_selectedLocation = discoverLocationName(m_filtersModel.locationFilter);
    m_selectedGenre = m_filtersModel.genreFilter.value_or(QString());
    m_selectedInstrument = m_filtersModel.instrumentFilter.value_or(QString());
    m_selectedSubNoun = m_filtersModel.subNoun.value_or(QString());
    m_enforceHasMusic = m_filtersModel.enforceHasMusic;
    populateStandardFiltersDropdown();
    // No title is passed as an invalid QVariant, which keeps "no preset" apart from a preset with
    // an empty title.
    m_dropDown->setInitialValue(m_dropDownValue.isEmpty() ? QVariant() : QVariant(m_dropDownValue));
    Q_EMIT changed();
    QPointer<DiscoverFiltersDropupModel> self(this);
    // The fields take the members' values as they stand after the frame. A sheet closed or
    // destroyed before that gets neither the texts nor the request for the filters.
    FrameScheduler::afterFrame([self] {
        if (!self || !self->m_open)
            return;
        self->m_location->setText(self->m_selectedLocation);
        self->m_genre->setText(self->m_selectedGenre);
        self->m_instrument->setText(self->m_selectedInstrument);
        DiscoverActions::instance().getDiscoverFilters(true);
    }, this);
}

// Steps still waiting in the queue check this flag and are dropped, so an edit made in the very
// last frame is not written. The configuration setters work again from here on.
void DiscoverFiltersDropupModel::disposeState() { m_open = false; }

// Rebuilds the titles in preset order and, when the preset in force is a known one, replaces its
// JSON with the entry's own, so that the set written later carries the listed form of it.
void DiscoverFiltersDropupModel::populateStandardFiltersDropdown()
{
    m_standardFilterTitles.clear();
    const std::optional<DiscoverPreset> selected = DiscoverPreset::fromJson(m_selectedStandardFilter);
    const QString selectedTitle = selected ? selected->title : QString();
    for (const DiscoverPreset::Entry &entry : DiscoverPreset::all()) {
        m_standardFilterTitles.append(entry.preset.title);
        if (selected && entry.preset.title == selectedTitle)
            m_selectedStandardFilter = entry.json;
    }
    if (m_dropDownValue.isEmpty())
        m_dropDownValue = selectedTitle;
}

// Changes may capture a plain `this`, because the guarded pointer is tested before they run.
// `changed` follows each step, so one edit by a setter emits it twice: after the member changes
// and after the set is written.
void DiscoverFiltersDropupModel::queue(std::function<void()> change)
{
    QPointer<DiscoverFiltersDropupModel> self(this);
    FrameScheduler::afterFrame([self, change = std::move(change)] {
        if (!self || !self->m_open)
            return;
        change();
        Q_EMIT self->changed();
    }, this);
}

// Builds the set from the members alone and takes nothing from m_filtersModel, so the app-link
// flags the opener may have passed in end with the first edit.
DiscoverFiltersModel DiscoverFiltersDropupModel::currentFilters() const
{
    DiscoverFiltersModel filters{
        .standardFilter = m_selectedStandardFilter,
        .genreFilter = discoverFiltersOptional(m_selectedGenre),
        .instrumentFilter = discoverFiltersOptional(m_selectedInstrument),
        .subNoun = discoverFiltersOptional(m_selectedSubNoun),
        .enforceHasMusic = m_enforceHasMusic,
        .requestInitiatedFromSelectingTab = true,
        .hasAppLinkingSongOrAlbumFilters = false,
        .hasStandardAppLinkingDiscoverFilters = false,
    };
    // An empty location leaves locationFilter at the default of the struct.
    if (!m_selectedLocation.isEmpty())
        filters.locationFilter = m_selectedLocation;
    return filters;
}

// The analytics event goes out at once, the write after the frame. currentFilters must be called
// inside the queued step: called outside, it would miss the edit queued just before. With a genre
// and then an instrument set in one frame, the steps run as genre, write, instrument, write; the
// first set has only the new genre, the second has both.
void DiscoverFiltersDropupModel::updateDiscoverFiltersModel()
{
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("discover_filter_click")}});
    queue([this] {
        const DiscoverFiltersModel set = currentFilters();
        if (m_forMapPage)
            FiltersState::instance().setMapPageFiltersModel(set);
        else
            FiltersState::instance().setGlobalDiscoverFiltersModel(set);
    });
}

void DiscoverFiltersDropupModel::setSelectedStandardFilter(const QString &title)
{
    m_dropDownValue = title;
    for (const DiscoverPreset::Entry &entry : DiscoverPreset::all()) {
        if (entry.preset.title == title) {
            // Copied by value, so the queued step does not depend on the loop's reference. A title
            // that matches no preset queues nothing, and the filter set stays as it was.
            const QJsonValue preset = entry.json;
            queue([this, preset] { m_selectedStandardFilter = preset; });
            updateDiscoverFiltersModel();
            return;
        }
    }
}

// An empty value clears the location. The text field is set in the same step as the member, so the
// two agree when `changed` is emitted.
void DiscoverFiltersDropupModel::setSelectedLocation(const QString &value)
{
    queue([this, value] {
        m_selectedLocation = value;
        m_location->setText(value);
    });
    updateDiscoverFiltersModel();
}

void DiscoverFiltersDropupModel::setSelectedGenre(const QString &value)
{
    queue([this, value] {
        m_selectedGenre = value;
        m_genre->setText(value);
    });
    updateDiscoverFiltersModel();
}

void DiscoverFiltersDropupModel::setSelectedInstrument(const QString &value)
{
    queue([this, value] {
        m_selectedInstrument = value;
        m_instrument->setText(value);
    });
    updateDiscoverFiltersModel();
}

// Unlike the chips below, this does not toggle: the same name again stays selected, and an empty
// name clears it.
void DiscoverFiltersDropupModel::setSelectedSubNoun(const QString &name)
{
    HapticFeedback::instance().lightImpact();
    queue([this, name] { m_selectedSubNoun = name; });
    updateDiscoverFiltersModel();
}

// Has no "unset" state: currentFilters passes false on just as it does true.
void DiscoverFiltersDropupModel::setEnforceHasMusic(bool value)
{
    queue([this, value] { m_enforceHasMusic = value; });
    updateDiscoverFiltersModel();
}

// With "Paris" selected, a tap on "Paris" calls setSelectedLocation with an empty string, which
// empties the field and leaves the location out of the next set; a tap on "Rome" replaces it.
void DiscoverFiltersDropupModel::tapLocationChip(const QString &value)
{
    HapticFeedback::instance().lightImpact();
    setSelectedLocation(value == m_selectedLocation ? QString() : value);
}

void DiscoverFiltersDropupModel::tapGenreChip(const QString &value)
{
    HapticFeedback::instance().lightImpact();
    setSelectedGenre(value == m_selectedGenre ? QString() : value);
}

void DiscoverFiltersDropupModel::tapInstrumentChip(const QString &value)
{
    HapticFeedback::instance().lightImpact();
    setSelectedInstrument(value == m_selectedInstrument ? QString() : value);
}

QStringList DiscoverFiltersDropupModel::topLocations() const { return DiscoverState::instance().topLocationsList(); }
QStringList DiscoverFiltersDropupModel::topGenres() const { return DiscoverState::instance().topGenresList(); }
QStringList DiscoverFiltersDropupModel::topInstruments() const { return DiscoverState::instance().topInstrumentsList(); }

QStringList DiscoverFiltersDropupModel::subNouns() const
{
    return discoverSubNounNames(FiltersState::instance().discoverSubNounsList());
}

// With no sub-noun or a single one there is nothing to choose between, so the section stays
// hidden.
bool DiscoverFiltersDropupModel::showOtherFilters() const { return FiltersState::instance().discoverSubNounsList().size() > 1; }
bool DiscoverFiltersDropupModel::loadingDropupFilters() const { return DiscoverState::instance().loadingDropupFilters(); }

// Only the start of the whole entry counts, not of each word: "ja" finds "Jazz" but not "Acid
// Jazz". Duplicates in the list are kept.
QStringList DiscoverFiltersDropupModel::prefixMatches(const QStringList &all, const QString &text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    const QString lower = text.toLower();
    for (const QString &entry : all)
        if (entry.toLower().startsWith(lower))
            out.append(entry);
    return out;
}

// Searches the full list, not the top locations shown as chips, so a suggestion can be a place
// without a chip.
QStringList DiscoverFiltersDropupModel::searchLocation(const QString &text)
{
    return prefixMatches(DiscoverState::instance().allLocationsList(), text);
}

QStringList DiscoverFiltersDropupModel::searchGenre(const QString &text)
{
    return prefixMatches(DiscoverState::instance().allGenresList(), text);
}

QStringList DiscoverFiltersDropupModel::searchInstrument(const QString &text)
{
    return prefixMatches(DiscoverState::instance().allInstrumentsList(), text);
}
