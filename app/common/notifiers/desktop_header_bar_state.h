#pragma once
// Holds the header bar's model so that discover can read and clear the header's
// search text. One instance per process, made on first use, never freed.

#include "common/notifiers/desktop_header_bar_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


class QQmlEngine;
class QJSEngine;

class DesktopHeaderBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DesktopHeaderBarModel *desktopHeaderBarModel READ desktopHeaderBarModel NOTIFY desktopHeaderBarModelChanged)

public:
    static DesktopHeaderBarState &instance();
    static DesktopHeaderBarState *create(QQmlEngine *, QJSEngine *);

    // None until a header bar starts; a later header replaces it.
    DesktopHeaderBarModel *desktopHeaderBarModel() const { return m_desktopHeaderBarModel; }
    // Stores at once; the notice follows after the current frame.
    void setDesktopHeaderBarModel(DesktopHeaderBarModel *model);

    // The search field's text ("" while there is no model or controller).
    QString searchText() const;
    void clearSearchText();

Q_SIGNALS:
    void desktopHeaderBarModelChanged();
    // Every change notice.
    void notified();

private:
    DesktopHeaderBarState() = default;
    QPointer<DesktopHeaderBarModel> m_desktopHeaderBarModel;
};
