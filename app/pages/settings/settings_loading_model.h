#pragma once
// What the settings models that read from the platform share: the loading
// flag their views show a loader by, and the one change notice.

#include "ff/ff_model.h"

#include <QtQml/qqmlregistration.h>

class SettingsLoadingModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
    using FFModel::FFModel;

    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    void changed();

protected:
    bool m_loading = false;
};
