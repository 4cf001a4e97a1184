pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components

// The discover filters sheet: ranking preset, location, genre and instrument
// (each a search field with its top chips), the sub-noun chips when there is
// more than one, "Exclude artists without music" and "Apply filters". Every
// change goes into FiltersState at once (the map's set or discover's); closing
// the sheet in any way leaves the opener to read it back.
Item {
    id: root

    // The opener's filter set and whether the artists map opened the sheet.
    property var filtersModel
    property bool forMapPage: false

    readonly property alias model: sheetModel

    DiscoverFiltersDropupModel {
        id: sheetModel
        filtersModel: root.filtersModel
        forMapPage: root.forMapPage
    }

    DropupSheetFrame {
        contentSpacing: 18

        Text {
            objectName: "filtersTitle"
            width: parent.width
            height: 34
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: FFTheme.fontFamily
            font.pixelSize: 22
            color: FFTheme.primaryText
            text: "Filter results"
        }

        Column {
            width: parent.width
            spacing: 10
            Text {
                text: "Select an option"
                color: "white"
                font.family: "RocGrotesk"
                font.pixelSize: 14
            }
            FFDropDown {
                objectName: "filtersRankingDropDown"
                width: parent.width
                controller: sheetModel.dropDownValueController
                hintText: "Filter"
                options: sheetModel.standardFilterTitles
                borderRadius: 12
                isSearchable: false
                disabled: false
                onChanged: (value) => {
                    if (value !== undefined && value !== null)
                        sheetModel.setSelectedStandardFilter(String(value))
                }
            }
        }

        DiscoverFilterSearchBlock {
            id: locationBlock
            objectName: "filtersLocation"
            width: parent.width
            label: "Filter by location"
            controller: sheetModel.locationController
            chips: sheetModel.topLocations
            selection: sheetModel.selectedLocation
            loading: sheetModel.loadingDropupFilters
            onSearched: (text) => { locationBlock.suggestions = sheetModel.searchLocation(text) }
            onChosen: (value) => sheetModel.setSelectedLocation(value)
            onChipTapped: (value) => sheetModel.tapLocationChip(value)
        }

        DiscoverFilterSearchBlock {
            id: genreBlock
            objectName: "filtersGenre"
            width: parent.width
            label: "Filter by genre"
            controller: sheetModel.genreController
            chips: sheetModel.topGenres
            selection: sheetModel.selectedGenre
            loading: sheetModel.loadingDropupFilters
            onSearched: (text) => { genreBlock.suggestions = sheetModel.searchGenre(text) }
            onChosen: (value) => sheetModel.setSelectedGenre(value)
            onChipTapped: (value) => sheetModel.tapGenreChip(value)
        }

        DiscoverFilterSearchBlock {
            id: instrumentBlock
            objectName: "filtersInstrument"
            width: parent.width
            label: "Filter by instrument"
            controller: sheetModel.instrumentController
            chips: sheetModel.topInstruments
            selection: sheetModel.selectedInstrument
            loading: sheetModel.loadingDropupFilters
            onSearched: (text) => { instrumentBlock.suggestions = sheetModel.searchInstrument(text) }
            onChosen: (value) => sheetModel.setSelectedInstrument(value)
            onChipTapped: (value) => sheetModel.tapInstrumentChip(value)
        }

        Column {
            objectName: "filtersOtherFilters"
            visible: sheetModel.showOtherFilters
            width: parent.width
            spacing: 10
            Text {
                text: "Other filters"
                color: "white"
                font.family: "RocGrotesk"
                font.pixelSize: 14
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheetModel.showOtherFilters ? sheetModel.subNouns : []
                    delegate: TagItemWidget {
                        required property string modelData
                        name: modelData
                        selected: modelData === sheetModel.selectedSubNoun
                        showRemoveIcon: false
                        onTap: (name) => sheetModel.setSelectedSubNoun(name)
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 50
            radius: 12
            color: FFTheme.inputFieldBackground
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: "Exclude artists without music"
                color: "white"
                font.family: "RocGrotesk"
                font.pixelSize: 14
            }
            CheckBox {
                objectName: "filtersEnforceHasMusic"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                checked: sheetModel.enforceHasMusic
                onToggled: sheetModel.setEnforceHasMusic(checked)
            }
        }

        FFButtonWidget {
            objectName: "filtersApply"
            width: parent.width
            text: "Apply filters"
            action: () => {
                HapticFeedback.lightImpact()
                Dropup.close()
            }
        }
    }
}
