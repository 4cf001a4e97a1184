/*
 * Holds the answers in one process-wide map under random UUID handles. Lookups return copies, so a
 * screen can change its answers without touching the kept ones.
 */
#include "common/actions/onboarding/registration_draft.h"

#include <QHash>
#include <QUuid>

namespace {
QHash<QString, ApiMap> &drafts()
{
    static QHash<QString, ApiMap> d;
    return d;
}
} // namespace

QString RegistrationDrafts::put(const ApiMap &answers, QObject *owner)
{
    const QString handle = QUuid::createUuid().toString(QUuid::WithoutBraces);
    drafts().insert(handle, answers);
    // Captures the handle by value because the owner is already being destroyed when this runs.
    // Without an owner the entry stays until release() is called.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, [handle] { RegistrationDrafts::release(handle); });
    return handle;
}

std::optional<ApiMap> RegistrationDrafts::find(const QString &handle)
{
    const auto it = drafts().constFind(handle);
    if (it == drafts().constEnd())
        return std::nullopt;
    return *it;
}

void RegistrationDrafts::release(const QString &handle) { drafts().remove(handle); }

int RegistrationDrafts::count() { return int(drafts().size()); }
