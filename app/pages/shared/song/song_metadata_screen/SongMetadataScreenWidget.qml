import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// A song's metadata, saved field by field as the owner edits it: artists and
// collaborators, genres, the song properties, the credits and extra credits.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.songMetadata
    property var songJSON: null

    readonly property alias model: screenModel
    readonly property alias list: scroller

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    dismissBottomPlayer: false
    appBar: titleBar
    onTap: unfocusNode.forceActiveFocus()

    SongMetadataScreenModel {
        id: screenModel
        view: page
        songJSON: page.songJSON
    }

    SubtitleAppBarWidget {
        id: titleBar
        title: "Update Song Metadata"
        subTitle: screenModel.subtitle
        icon: Component { FFIcon { name: "ri-file-info-line"; size: 20; color: FFTheme.primaryText } }
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
        activeFocusOnTab: false
    }

    // Whether the window's focus is on `item` or inside it.
    function holdsFocus(item: Item): bool {
        for (let focused = page.Window.activeFocusItem; focused; focused = focused.parent) {
            if (focused === item)
                return true
        }
        return false
    }

    readonly property real sidePadding: GlobalConstants.pageLeftRightPadding
    readonly property var labelStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                            { "fontSize": 14, "color": FFTheme.secondaryText })

    component ParentCard: Column {
        id: card
        property string title
        default property alias content: inner.data
        width: parent ? parent.width : 0
        spacing: 12
        FFText {
            style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 20 })
            text: card.title
        }
        Rectangle {
            width: parent.width
            height: inner.implicitHeight + 32
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: FFTheme.background19
            Column {
                id: inner
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 20
            }
        }
    }
    component SubCard: Rectangle {
        id: sub
        property string title
        default property alias content: subInner.data
        width: parent ? parent.width : 0
        height: subInner.implicitHeight + 70
        radius: 14
        color: FFTheme.background19
        FFText {
            id: subTitle
            x: 16
            y: 14
            style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 16 })
            text: sub.title
        }
        Rectangle {
            x: 16
            y: subTitle.y + subTitle.height + 10
            width: parent.width - 32
            height: 1
            color: FFTheme.inputFieldBackground
        }
        Column {
            id: subInner
            x: 16
            y: subTitle.y + subTitle.height + 24
            width: parent.width - 32
            spacing: 15
        }
    }

    // A field the keyboard reaches below the fold scrolls into view.
    FFFocusReveal {
        active: true
    }

    Flickable {
        id: scroller
        objectName: "metadataList"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 60
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: page.sidePadding
            y: 40
            width: scroller.width - 2 * page.sidePadding
            spacing: 40

            FFSpinner {
                objectName: "metadataLoading"
                visible: screenModel.loading
                anchors.horizontalCenter: parent.horizontalCenter
                width: 15
                height: 15
                strokeWidth: 2
            }

            ParentCard {
                objectName: "songPropertiesCard"
                visible: screenModel.hasContent
                title: "Song Properties"

                SubCard {
                    title: "Song artists/collaborators"

                    FFText { style: page.labelStyle; text: "Add artist/collaborator" }
                    TextFormFieldWrapper {
                        width: parent.width
                        height: 50
                        TextField {
                            id: personSearch
                            objectName: "personSearchField"
                            horizontalAlignment: TextInput.AlignHCenter
                            placeholderText: "Search user by name"
                            placeholderTextColor: FFTheme.tertiary
                            color: FFTheme.primaryText
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 15
                            background: Rectangle { radius: 25; color: FFTheme.inputFieldBackground }
                            leftPadding: 40
                            rightPadding: 40
                            FFFocusRing { controlRadius: 25 }
                            onTextEdited: screenModel.searchPeople(text)
                            onAccepted: focus = false
                            FFIcon {
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                name: "ri-search-line"
                                size: 18
                                color: FFTheme.tertiary
                            }
                        }
                    }
                    SongMetadataColumn {
                        id: personResults
                        objectName: "personResults"
                        screen: screenModel
                        onPersonPicked: (personId) => {
                            unfocusNode.forceActiveFocus()
                            personSearch.text = ""
                            screenModel.pickPerson(personId)
                        }
                        // Shown while the search field has the focus, and while
                        // the keyboard is on one of its rows, so Tab reaches them.
                        visible: personSearch.activeFocus || page.holdsFocus(personResults)
                        width: parent.width
                        spacing: 8
                        FFSpinner { visible: screenModel.searching; width: 16; height: 16; strokeWidth: 2 }
                        Repeater {
                            model: screenModel.people
                            delegate: FFTapArea {
                                id: personRow
                                required property songPersonRow modelData
                                objectName: "personResult"
                                readonly property SongMetadataColumn list: personRow.parent as SongMetadataColumn
                                width: personRow.list ? personRow.list.width : 0
                                height: 40
                                onActivated: personRow.list?.personPicked(personRow.modelData.id)
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 10
                                    MarketAvatar {
                                        width: 30
                                        height: 30
                                        source: personRow.modelData.image
                                        isImage: Utils.isImageUrlExtensionCheck(source)
                                    }
                                    FFText { anchors.verticalCenter: parent.verticalCenter; text: personRow.modelData.name }
                                }
                            }
                        }
                        FFText {
                            objectName: "userNotFound"
                            visible: !screenModel.searching && screenModel.people.length === 0
                            style: page.labelStyle
                            text: "User not found"
                        }
                        FFText {
                            visible: screenModel.offerTypedArtist
                            width: parent.width
                            wrapMode: Text.WordWrap
                            style: page.labelStyle
                            text: "This user is not registered on ondrix. Add anyway?"
                        }
                        DropupActionButton {
                            objectName: "addTypedArtistButton"
                            visible: screenModel.offerTypedArtist
                            text: "Add as artist/collaborator"
                            showLoadingIndicator: false
                            // The focus goes first: the button hides once the name is taken.
                            action: () => {
                                unfocusNode.forceActiveFocus()
                                screenModel.addTypedArtist()
                                personSearch.text = ""
                            }
                        }
                    }
                    // The groups as one column, so each group reaches the screen's model.
                    SongMetadataColumn {
                        width: parent.width
                        spacing: 15
                        screen: screenModel
                        Repeater {
                            model: [
                                { "title": "Active collaborators", "names": screenModel.artists, "pending": false },
                                { "title": "Pending collaborators", "names": screenModel.pendingArtists, "pending": true }
                            ]
                            delegate: SongCollaboratorGroup {
                                id: group
                                required property var modelData
                                screen: ((group.parent as SongMetadataColumn)?.screen !== undefined && (group.parent as SongMetadataColumn)?.screen !== null) ? (group.parent as SongMetadataColumn)?.screen : null
                                pending: group.modelData.pending
                                width: parent ? parent.width : 0
                                spacing: 8
                                Item {
                                    width: parent.width
                                    height: groupTitle.height
                                    FFText { id: groupTitle; text: group.modelData.title }
                                    FFText {
                                        anchors.right: parent.right
                                        objectName: group.modelData.pending ? "pendingCount" : "activeCount"
                                        text: "(" + group.modelData.names.length + ")"
                                    }
                                }
                                Repeater {
                                    model: group.modelData.names
                                    delegate: Rectangle {
                                        id: collaborator
                                        required property string modelData
                                        required property int index
                                        objectName: "collaboratorRow"
                                        readonly property bool removing: ((collaborator.group?.screen?.removingArtists !== undefined && collaborator.group?.screen?.removingArtists !== null) ? collaborator.group?.screen?.removingArtists : [])
                                            .indexOf((collaborator.pending ? "pending:" : "active:") + collaborator.modelData) >= 0
                                        readonly property SongCollaboratorGroup group: collaborator.parent as SongCollaboratorGroup
                                        readonly property bool pending: (collaborator.group?.pending !== undefined && collaborator.group?.pending !== null) ? collaborator.group?.pending : false
                                        width: collaborator.group ? collaborator.group.width : 0
                                        height: 46
                                        radius: 23
                                        color: FFTheme.inputFieldBackground
                                        Row {
                                            x: 8
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 10
                                            MarketAvatar { width: 30; height: 30; source: ""; isImage: false }
                                            FFText {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: collaborator.width - 100
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                                text: collaborator.modelData
                                            }
                                        }
                                        // The song's own artist cannot be taken off.
                                        FFTapArea {
                                            objectName: "removeCollaborator"
                                            visible: !(collaborator.index === 0 && !collaborator.pending) && !collaborator.removing
                                            anchors.right: parent.right
                                            anchors.rightMargin: 10
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 28
                                            height: 28
                                            ringRadius: 14
                                            onActivated: collaborator.group.screen.removeArtistTask(collaborator.modelData,
                                                                                                 collaborator.pending)
                                            FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 18; color: FFTheme.primary }
                                        }
                                        FFSpinner {
                                            visible: collaborator.removing
                                            anchors.right: parent.right
                                            anchors.rightMargin: 16
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 16
                                            height: 16
                                            strokeWidth: 2
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                SubCard {
                    title: "Extra properties"
                    SongMetadataColumn {
                        width: parent.width
                        spacing: 15
                        screen: screenModel
                        labelStyle: page.labelStyle
                        Repeater {
                            model: screenModel.propertyFieldKeys
                            delegate: SongMetadataFieldLoader {
                                id: propertyField
                                required property string modelData
                                readonly property SongMetadataColumn list: propertyField.parent as SongMetadataColumn
                                screen: (propertyField.list?.screen !== undefined && propertyField.list?.screen !== null) ? propertyField.list?.screen : null
                                labelStyle: propertyField.list ? propertyField.list.labelStyle : FFTheme.bodyMedium()
                                key: propertyField.modelData
                                width: propertyField.list ? propertyField.list.width : 0
                                sourceComponent: propertyField.modelData === "releaseDate" ? releaseDateField : textField
                                Component {
                                    id: textField
                                    MetadataTextField {
                                        id: field
                                        readonly property SongMetadataFieldLoader loader: field.parent as SongMetadataFieldLoader
                                        width: field.loader ? field.loader.width : 0
                                        model: (field.loader?.screen !== undefined && field.loader?.screen !== null) ? field.loader?.screen : null
                                        key: (field.loader?.key !== undefined && field.loader?.key !== null) ? field.loader?.key : ""
                                        label: field.loader?.screen ? field.loader.screen.fieldLabel(field.key) : ""
                                        hint: field.loader?.screen ? field.loader.screen.fieldHint(field.key) : ""
                                        digitsOnly: field.loader?.screen ? field.loader.screen.fieldDigitsOnly(field.key) : false
                                        maximumLines: field.key === "lyrics" ? 6 : 0
                                    }
                                }
                                Component {
                                    id: releaseDateField
                                    // One tap target: the date picker, then the time
                                    // picker (midnight when that one is dismissed).
                                    FFTapArea {
                                        id: dateBox
                                        objectName: "releaseDateField"
                                        readonly property SongMetadataFieldLoader loader: dateBox.parent as SongMetadataFieldLoader
                                        readonly property SongMetadataScreenModel screen: (dateBox.loader?.screen !== undefined && dateBox.loader?.screen !== null) ? dateBox.loader?.screen : null
                                        property date pickedDay: new Date()
                                        width: dateBox.loader ? dateBox.loader.width : 0
                                        height: 56
                                        ringRadius: 14
                                        onActivated: {
                                            if (!dateBox.screen)
                                                return
                                            datePicker.initialDate = dateBox.screen.releaseDatePickerStart
                                            datePicker.lastDate = new Date()
                                            datePicker.open()
                                        }
                                        Rectangle {
                                            anchors.fill: parent
                                            radius: 14
                                            color: FFTheme.inputFieldBackground
                                        }
                                        FFText {
                                            objectName: "releaseDateShown"
                                            x: 16
                                            width: parent.width - 60
                                            anchors.verticalCenter: parent.verticalCenter
                                            elide: Text.ElideRight
                                            style: dateBox.loader ? dateBox.loader.labelStyle : FFTheme.bodyMedium()
                                            text: ((dateBox.screen?.releaseDateText.length !== undefined && dateBox.screen?.releaseDateText.length !== null) ? dateBox.screen?.releaseDateText.length : 0) > 0 ? dateBox.screen.releaseDateText : "Release date"
                                        }
                                        FFIcon {
                                            anchors.right: parent.right
                                            anchors.rightMargin: 16
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: "ri-calendar-line"
                                            size: 20
                                            color: FFTheme.tertiary
                                        }
                                        FFDatePicker {
                                            id: datePicker
                                            title: "Release date"
                                            firstDate: new Date(1900, 0, 1)
                                            onPicked: (day) => {
                                                dateBox.pickedDay = day
                                                timePicker.initialHour = new Date().getHours()
                                                timePicker.initialMinute = new Date().getMinutes()
                                                timePicker.open()
                                            }
                                            onDismissed: dateBox.forceActiveFocus()
                                        }
                                        FFTimePicker {
                                            id: timePicker
                                            title: "Release time"
                                            onPicked: (hour, minute) => {
                                                dateBox.screen?.pickReleaseDate(dateBox.pickedDay.getFullYear(), dateBox.pickedDay.getMonth() + 1,
                                                                                dateBox.pickedDay.getDate(), hour, minute)
                                                dateBox.forceActiveFocus()
                                            }
                                            onDismissed: {
                                                dateBox.screen?.pickReleaseDate(dateBox.pickedDay.getFullYear(), dateBox.pickedDay.getMonth() + 1,
                                                                                dateBox.pickedDay.getDate(), 0, 0)
                                                dateBox.forceActiveFocus()
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                    MetadataTextField {
                        objectName: "creatorField"
                        width: parent.width
                        label: "Creator"
                        hint: "The name of the artist who created the item"
                        readOnly: true
                        value: screenModel.creatorName
                    }
                }

                SubCard {
                    title: "Genres"
                    FFText { objectName: "genreLabel"; style: page.labelStyle; text: screenModel.genreLabel }
                    TextFormFieldWrapper {
                        width: parent.width
                        height: 50
                        TextField {
                            id: genreField
                            objectName: "genreField"
                            horizontalAlignment: TextInput.AlignHCenter
                            placeholderText: screenModel.genreHint
                            placeholderTextColor: FFTheme.tertiary
                            color: FFTheme.primaryText
                            font.family: FFTheme.fontFamily
                            font.pixelSize: 15
                            leftPadding: 40
                            rightPadding: 40
                            background: Rectangle { radius: 25; color: FFTheme.inputFieldBackground }
                            FFFocusRing { controlRadius: 25 }
                            property var options: screenModel.genreOptions(text)
                            onOptionsChanged: genreOptions.highlightedIndex = options.length > 0 ? 0 : -1
                            // Only a listed genre can be picked: Enter takes the highlighted one.
                            onAccepted: if (options.length > 0) page.pickGenre(options[Math.max(0, genreOptions.highlightedIndex)])
                            Keys.onDownPressed: genreOptions.highlightedIndex = Math.min(options.length - 1, genreOptions.highlightedIndex + 1)
                            Keys.onUpPressed: genreOptions.highlightedIndex = Math.max(0, genreOptions.highlightedIndex - 1)
                            FFIcon {
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                name: "ri-search-line"
                                size: 18
                                color: FFTheme.tertiary
                            }
                        }
                    }
                    // The kit's suggestions under the field, while there are any.
                    AutocompleteOptionsList {
                        id: genreOptions
                        objectName: "genreOptions"
                        visible: genreField.options.length > 0
                        textField: genreField
                        textController: genreField
                        options: genreField.options
                        maxHeight: 200
                        optionBackgroundColor: FFTheme.inputFieldBackground
                        optionHighlightColor: FFTheme.background30
                        textStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily, { "fontSize": 14 })
                        textHighlightStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                                  { "fontSize": 14, "fontWeight": 700 })
                        onSelected: (name) => page.pickGenre(name)
                    }
                    SongGenreChips {
                        objectName: "genreChips"
                        screen: screenModel
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: screenModel.genres
                            delegate: TagItemWidget {
                                id: chip
                                required property string modelData
                                required property int index
                                objectName: "genreChip"
                                name: chip.modelData
                                // The song's genre stays; its subgenres can go.
                                showRemoveIcon: chip.index > 0
                                onRemove: (name) => (chip.parent as SongGenreChips)?.screen?.removeGenre(name)
                            }
                        }
                    }
                }
            }

            ParentCard {
                objectName: "creditsCard"
                visible: screenModel.hasContent
                title: "Credits"

                SubCard {
                    title: "Credits"
                    SongMetadataColumn {
                        width: parent.width
                        spacing: 15
                        screen: screenModel
                        Repeater {
                            model: screenModel.creditFieldKeys
                            delegate: MetadataTextField {
                                id: credit
                                required property string modelData
                                readonly property SongMetadataColumn list: credit.parent as SongMetadataColumn
                                width: credit.list ? credit.list.width : 0
                                model: (credit.list?.screen !== undefined && credit.list?.screen !== null) ? credit.list?.screen : null
                                key: credit.modelData
                                label: credit.list?.screen ? credit.list.screen.fieldLabel(credit.modelData) : ""
                                hint: credit.list?.screen ? credit.list.screen.fieldHint(credit.modelData) : ""
                            }
                        }
                    }
                }

                SubCard {
                    title: "Add extra credits"
                    MetadataTextField {
                        id: creditTitle
                        objectName: "creditTitleField"
                        width: parent.width
                        label: "Title of credit"
                        hint: "Title of credit e.g. Guitarist"
                    }
                    MetadataTextField {
                        id: creditContent
                        objectName: "creditContentField"
                        width: parent.width
                        label: "Content of credit"
                        hint: "Content of credit"
                    }
                    DropupActionButton {
                        objectName: "addCreditButton"
                        text: "Add credit"
                        action: () => new Promise(done => screenModel.addCreditTask(creditTitle.text, creditContent.text)
                            .then(saved => {
                                // Emptied only once saved, so a failed add keeps what was typed.
                                if (saved) {
                                    creditTitle.clear()
                                    creditContent.clear()
                                    unfocusNode.forceActiveFocus()
                                }
                                done()
                            }))
                    }
                    FFText {
                        objectName: "extraCreditsHeading"
                        visible: screenModel.extraCredits.length > 0
                        text: "Extra credits"
                    }
                    SongMetadataColumn {
                        width: parent.width
                        spacing: 15
                        screen: screenModel
                        Repeater {
                            model: screenModel.extraCredits
                            delegate: MetadataTextField {
                                id: creditRow
                                required property songCreditRow modelData
                                objectName: "extraCredit"
                                readonly property SongMetadataColumn list: creditRow.parent as SongMetadataColumn
                                width: creditRow.list ? creditRow.list.width : 0
                                label: creditRow.modelData.creditKey
                                hint: creditRow.modelData.creditKey
                                readOnly: true
                                value: creditRow.modelData.creditValue
                                trailing: FFTapArea {
                                    objectName: "removeCredit"
                                    width: 24
                                    height: 24
                                    ringRadius: 12
                                    onActivated: creditRow.list?.screen?.removeCreditTask(creditRow.modelData.creditKey)
                                    FFIcon { anchors.centerIn: parent; name: "ri-close-line"; size: 18; color: FFTheme.amountRed }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    function pickGenre(name) {
        genreField.text = ""
        unfocusNode.forceActiveFocus()
        screenModel.pickGenre(name)
    }
}
