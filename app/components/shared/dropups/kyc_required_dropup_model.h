#pragma once
// The identity-verification-required sheet: explains that an action needs an
// approved verification and leads to the verification level screen. The
// caller decides before opening it; the sheet reads no verification data and
// returns no value.

#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class KYCRequiredDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    explicit KYCRequiredDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // The name its view is registered under (DropupViews::install).
    static QString view();
    // The sheet with `isErrorAlert` (a refusal) or without (an offer).
    static DropupWidget widget(bool isErrorAlert = true);

    static QString titleText(bool isErrorAlert);
    static QString messageText();
    QString message() const { return messageText(); }
    Q_INVOKABLE QString title(bool isErrorAlert) const { return titleText(isErrorAlert); }

    // "Go to ID Verification": closes `sheet` without a value, then pushes the
    // verification level screen over the screen that opened it.
    static void goToVerification(QPointer<DropupRoute> sheet);
    Q_INVOKABLE void goToVerification(QObject *content);
    // "Not now": closes the sheet without a value.
    Q_INVOKABLE void notNow(QObject *content);

protected:
    // Reports the screen view (nothing leaves this client).
    void initState(QObject *) override;
};
