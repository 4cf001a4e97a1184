#pragma once
// The owner's about entry sheet (one text through the profile update request)
// and the report sheet of another profile.

#include "common/utils/sheet_presenter.h"
#include "pages/profile/profile_screen_rows.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AboutSectionEditDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AboutSectionEditDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("AboutSectionEditDropupWidget"); }
    static DropupWidget widget(const ProfileAboutEntry &entry, const QJsonObject &profileJSON);
    // Entries kept in the profile map (not in the about details).
    static bool isProfileKey(const QString &editKeyName);

    // Sends the trimmed text under the entry's key; true when the platform
    // saved it, and the sheet then closes.
    static QCoro::Task<bool> save(QPointer<DropupRoute> sheet, ProfileAboutEntry entry, QString accountType, QString text);
    Q_INVOKABLE QCoro::QmlTask save(QObject *content, const ProfileAboutEntry &entry, const QJsonObject &profileJSON,
                                    const QString &text);

protected:
    void initState(QObject *) override {}
};

class ReportProfileDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList reasonLabels READ reasonLabels CONSTANT)

public:
    explicit ReportProfileDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    static QString view() { return QStringLiteral("ReportProfileDropupWidget"); }
    static DropupWidget widget(const QJsonObject &profileJSON);
    static QStringList reasonLabels();
    // The key sent for a label; empty for none.
    static QString reasonKey(const QString &label);

    // Checks and sends the report; the sheet closes with "refresh" once accepted.
    static QCoro::Task<bool> report(QPointer<DropupRoute> sheet, QJsonObject profileJSON, QString label, QString details);
    Q_INVOKABLE QCoro::QmlTask report(QObject *content, const QJsonObject &profileJSON, const QString &label,
                                      const QString &details);

protected:
    void initState(QObject *) override {}
};
