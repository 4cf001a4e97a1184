#pragma once
// The "Choose Source" sheet of an image pick: one source, the gallery; the
// sheet closes with that source's text form (mediaSourceText).

#include "ff/ff_model.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UploadOptionSelectionModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit UploadOptionSelectionModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view() { return QStringLiteral("UploadOptionSelectionWidget"); }
    // The gallery tile's colour: the sheet's own, darker.
    Q_INVOKABLE static QColor tileColor(const QColor &background);
    // Closes the sheet the content sits in with the gallery as its source.
    Q_INVOKABLE void chooseGallery(QObject *content);

protected:
    void initState(QObject *) override {}
};
