#pragma once
// The grid/list toggle of listing screens. It names the form a tap switches
// to; the screen owns the flag, flips it in onToggle and stores the choice
// with Utils::setListingMode.

#include "ff/ff_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

struct GridListToggleLook {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString iconFamily MEMBER iconFamily)
    Q_PROPERTY(QString iconText MEMBER iconText)
    Q_PROPERTY(int iconCodePoint MEMBER iconCodePoint)
    Q_PROPERTY(double iconSize MEMBER iconSize)
    Q_PROPERTY(double boxPadding MEMBER boxPadding)
    Q_PROPERTY(double labelSize MEMBER labelSize)

public:
    QString label;
    QString iconFamily;
    QString iconText;
    int iconCodePoint = 0;
    double iconSize = 0;
    double boxPadding = 0;
    double labelSize = 0;
};

class GridListToggleButtonItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // Remix Icon glyphs.
    static constexpr char32_t kGridGlyph = 0xEDDF;
    static constexpr char32_t kListGlyph = 0xEEBA;

    explicit GridListToggleButtonItemModel(QObject *parent = nullptr) : FFModel(parent) {}

    // "Grid" with the grid glyph while the listing shows as a list, else "List".
    static GridListToggleLook lookFor(bool isListView, bool compact);
    Q_INVOKABLE GridListToggleLook look(bool isListView, bool compact) const { return lookFor(isListView, compact); }

protected:
    void initState(QObject *) override {}
};
