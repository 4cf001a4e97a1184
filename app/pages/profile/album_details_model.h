#pragma once
// The album head's model: it holds the line divider's model, made when the
// head starts and released with it. The head reads nothing else of it.

#include "components/shared/line_divider/line_divider_model.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AlbumDetailsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LineDividerModel *lineDividerModel READ lineDividerModel NOTIFY lineDividerModelChanged)

public:
    explicit AlbumDetailsModel(QObject *parent = nullptr) : FFModel(parent) {}
    LineDividerModel *lineDividerModel() const { return m_lineDividerModel; }

Q_SIGNALS:
    void lineDividerModelChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QPointer<LineDividerModel> m_lineDividerModel;
};
