/*
 * Backs two sheets, the confirmation and the one with two actions. The overloads for QML find the
 * sheet's route from its content and pass it to the task overloads, which run the given callback
 * and then close the sheet. notNow() closes it without running anything.
 */
#include "components/shared/dropups/confirmation_dropup_model.h"

#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/two_actions_dropup_model.h"

QString ConfirmationDropupModel::view() { return QStringLiteral("ConfirmationDropupWidget"); }

DropupWidget ConfirmationDropupModel::widget(const QString &title, const std::optional<QString> &message,
                                             const QString &confirmButtonText, const QVariant &onConfirm)
{
    QVariantMap properties{
        {QStringLiteral("title"), title},
        {QStringLiteral("confirmButtonText"), confirmButtonText},
        {QStringLiteral("confirmCallback"), onConfirm},
    };
    // With no message the key is left out of the map, while an empty string is still passed on.
    if (message)
        properties.insert(QStringLiteral("message"), *message);
    return DropupWidget::named(view(), properties);
}

QCoro::Task<bool> ConfirmationDropupModel::confirm(QPointer<DropupRoute> sheet, QObject *context, QVariant onConfirm)
{
    co_return co_await DropupActions::runThenClose(sheet, context, std::move(onConfirm));
}

QCoro::QmlTask ConfirmationDropupModel::confirm(QObject *content, const QVariant &onConfirm)
{
    // The route is looked up before the callback starts; the guarded pointer turns null if the
    // sheet is destroyed meanwhile.
    return confirm(QPointer<DropupRoute>(DropupActions::routeOf(content)), content, onConfirm);
}

void ConfirmationDropupModel::notNow(QObject *content)
{
    DropupActions::close(DropupActions::routeOf(content));
}

QString TwoActionsDropupModel::view() { return QStringLiteral("TwoActionsDropupWidget"); }

QCoro::Task<bool> TwoActionsDropupModel::runAction(QPointer<DropupRoute> sheet, QObject *context, QVariant action)
{
    // Both actions share this path; they differ only in the callback passed in.
    co_return co_await DropupActions::runThenClose(sheet, context, std::move(action));
}

QCoro::QmlTask TwoActionsDropupModel::runAction(QObject *content, const QVariant &action)
{
    return runAction(QPointer<DropupRoute>(DropupActions::routeOf(content)), content, action);
}
