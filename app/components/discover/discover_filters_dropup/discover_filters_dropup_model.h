#pragma once
// The discover filters sheet: one ranking preset, one location, genre and
// instrument, one sub-noun and whether artists without music are left out.
// Every change is written, after the frame in which it was made, as a new
// filter set into FiltersState: the map's set when the artists map opened the
// sheet, else the discover set. The opener reads it back when the sheet
// closes. Typing alone never changes the set: a suggestion, a chip or the
// clear icon does.

#include "common/models/discover_filters_model.h"
#include "ff/ff_model.h"
#include "ff/form_field_controller.h"
#include "ff/text_editing_controller.h"

#include <QJsonValue>
#include <QPointer>
#include <functional>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class DiscoverFiltersDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The opener's filter set (a DiscoverFiltersModel) and whether the map opened the sheet.
    Q_PROPERTY(QVariant filtersModel READ filtersModel WRITE setFiltersModel NOTIFY configChanged)
    Q_PROPERTY(bool forMapPage READ forMapPage WRITE setForMapPage NOTIFY configChanged)

    Q_PROPERTY(QStringList standardFilterTitles READ standardFilterTitles NOTIFY changed)
    Q_PROPERTY(QString dropDownValue READ dropDownValue NOTIFY changed)
    Q_PROPERTY(QString selectedLocation READ selectedLocation NOTIFY changed)
    Q_PROPERTY(QString selectedGenre READ selectedGenre NOTIFY changed)
    Q_PROPERTY(QString selectedInstrument READ selectedInstrument NOTIFY changed)
    Q_PROPERTY(QString selectedSubNoun READ selectedSubNoun NOTIFY changed)
    Q_PROPERTY(bool enforceHasMusic READ enforceHasMusic NOTIFY changed)
    Q_PROPERTY(QStringList topLocations READ topLocations NOTIFY listsChanged)
    Q_PROPERTY(QStringList topGenres READ topGenres NOTIFY listsChanged)
    Q_PROPERTY(QStringList topInstruments READ topInstruments NOTIFY listsChanged)
    Q_PROPERTY(QStringList subNouns READ subNouns NOTIFY listsChanged)
    Q_PROPERTY(bool showOtherFilters READ showOtherFilters NOTIFY listsChanged)
    Q_PROPERTY(bool loadingDropupFilters READ loadingDropupFilters NOTIFY listsChanged)
    Q_PROPERTY(FormFieldController *dropDownValueController READ dropDownValueController CONSTANT)
    Q_PROPERTY(TextEditingController *locationController READ locationController CONSTANT)
    Q_PROPERTY(TextEditingController *genreController READ genreController CONSTANT)
    Q_PROPERTY(TextEditingController *instrumentController READ instrumentController CONSTANT)

public:
    explicit DiscoverFiltersDropupModel(QObject *parent = nullptr);

    QVariant filtersModel() const { return QVariant::fromValue(m_filtersModel); }
    void setFiltersModel(const QVariant &value);
    bool forMapPage() const { return m_forMapPage; }
    void setForMapPage(bool value);

    QStringList standardFilterTitles() const { return m_standardFilterTitles; }
    QString dropDownValue() const { return m_dropDownValue; }
    QString selectedLocation() const { return m_selectedLocation; }
    QString selectedGenre() const { return m_selectedGenre; }
    QString selectedInstrument() const { return m_selectedInstrument; }
    QString selectedSubNoun() const { return m_selectedSubNoun; }
    bool enforceHasMusic() const { return m_enforceHasMusic; }
    QStringList topLocations() const;
    QStringList topGenres() const;
    QStringList topInstruments() const;
    QStringList subNouns() const;
    bool showOtherFilters() const;
    bool loadingDropupFilters() const;
    FormFieldController *dropDownValueController() const { return m_dropDown; }
    TextEditingController *locationController() const { return m_location; }
    TextEditingController *genreController() const { return m_genre; }
    TextEditingController *instrumentController() const { return m_instrument; }

    // The preset in force (a map of the presets), none without one.
    QJsonValue selectedStandardFilter() const { return m_selectedStandardFilter; }
    // The set the sheet writes back.
    DiscoverFiltersModel currentFilters() const;

    Q_INVOKABLE void setSelectedStandardFilter(const QString &title);
    Q_INVOKABLE void setSelectedLocation(const QString &value);
    Q_INVOKABLE void setSelectedGenre(const QString &value);
    Q_INVOKABLE void setSelectedInstrument(const QString &value);
    Q_INVOKABLE void setSelectedSubNoun(const QString &name);
    Q_INVOKABLE void setEnforceHasMusic(bool value);
    // A chip: the selection again clears it, another value selects it.
    Q_INVOKABLE void tapLocationChip(const QString &value);
    Q_INVOKABLE void tapGenreChip(const QString &value);
    Q_INVOKABLE void tapInstrumentChip(const QString &value);
    // The suggestions for the text typed: the entries of the full list that
    // start with it, in list order, case aside; none for an empty text.
    Q_INVOKABLE QStringList searchLocation(const QString &text);
    Q_INVOKABLE QStringList searchGenre(const QString &text);
    Q_INVOKABLE QStringList searchInstrument(const QString &text);
    static QStringList prefixMatches(const QStringList &all, const QString &text);

Q_SIGNALS:
    void configChanged();
    void changed();
    void listsChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    void populateStandardFiltersDropdown();
    void updateDiscoverFiltersModel();
    // Runs `change` after the current frame while the sheet is shown, in order.
    void queue(std::function<void()> change);

    DiscoverFiltersModel m_filtersModel;
    bool m_forMapPage = false;
    bool m_open = false;
    QStringList m_standardFilterTitles;
    QString m_dropDownValue;
    QJsonValue m_selectedStandardFilter;
    QString m_selectedLocation;
    QString m_selectedGenre;
    QString m_selectedInstrument;
    QString m_selectedSubNoun;
    bool m_enforceHasMusic = true;
    FormFieldController *m_dropDown = nullptr;
    TextEditingController *m_location = nullptr;
    TextEditingController *m_genre = nullptr;
    TextEditingController *m_instrument = nullptr;
};
