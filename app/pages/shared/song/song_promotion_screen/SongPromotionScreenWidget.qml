import QtQuick
import QtQuick.Controls.Basic
import Ondrix.Kit
import Ondrix.Common
import Ondrix.Components
import Ondrix.Pages.Shared

// How a song's first stream is charged, its promotion budget and the stream
// metrics of the option in force.
CustomPageScaffold {
    id: page

    readonly property string routeName: RouteNames.songPromotion
    property var songJSON: null

    readonly property alias model: screenModel

    pageKey: routeName
    pageName: routeName
    showBottomNavigationBar: true
    appBar: titleBar
    onTap: unfocusNode.forceActiveFocus()

    SongPromotionScreenModel {
        id: screenModel
        view: page
        songJSON: page.songJSON
    }

    SubtitleAppBarWidget {
        id: titleBar
        title: "Promote Song"
        subTitle: screenModel.subtitle
        icon: Component { FFIcon { name: "ri-bar-chart-line"; size: 20; color: FFTheme.primaryText } }
    }
    Item {
        id: unfocusNode
        width: 0
        height: 0
    }

    readonly property var greyStyle: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                           { "fontSize": 13, "color": FFTheme.secondaryText })

    // A field the keyboard reaches below the fold scrolls into view.
    FFFocusReveal {
        active: true
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 60
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SongPromotionColumn {
            id: body
            screen: screenModel
            greyStyle: page.greyStyle
            x: GlobalConstants.pageLeftRightPadding
            y: 30
            width: scroller.width - 2 * GlobalConstants.pageLeftRightPadding
            spacing: 20

            FFText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                style: FFTheme.overrideStyle(FFTheme.titleSmall(), FFTheme.fontFamily, { "fontSize": 18 })
                text: "Select First Stream Option"
            }
            Rectangle {
                id: toggle
                objectName: "streamOptionToggle"
                // True while a change runs.
                readonly property bool held: screenModel.changing
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 420)
                height: 44
                radius: 22
                color: FFTheme.inputFieldBackground
                readonly property var labels: screenModel.labels()
                readonly property var values: screenModel.values()
                readonly property real segment: width / 3
                Rectangle {
                    x: Math.max(0, toggle.values.indexOf(screenModel.selectedOption)) * toggle.segment + 3
                    y: 3
                    width: toggle.segment - 6
                    height: toggle.height - 6
                    radius: height / 2
                    color: FFTheme.primary
                    Behavior on x { NumberAnimation { duration: 150 } }
                }
                SongStreamOptionSegments {
                    anchors.fill: parent
                    screen: screenModel
                    labels: toggle.labels
                    values: toggle.values
                    Repeater {
                        model: 3
                        delegate: FFTapArea {
                            id: segmentTap
                            required property int index
                            readonly property SongStreamOptionSegments segments: segmentTap.parent as SongStreamOptionSegments
                            readonly property string value: segmentTap.segments ? ((segmentTap.segments.values[segmentTap.index] !== undefined && segmentTap.segments.values[segmentTap.index] !== null) ? segmentTap.segments.values[segmentTap.index] : "") : ""
                            readonly property bool changing: (segmentTap.segments?.screen?.changing !== undefined && segmentTap.segments?.screen?.changing !== null) ? segmentTap.segments?.screen?.changing : false
                            objectName: "streamOption_" + segmentTap.value
                            width: segmentTap.segments ? segmentTap.segments.segment : 0
                            height: segmentTap.segments ? segmentTap.segments.height : 0
                            ringRadius: height / 2
                            // Held while a change runs: the model takes no tap meanwhile.
                            // The area itself stays enabled, as disabling it from
                            // inside its own click left the window's pointer
                            // delivery on it, and the next tap on any segment was lost.
                            opacity: segmentTap.changing ? 0.6 : 1
                            onActivated: segmentTap.segments?.screen?.changeOptionTask(segmentTap.value)
                            Row {
                                anchors.centerIn: parent
                                spacing: 6
                                FFText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: "white"
                                    text: segmentTap.segments ? ((segmentTap.segments.labels[segmentTap.index] !== undefined && segmentTap.segments.labels[segmentTap.index] !== null) ? segmentTap.segments.labels[segmentTap.index] : "") : ""
                                }
                                FFSpinner {
                                    visible: segmentTap.changing && segmentTap.segments.screen.selectedOption === segmentTap.value
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 12
                                    height: 12
                                    strokeWidth: 2
                                    color: "white"
                                }
                            }
                        }
                    }
                }
            }
            FFText {
                objectName: "streamOptionExplanation"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                style: page.greyStyle
                text: screenModel.explanation
            }
            Repeater {
                model: ["Promotion Budget", "Metrics"]
                delegate: Rectangle {
                    id: card
                    required property string modelData
                    readonly property SongPromotionColumn list: card.parent as SongPromotionColumn
                    readonly property var rows: card.list?.screen ? card.list.screen.metrics.filter(m => m.card === card.modelData) : []
                    objectName: "metricsCard"
                    visible: rows.length > 0
                    width: card.list ? card.list.width : 0
                    height: cardColumn.implicitHeight + 32
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: FFTheme.background19
                    SongPromotionColumn {
                        id: cardColumn
                        screen: (card.list?.screen !== undefined && card.list?.screen !== null) ? card.list?.screen : null
                        greyStyle: card.list ? card.list.greyStyle : FFTheme.bodyMedium()
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        FFText { text: card.modelData }
                        // The amount entry heads the budget card.
                        Rectangle {
                            objectName: "budgetEntry"
                            visible: card.modelData === "Promotion Budget"
                                     && cardColumn.screen !== null && cardColumn.screen.storedOption === "promoted"
                            width: cardColumn.width
                            height: 54
                            radius: 27
                            color: FFTheme.inputFieldBackground
                            FFText {
                                id: sign
                                x: 18
                                anchors.verticalCenter: parent.verticalCenter
                                style: FFTheme.overrideStyle(FFTheme.bodyMedium(), "NotoSans", { "fontSize": 15 })
                                text: "Ᵽ "
                            }
                            TextFormFieldWrapper {
                                anchors.left: sign.right
                                anchors.right: addButton.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                height: 44
                                TextField {
                                    id: amountField
                                    objectName: "budgetAmountField"
                                    placeholderText: "Enter amount to add"
                                    placeholderTextColor: FFTheme.tertiary
                                    color: FFTheme.primaryText
                                    font.family: FFTheme.fontFamily
                                    font.pixelSize: 15
                                    background: null
                                    FFFocusRing {}
                                    onTextEdited: {
                                        const kept = cardColumn.screen.keepAmountText(text)
                                        if (kept !== text)
                                            text = kept
                                    }
                                    // Done only takes the focus off the field.
                                    onAccepted: focus = false
                                }
                            }
                            FFButtonWidget {
                                id: addButton
                                objectName: "addBudgetButton"
                                // Hidden while an addition runs, a ring in its place.
                                visible: !((cardColumn.screen?.addingBudget !== undefined && cardColumn.screen?.addingBudget !== null) ? cardColumn.screen?.addingBudget : false)
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Add"
                                action: () => new Promise(done => cardColumn.screen.addBudgetTask(amountField.text).then(done))
                                options: FFButtonOptions {
                                    height: 42
                                    color: "white"
                                    borderRadius: 21
                                    padding: ({ "start": 20, "end": 20 })
                                }
                            }
                            FFSpinner {
                                objectName: "addBudgetSpinner"
                                visible: (cardColumn.screen?.addingBudget !== undefined && cardColumn.screen?.addingBudget !== null) ? cardColumn.screen?.addingBudget : false
                                anchors.right: parent.right
                                anchors.rightMargin: 24
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                strokeWidth: 2
                                color: "white"
                            }
                        }
                        Repeater {
                            model: card.rows
                            delegate: Item {
                                id: metric
                                required property songMetricRow modelData
                                objectName: "metricRow"
                                readonly property SongPromotionColumn list: metric.parent as SongPromotionColumn
                                width: metric.list ? metric.list.width : 0
                                height: value.height
                                Row {
                                    spacing: 4
                                    FFText {
                                        id: value
                                        objectName: "metricValue"
                                        color: FFTheme.textTurquoise
                                        text: metric.modelData.value
                                    }
                                    FFText {
                                        visible: metric.modelData.unit.length > 0
                                        anchors.baseline: value.baseline
                                        style: FFTheme.overrideStyle(FFTheme.bodyMedium(), FFTheme.fontFamily,
                                                                     { "fontSize": 11, "color": FFTheme.textTurquoise })
                                        text: metric.modelData.unit
                                    }
                                }
                                FFText {
                                    objectName: "metricLabel"
                                    anchors.right: parent.right
                                    style: metric.list ? metric.list.greyStyle : FFTheme.bodyMedium()
                                    text: metric.modelData.label
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
